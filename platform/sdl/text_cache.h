#pragma once
// Label textures through SDL_ttf. A label is rendered once per text, colour, size step, wrap width,
// alignment and outline, into one texture that holds the glyphs in their colour over an outline that
// sets them off (dark around light glyphs, light around dark ones),
// and kept until it has not been drawn for a while: a steady frame renders no text at all, and
// draws each label with a single plain copy.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math.h"
#include "platform/ui.h"

namespace eng::sdl {

inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct LabelTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0; // in pixels at `renderSize`, the outline included
    int outlinePixels = 0;     // how far the outline reaches past the glyphs on every side
    float renderSize = 0;      // the font size the texture was rendered at
};

// How strongly a label is outlined: none (dark text on a light panel), light (dark numbers on light
// train parts and blocks), or full (light numbers on dark ones).
enum class Outline : uint8_t { None, Light, Full };

class TextCache {
public:
    // Opens the font; nullptr and an error text when the file is missing or unreadable.
    static std::unique_ptr<TextCache> open(SDL_Renderer* renderer, const std::filesystem::path& fontFile,
                                           std::string& error);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `text` for a font of `pixelSize` output pixels. Sizes are kept in steps of
    // about 8 %, so a label that grows and shrinks in an animation reuses its texture; draw it
    // scaled by pixelSize / renderSize. `wrapWidth` (output pixels, 0: no wrapping) breaks long
    // texts into lines. Colours count in steps of 1/255, alpha not at all (it is applied when the
    // texture is drawn). nullptr for an empty text.
    const LabelTexture* get(std::string_view text, float pixelSize, float wrapWidth, TextAlign align,
                            Color color, Outline outline);

    // Called once a frame: forgets textures not drawn for a few seconds.
    void endFrame();
    // Drops every texture (the renderer lost them); they are rendered again when next asked for.
    void clear();
    // How many textures were rendered since the start (tests and the benchmark read it).
    int64_t renderCount() const { return renders_; }
    size_t size() const { return entries_.size(); }

private:
    TextCache(SDL_Renderer* renderer, TTF_Font* font) : renderer_(renderer), font_(font) {}

    struct KeyView {
        int sizeStep = 0;
        int wrap = 0;
        uint32_t style = 0; // alignment, outline and colour
        std::string_view text;
        bool operator==(const KeyView&) const = default;
    };
    struct Key {
        int sizeStep = 0;
        int wrap = 0;
        uint32_t style = 0;
        std::string text;
        KeyView view() const { return {sizeStep, wrap, style, text}; }
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(k.view()); }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView view(const Key& k) { return k.view(); }
        static KeyView view(const KeyView& k) { return k; }
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return view(a) == view(b);
        }
    };
    struct Entry {
        LabelTexture texture;
        int64_t lastUsed = 0;
    };

    bool render(const KeyView& key, Color color, Outline outline, LabelTexture& out);

    SDL_Renderer* renderer_;
    TTF_Font* font_;
    std::unordered_map<Key, Entry, Hash, Equal> entries_;
    int64_t frame_ = 0;
    int64_t renders_ = 0;
};

} // namespace eng::sdl
