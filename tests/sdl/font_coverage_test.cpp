// The shipped font has a letter for every character of every language shipped: each translation, the
// long pseudo-language's accents, the languages' own names and the separators of their coin figures.

#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/lang.h"
#include "platform/sdl/text_cache.h"

namespace {

// The code points of a UTF-8 text, each with where it was first seen.
void addCodePoints(const std::string& text, const std::string& where, std::map<char32_t, std::string>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (cp >= 0x20) {
            out.emplace(cp, where);
        }
        i += length;
    }
}

TEST(FontCoverage, TheShippedFontHasEveryLetterOfEveryLanguageShipped) {
    std::map<char32_t, std::string> wanted;
    for (const auto& f : std::filesystem::directory_iterator(PLINTHAR_PO_DIR)) {
        const std::string ext = f.path().extension().string();
        if (ext != ".po" && ext != ".sed") {
            continue;
        }
        std::ifstream in(f.path());
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("msgstr") || line.starts_with("\"") || line.starts_with("s/")) {
                addCodePoints(line, f.path().filename().string(), wanted);
            }
        }
    }
    for (const eng::Language& l : eng::languages()) {
        addCodePoints(l.name, "the name of " + std::string(l.code), wanted);
        addCodePoints(l.groupSeparator, "the digit groups of " + std::string(l.code), wanted);
    }
    ASSERT_TRUE(wanted.count(U'\u0416')) << "no Cyrillic read: the po files were not found";

    ASSERT_TRUE(TTF_WasInit() != 0 || TTF_Init() == 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont(eng::sdl::kDefaultFontFile, 32);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    for (const auto& [cp, where] : wanted) {
        EXPECT_NE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)), 0)
            << "the font has no U+" << std::hex << static_cast<uint32_t>(cp) << " (" << where << ")";
    }
    TTF_CloseFont(font);
}

} // namespace
