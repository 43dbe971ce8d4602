#pragma once
// The looks drawn from vector files (resources/art/NAME.svg). A file is read and checked once,
// rasterised by SDL_image at the size the window shows its look, kept as a texture, and rasterised
// again only when that size changes (a resized window, another screen): it stays crisp at any size.
//
// A look's file is drawn in white and greys; the look's colour multiplies it when it is copied (the
// value's colour on a train part, a block's theme colour), so one picture serves every colour. The
// parts that keep their own colours (windows, wheels, outlines) are in NAME-fixed.svg beside it,
// drawn over it untinted. The drawing's scale: 100 units of it are the look's length (its size
// along its own x), and its centre is the look's centre, so parts may stick out of the look's box.
//
// A file that is missing, unreadable or draws nothing is told about once, and the look's painter
// draws it instead.

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Resources;
}

namespace eng::sdl {

class ArtLibrary {
public:
    using Warn = std::function<void(const std::string& text)>;

    explicit ArtLibrary(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    struct Picture {
        SDL_Texture* tinted = nullptr;
        SDL_Texture* fixed = nullptr; // none when the look has no fixed layer
        int width = 0, height = 0;    // output pixels
        float length = 0;             // output pixels of the look's length it was drawn for
    };
    // The picture of `file` ("art/locomotive") for a look `length` output pixels long, or nullptr
    // when the file cannot be drawn (then `warn` is told once, naming the file and why).
    const Picture* picture(std::string_view file, float length, const Resources& resources, const Warn& warn);
    // Called once a frame: forgets pictures of sizes not drawn for a few seconds.
    void endFrame();
    // Drops every texture (the renderer lost them); the files are kept and drawn again when needed.
    void forgetTextures();
    // How many pictures were rasterised since the start.
    int64_t rasterised() const { return rasterised_; }
    // Whether `file` was read and a picture of it is kept.
    bool kept(std::string_view file) const;

private:
    struct Sized {
        int width = 0;
        Picture picture;
        int64_t lastUsed = 0;
    };
    struct Source {
        std::string file;
        bool usable = false;
        std::string tinted, fixed; // the files' text; `fixed` empty when there is none
        float naturalWidth = 0;    // the drawing's own width, in its units
        std::vector<Sized> sizes;
    };
    Source load(std::string_view file, const Resources& resources, const Warn& warn) const;
    bool rasterise(const Source& s, int width, Picture& out);

    SDL_Renderer* renderer_;
    std::vector<Source> sources_;
    int64_t frame_ = 0;
    int64_t rasterised_ = 0;
};

} // namespace eng::sdl
