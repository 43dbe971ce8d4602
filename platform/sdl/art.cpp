/*
 * Turns SVG text into SDL textures at the pixel width a look needs, and keeps them for reuse. A
 * request goes to `picture`, which loads and checks a file the first time its name is seen, then
 * looks for a stored size close enough to the one wanted and rasterises only if there is none.
 * Refused files are stored too, marked unusable, so they are neither read nor warned about again.
 * Textures are owned through plain pointers: whatever removes a stored size must call `destroy` on
 * it first. `endFrame` has to run once a frame, since its counter is the clock by which unused
 * sizes age.
 */
#include "platform/sdl/art.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/resources.h"

namespace eng::sdl {

namespace {

// Pictures drawn within this much of the size asked are used as they are: a size that moves by a
// pixel or two (a camera that eases) is not rasterised again every frame.
constexpr float kSizeSlack = 0.03f;
// A picture larger than this on either side is not made (a look blown up far past the screen).
constexpr int kLargest = 4096;

// The stream reads straight from `text`, so the string must stay alive during the call. With a
// width above zero the height 0 lets SDL_image keep the drawing's proportions; width 0 gives the
// drawing's own size. The caller frees the surface.
SDL_Surface* rasteriseText(const std::string& text, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (rw == nullptr) {
        return nullptr;
    }
    SDL_Surface* s = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, 0) : IMG_LoadSVG_RW(rw);
    // The image loaders leave the stream open, so it is closed here whether or not they succeeded.
    SDL_RWclose(rw);
    return s;
}

// Whether any pixel of the surface shows.
bool drawsSomething(SDL_Surface* s) {
    // In this format alpha is the top byte of each 32-bit pixel, whatever the source format was. A
    // failed conversion counts as drawing nothing.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) {
        return false;
    }
    bool any = false;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && !any; ++y) {
        // The pitch is in bytes and may include padding, so the row is found through a byte
        // pointer.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0) {
                any = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return any;
}

SDL_Texture* textureOf(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t != nullptr) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

// Clearing the struct afterwards makes a second call on the same picture do nothing.
void destroy(ArtLibrary::Picture& p) {
    if (p.tinted != nullptr) {
        SDL_DestroyTexture(p.tinted);
    }
    if (p.fixed != nullptr) {
        SDL_DestroyTexture(p.fixed);
    }
    p = {};
}

} // namespace

// SDL frees a renderer's textures along with it, so the library has to be destroyed before its
// renderer.
ArtLibrary::~ArtLibrary() {
    forgetTextures();
}

ArtLibrary::Source ArtLibrary::load(std::string_view file, const Resources& resources,
                                    const Warn& warn) const {
    Source s;
    s.file = std::string(file);
    // Returns the source as filled so far, with `usable` still false; the name is already set, so
    // `picture` can find the refusal again.
    auto refuse = [&](const std::string& where, const std::string& why) {
        if (warn) {
            warn("cannot draw the picture " + where + ": " + why + "; the look is painted instead");
        }
        return s;
    };
    const FileText tinted = resources.Load(s.file, ".svg");
    const std::string where = tinted.file.string();
    if (!tinted.read()) {
        return refuse(where, tinted.problem.empty() ? "it is missing" : tinted.problem);
    }
    s.tinted = tinted.text;
    // the layer of fixed colours is optional: only one that is there and cannot be drawn is a fault
    const FileText fixed = resources.Load(s.file + "-fixed", ".svg");
    if (fixed.read()) {
        s.fixed = fixed.text;
    } else if (fixed.outcome != FileText::Outcome::Missing) {
        return refuse(fixed.file.string(), fixed.problem);
    }
    // A trial at natural size proves that the text can be drawn and gives the width from which
    // later sizes are scaled.
    SDL_Surface* natural = rasteriseText(s.tinted, 0);
    if (natural == nullptr) {
        return refuse(where, std::string("it is not a drawing SDL_image can read (") + IMG_GetError() + ")");
    }
    const bool shows = drawsSomething(natural);
    s.naturalWidth = static_cast<float>(natural->w);
    SDL_FreeSurface(natural);
    if (!shows) {
        return refuse(where, "it draws nothing");
    }
    if (!s.fixed.empty()) {
        SDL_Surface* over = rasteriseText(s.fixed, 0);
        if (over == nullptr) {
            return refuse(fixed.file.string(),
                          std::string("it is not a drawing SDL_image can read (") + IMG_GetError() + ")");
        }
        // Both layers are later rasterised to the same pixel width, so they line up only if their
        // natural widths agree.
        const bool sameWidth = over->w == static_cast<int>(s.naturalWidth);
        SDL_FreeSurface(over);
        if (!sameWidth) {
            return refuse(fixed.file.string(), "its width is not the width of " + where);
        }
    }
    s.usable = true;
    return s;
}

