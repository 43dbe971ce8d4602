/*
 * Turns a text with its size, wrap width, alignment, colour and outline into a texture and keeps
 * it for later frames. get() rounds the request to a key, looks it up and calls render() on a
 * miss; endFrame() advances the frame counter that get() stamps on entries and drops the stale
 * ones. All renders share one font object, whose size, alignment and outline render() sets anew
 * each time. The cache owns the textures, so a pointer from get() holds only until endFrame() or
 * clear() drops its entry.
 */
#include "platform/sdl/text_cache.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>

namespace eng::sdl {

namespace {

constexpr double kSizeStep = 1.08;   // neighbouring texture sizes differ by 8 %
constexpr int64_t kKeepFrames = 180; // about three seconds at 60 frames a second

// The nearest power of 1.08: 32 pixels gives ln 32 / ln 1.08 = 45.03, so step 45, which
// sizeOfStep() turns back into about 31.92. Sizes below 1 count as 1, step 0.
int sizeStepOf(float pixels) {
    return static_cast<int>(std::lround(std::log(std::max(1.0f, pixels)) / std::log(kSizeStep)));
}

float sizeOfStep(int step) {
    return static_cast<float>(std::pow(kSizeStep, step));
}

// Clamping first keeps an out-of-range colour from wrapping around in eight bits; 0.5 becomes 128.
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void destroy(LabelTexture& t) {
    if (t.texture != nullptr) {
        SDL_DestroyTexture(t.texture);
    }
    // Resetting the fields makes a second call on the same label do nothing.
    t = {};
}

// Scales the alpha of every pixel of an ARGB8888 surface.
void fadeSurface(SDL_Surface* s, float k) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by the pitch in bytes, because a surface may pad its rows beyond w * 4.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint32_t a = row[x] >> 24;
            // k must lie in 0 to 1, or the new alpha would not fit its eight bits. At 0.85, alpha
            // 255 becomes 217.
            row[x] = (row[x] & 0x00FFFFFFu) |
                     (static_cast<uint32_t>(std::lround(static_cast<float>(a) * k)) << 24);
        }
    }
    SDL_UnlockSurface(s);
}

} // namespace

size_t TextCache::Hash::operator()(const KeyView& k) const {
    // Key is hashed through its KeyView, so a stored key and a lookup view of equal content give
    // the same hash, which the lookup by view depends on.
    size_t h = std::hash<std::string_view>{}(k.text);
    h ^= static_cast<size_t>(k.sizeStep) * size_t{0x9E3779B97F4A7C15u};
    h ^= static_cast<size_t>(k.wrap) * size_t{0xC2B2AE3D27D4EB4Fu};
    h ^= static_cast<size_t>(k.style) * size_t{0x165667B19E3779F9u};
    return h;
}

