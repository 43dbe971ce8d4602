// Draws the game's icon from its SVG at the sizes a desktop's icon theme looks for, at build time:
//   rasterise_icon ICON.svg OUTDIR NAME SIZE...
// writes OUTDIR/<SIZE>x<SIZE>/apps/NAME.png for each size, the layout of share/icons/hicolor.
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: rasterise_icon ICON.svg OUTDIR NAME SIZE...\n";
        return 2;
    }
    const std::string svg = argv[1];
    const std::filesystem::path out = argv[2];
    const std::string name = argv[3];
    for (int i = 4; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 1 || size > 4096) {
            std::cerr << "rasterise_icon: the size must be a whole number of pixels from 1 to 4096, not '"
                      << text << "'\n";
            return 2;
        }
        SDL_RWops* file = SDL_RWFromFile(svg.c_str(), "rb");
        if (file == nullptr) {
            std::cerr << "rasterise_icon: cannot read " << svg << ": " << SDL_GetError() << "\n";
            return 1;
        }
        // the picture is drawn at the size asked, not scaled from its own, so every size stays crisp
        SDL_Surface* picture = IMG_LoadSizedSVG_RW(file, size, size);
        SDL_RWclose(file);
        if (picture == nullptr || picture->w != size || picture->h != size) {
            std::cerr << "rasterise_icon: " << svg << " does not draw as a " << size << "x" << size
                      << " picture: " << (picture == nullptr ? SDL_GetError() : "its shape is not square")
                      << "\n";
            SDL_FreeSurface(picture);
            return 1;
        }
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = out / folder / "apps";
        std::error_code fsError;
        std::filesystem::create_directories(dir, fsError);
        const std::filesystem::path png = dir / (name + ".png");
        const int saved = fsError ? -1 : IMG_SavePNG(picture, png.c_str());
        SDL_FreeSurface(picture);
        if (saved != 0) {
            std::cerr << "rasterise_icon: cannot write " << png.string() << ": "
                      << (fsError ? fsError.message() : SDL_GetError()) << "\n";
            return 1;
        }
    }
    return 0;
}