// A failed fixed layer is left out, but a missing tinted texture means failure. On false `out` may
// still hold a texture, which the caller must destroy.
bool ArtLibrary::rasterise(const Source& s, int width, Picture& out) {
    SDL_Surface* tinted = rasteriseText(s.tinted, width);
    if (tinted == nullptr) {
        return false;
    }
    out.width = tinted->w;
    out.height = tinted->h;
    out.tinted = textureOf(renderer_, tinted);
    SDL_FreeSurface(tinted);
    if (!s.fixed.empty()) {
        if (SDL_Surface* fixed = rasteriseText(s.fixed, width)) {
            out.fixed = textureOf(renderer_, fixed);
            SDL_FreeSurface(fixed);
        }
    }
    ++rasterised_;
    return out.tinted != nullptr;
}

// The returned pointer leads into a vector: adding another size of the same file, `endFrame` or
// `forgetTextures` can invalidate it, so it should not be held across those calls.
const ArtLibrary::Picture* ArtLibrary::picture(std::string_view file, float length,
                                               const Resources& resources, const Warn& warn) {
    auto it =
        std::find_if(sources_.begin(), sources_.end(), [file](const Source& s) { return s.file == file; });
    if (it == sources_.end()) {
        sources_.push_back(load(file, resources, warn));
        it = sources_.end() - 1;
    }
    Source& s = *it;
    // Written as a negation so that a NaN length is refused along with zero and negative ones.
    if (!s.usable || !(length > 0)) {
        return nullptr;
    }
    // 100 drawing units are the look's length: a drawing 120 wide for a look of 50 pixels needs
    // 120 * 50 / 100 = 60 pixels. With the 3% slack, stored widths 59 to 61 would serve it.
    const float wanted = length * s.naturalWidth / 100.0f;
    for (Sized& sized : s.sizes) {
        if (std::fabs(static_cast<float>(sized.width) - wanted) <= wanted * kSizeSlack) {
            sized.lastUsed = frame_;
            return &sized.picture;
        }
    }
    const int width = static_cast<int>(std::lround(wanted));
    if (width < 1 || width > kLargest) {
        return nullptr;
    }
    Sized sized;
    sized.width = width;
    sized.lastUsed = frame_;
    if (!rasterise(s, width, sized.picture)) {
        destroy(sized.picture);
        return nullptr;
    }
    // The length is worked back from the rounded width, so it can differ slightly from the one
    // asked for: 60 pixels of a 120 wide drawing give exactly 50, even if 50.3 was asked.
    sized.picture.length = static_cast<float>(width) * 100.0f / s.naturalWidth;
    // Only the width was limited beforehand; the height follows from the drawing's proportions and
    // is known only now.
    if (sized.picture.height > kLargest) {
        destroy(sized.picture);
        return nullptr;
    }
    s.sizes.push_back(sized);
    return &s.sizes.back().picture;
}

bool ArtLibrary::kept(std::string_view file) const {
    return std::any_of(sources_.begin(), sources_.end(),
                       [file](const Source& s) { return s.file == file && s.usable && !s.sizes.empty(); });
}

void ArtLibrary::endFrame() {
    ++frame_;
    // Sizes are swept every 60th frame, and those unused for more than 180 frames go. One last
    // used in frame 100 survives the sweep at 240 (140 frames) and is dropped at 300 (200 frames).
    if (frame_ % 60 != 0) {
        return;
    }
    for (Source& s : sources_) {
        std::erase_if(s.sizes, [this](Sized& sized) {
            if (frame_ - sized.lastUsed <= 180) {
                return false;
            }
            // Erasing a `Sized` does not free its textures, so that happens here, while the
            // predicate visits the element.
            destroy(sized.picture);
            return true;
        });
    }
}

void ArtLibrary::forgetTextures() {
    for (Source& s : sources_) {
        for (Sized& sized : s.sizes) {
            destroy(sized.picture);
        }
        s.sizes.clear();
    }
}

} // namespace eng::sdl