std::unique_ptr<TextCache> TextCache::open(SDL_Renderer* renderer, const std::filesystem::path& fontFile,
                                           std::string& error) {
    std::error_code ec;
    // With the error_code overload a failed query does not throw; it gives false and is reported
    // as a missing file.
    if (!std::filesystem::is_regular_file(fontFile, ec)) {
        error = "the font file " + fontFile.string() + " is missing; install the package fonts-dejavu-core";
        return nullptr;
    }
    // TTF_Init counts its calls, so a library already running is not started again.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    // The 32 is only a starting size; render() sets the real one before drawing.
    TTF_Font* font = TTF_OpenFont(fontFile.string().c_str(), 32);
    if (font == nullptr) {
        error = "cannot read the font file " + fontFile.string() + ": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return std::unique_ptr<TextCache>(new TextCache(renderer, font));
}

TextCache::~TextCache() {
    // Destroying textures needs their renderer, so the cache must go before the renderer does.
    clear();
    TTF_CloseFont(font_);
}

void TextCache::clear() {
    for (auto& [key, entry] : entries_) {
        destroy(entry.texture);
    }
    entries_.clear();
}

const LabelTexture* TextCache::get(std::string_view text, float pixelSize, float wrapWidth, TextAlign align,
                                   Color color, Outline outline) {
    // Written as a negated comparison so that a NaN size is turned away too.
    if (text.empty() || !(pixelSize >= 1.0f)) {
        return nullptr;
    }
    KeyView key;
    key.sizeStep = sizeStepOf(pixelSize);
    // Bits 0-1 hold the alignment, which render() reads back, bits 2-3 the outline, and the top
    // three bytes red, green and blue from low to high.
    key.style = static_cast<uint32_t>(align) | static_cast<uint32_t>(outline) << 2 |
                static_cast<uint32_t>(byte(color.r)) << 8 | static_cast<uint32_t>(byte(color.g)) << 16 |
                static_cast<uint32_t>(byte(color.b)) << 24;
    key.text = text;
    if (wrapWidth > 0) {
        // the wrap width in the texture's own pixels, in steps of 8 so a tiny change keeps the texture
        float k = sizeOfStep(key.sizeStep) / pixelSize;
        // At 33 pixels (step 45) a width of 300 scales to about 290 and rounds down to 288. The
        // minimum of 8 keeps a narrow width from becoming 0, which means no wrapping.
        key.wrap = std::max(8, static_cast<int>(wrapWidth * k) / 8 * 8);
    }
    // Searching with the view builds no string on a hit; only a new entry copies the text.
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        // A failure is not stored, so the next call for the same label tries again.
        if (!render(key, color, outline, e.texture)) {
            return nullptr;
        }
        it = entries_.emplace(Key{key.sizeStep, key.wrap, key.style, std::string(text)}, e).first;
    }
    it->second.lastUsed = frame_;
    return &it->second.texture;
}

bool TextCache::render(const KeyView& key, Color color, Outline outline, LabelTexture& out) {
    const float size = sizeOfStep(key.sizeStep);
    const int points = std::max(1, static_cast<int>(std::lround(size)));
    const auto align = static_cast<TextAlign>(key.style & 3u);
    TTF_SetFontSize(font_, points);
    TTF_SetFontWrappedAlign(font_, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
    const std::string text(key.text); // SDL_ttf wants a terminated string
    // Without a wrap width, only the text's own line breaks start new lines.
    const auto wrap = static_cast<Uint32>(key.wrap);
    TTF_SetFontOutline(font_, 0);
    SDL_Surface* fill = TTF_RenderUTF8_Blended_Wrapped(
        font_, text.c_str(), {byte(color.r), byte(color.g), byte(color.b), 255}, wrap);
    if (fill == nullptr) {
        return false;
    }
    SDL_Surface* picture = fill;
    int rim = 0;
    if (outline != Outline::None) {
        // The rim is 7 % of the size, at least one pixel: 31.92 gives 2.
        rim = std::max(1, static_cast<int>(std::lround(size * 0.07f)));
        TTF_SetFontOutline(font_, rim);
        // dark glyphs get a light rim, light ones a dark rim
        const Uint8 rimShade = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b < 0.5f ? 255 : 0;
        SDL_Surface* rimmed =
            TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), {rimShade, rimShade, rimShade, 255}, wrap);
        TTF_SetFontOutline(font_, 0);
        if (rimmed != nullptr) {
            // the glyphs over their outline, in one picture
            fadeSurface(rimmed, outline == Outline::Full ? 0.85f : 0.45f);
            // Blending lets the rim show through where the glyph picture is transparent. The
            // outlined picture is larger by rim on each side, hence the offset.
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
            SDL_Rect at{rim, rim, fill->w, fill->h};
            SDL_BlitSurface(fill, nullptr, rimmed, &at);
            SDL_FreeSurface(fill);
            picture = rimmed;
        } else {
            // Without the outlined picture the plain glyphs are used, and the reported rim must be
            // 0 to match.
            rim = 0;
        }
    }
    out.texture = SDL_CreateTextureFromSurface(renderer_, picture);
    out.width = picture->w;
    out.height = picture->h;
    out.outlinePixels = rim;
    out.renderSize = size;
    SDL_FreeSurface(picture);
    if (out.texture == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    ++renders_;
    return true;
}

// Sweeps on every 60th frame only, so an unused texture goes 181 to 240 frames after its last use.
void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) {
        return;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            // Entry has no destructor that frees the texture, so it must be destroyed before the
            // erase.
            destroy(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng::sdl
