#include "platform/sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/interface.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace eng::sdl {

namespace {

const Color kShadow{0, 0, 0, 0.24f};
const Color kSwitchOn{0.30f, 0.80f, 0.45f, 1};
const Color kSwitchOff{0.40f, 0.43f, 0.48f, 1};
const Color kTrack{0.30f, 0.32f, 0.38f, 1};
const Color kKnob{0.97f, 0.97f, 0.97f, 1};
// the focus ring: yellow that stands out on every panel, with a dark edge on both sides for light ones
const Color kRing{1.0f, 0.86f, 0.0f, 1};
const Color kRingEdge{0.05f, 0.05f, 0.08f, 1};
constexpr float kRingWidth = 8; // game pixels; never thinner than 4 output pixels
constexpr float kRingEdgeWidth = 3;
constexpr float kRingGap = 6; // between the control and the ring

// A frame of this width inside the rectangle.
void fillFrame(SDL_Renderer* r, SDL_FRect box, float width) {
    const SDL_FRect sides[4] = {{box.x, box.y, box.w, width},
                                {box.x, box.y + box.h - width, box.w, width},
                                {box.x, box.y + width, width, box.h - 2 * width},
                                {box.x + box.w - width, box.y + width, width, box.h - 2 * width}};
    SDL_RenderFillRectsF(r, sides, 4);
}

float luma(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void setDrawColor(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// The renderer a label in the world is written on: on its own object, else under its parent.
const MeshRenderer* rendererNear(const GameObject& o) {
    if (auto* r = o.getComponent<MeshRenderer>()) {
        return r;
    }
    if (GameObject* p = o.transform().parent()) {
        return p->getComponentInChildren<MeshRenderer>();
    }
    return nullptr;
}

// How wide a renderer's shape is on the screen, in board units.
float widthOnScreen(const MeshRenderer& r) {
    const Transform& t = r.gameObject().transform();
    const Quat q = t.rotation();
    const Vec3 s = t.lossyScale();
    return std::fabs(q.rotate({1, 0, 0}).x * r.size.x * s.x) +
           std::fabs(q.rotate({0, 1, 0}).x * r.size.y * s.y);
}

// A still ring around a shape of `size`, a little outside it: the mark of a response that does not move.
void ringAround(Batch& batch, Vec2 size, const Affine& map, Color color) {
    constexpr int kSegments = 40;
    const Vec2 inner = size * 0.62f, outer = size * 0.74f; // half sizes
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kSegments;
        const float b = 2 * kPi * static_cast<float>(i + 1) / kSegments;
        const Vec2 da{std::cos(a), std::sin(a)}, db{std::cos(b), std::sin(b)};
        const Vec2 quad[4] = {{inner.x * da.x, inner.y * da.y},
                              {outer.x * da.x, outer.y * da.y},
                              {outer.x * db.x, outer.y * db.y},
                              {inner.x * db.x, inner.y * db.y}};
        batch.convex(quad, 4, map, color);
    }
}

} // namespace

Vec2 SceneRenderer::project(Vec3 world, const View& view) const {
    Vec3 s = camera_->WorldToScreenPoint(world);
    return view.toOutput({s.x, s.y});
}

void SceneRenderer::collect(Engine& engine, double now) {
    // what responds to the game just now (a pickup, a merge, a crash) is lifted above the rest of
    // its layer while it does, so the locomotive that crashes into its own wagon shows its crash
    auto lift = [this, now](const GameObject& o) {
        const Animator* a = o.getComponentInParent<Animator>();
        return a != nullptr && !effectOf(*a, now).none() ? 0.75f : 0.0f;
    };
    items_.clear();
    camera_ = nullptr;
    engine.forEachObject([&](GameObject& obj) {
        GameObject* o = &obj;
        if (o->isTemplate() || !o->activeInHierarchy()) {
            return;
        }
        const Vec3 position = o->transform().position();
        for (const auto& c : o->components()) {
            if (c->isDestroyed() || !c->enabled()) {
                continue;
            }
            Component* comp = c.get();
            if (auto* mesh = dynamic_cast<MeshRenderer*>(comp)) {
                items_.push_back({static_cast<float>(mesh->layer) + lift(*o), position.z, o->creationOrder(),
                                  mesh, nullptr, nullptr});
            } else if (auto* text = dynamic_cast<Text*>(comp)) {
                if (!text->text.empty() && o->getComponentInParent<Canvas>() == nullptr) {
                    const MeshRenderer* near = rendererNear(*o);
                    float layer = near != nullptr ? static_cast<float>(near->layer) : 0.0f;
                    items_.push_back(
                        {layer + 0.5f + lift(*o), position.z, o->creationOrder(), nullptr, text, near});
                }
            } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
                if (camera_ == nullptr && o->compareTag("MainCamera")) {
                    camera_ = cam;
                }
            }
        }
    });
    std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        return a.order < b.order;
    });
    canvasList_.inDrawOrder(engine, canvases_);
}

void SceneRenderer::draw(Engine& engine, const View& view) {
    ++frame_;
    engine_ = &engine;
    const double now = engine.time().realtimeSinceStartup;
    collect(engine, now);
    drawn_.clear();
    const Control* pressed = engine.ui().pressed();
    pressedButton_ = pressed != nullptr ? pressed->button : Ref<Button>{};

    const Color background = camera_ != nullptr ? camera_->background : Color{0.1f, 0.1f, 0.1f, 1};
    // the bars beside the game's screen, if the window has any, are a darker shade of its background
    const bool bars = view.offsetX >= 0.5f || view.offsetY >= 0.5f;
    // The world stays inside the game's screen; the bars beside it show nothing of the board.
    clip_ = {static_cast<int>(std::floor(view.offsetX)), static_cast<int>(std::floor(view.offsetY)),
             static_cast<int>(std::ceil(view.gameWidth * view.scale)),
             static_cast<int>(std::ceil(view.gameHeight * view.scale))};

    recordUnits(view, now);
    const uint64_t hash = chooseComposed(view, background, bars);
    replaying_ = true;
    lastComposed_ = false;
    // a still part seen twice the same is composed; one that has just changed is drawn directly, so
    // what changes every frame costs nothing more than drawing it
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (hash != 0 && hash != composedHash_ && hash == lastHash_ && haveComposed(width, height)) {
        SDL_SetRenderTarget(renderer_, composed_);
        const bool opaqueFirst = firstUnit_ >= 0 && units_[static_cast<size_t>(firstUnit_)].composed;
        drawBase(view, background, bars, opaqueFirst ? &record_.opaqueFirst : nullptr);
        for (const Unit& u : units_) {
            if (u.composed) {
                drawUnit(u, view, now);
            }
        }
        batch_.flush();
        SDL_SetRenderTarget(renderer_, nullptr);
        composedHash_ = hash;
        ++compositions_;
    }
    lastHash_ = hash;
    if (hash != 0 && hash == composedHash_ && composed_ != nullptr && width == composedWidth_ &&
        height == composedHeight_) {
        // what is opaque under everything is copied, not cleared and drawn again
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, composed_, nullptr, nullptr);
        SDL_RenderSetClipRect(renderer_, &clip_);
        lastComposed_ = true;
    } else {
        drawBase(view, background, bars, firstUnit_ >= 0 ? &record_.opaqueFirst : nullptr);
    }
    for (const Unit& u : units_) {
        if (!lastComposed_ || !u.composed) {
            drawUnit(u, view, now);
        }
    }
    batch_.flush();
    replaying_ = false;
    drawFocusRing(engine, view);
    SDL_RenderSetClipRect(renderer_, nullptr);
    text_.endFrame();
    art_.endFrame();
    forgetUnusedSprites();
    engine_ = nullptr;
}

void SceneRenderer::drawBase(const View& view, Color background, bool bars, const SDL_Rect* opaque) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    setDrawColor(renderer_, bars ? scaled(background, 0.55f) : background);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Rect under{};
    if (!bars && opaque != nullptr && SDL_IntersectRect(opaque, &clip_, &under) == SDL_TRUE) {
        // the board covers most of the screen: only the bands around it are cleared
        const int right = under.x + under.w, bottom = under.y + under.h;
        const SDL_Rect bands[4] = {{0, 0, width, under.y},
                                   {0, bottom, width, height - bottom},
                                   {0, under.y, under.x, under.h},
                                   {right, under.y, width - right, under.h}};
        for (const SDL_Rect& band : bands) {
            if (band.w > 0 && band.h > 0) {
                SDL_RenderFillRect(renderer_, &band);
            }
        }
    } else {
        SDL_RenderClear(renderer_);
    }
    if (bars) {
        const SDL_FRect game{view.offsetX, view.offsetY, view.gameWidth * view.scale,
                             view.gameHeight * view.scale};
        setDrawColor(renderer_, background);
        SDL_RenderFillRectF(renderer_, &game);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, &clip_);
}

void SceneRenderer::drawUnit(const Unit& unit, const View& view, double now) {
    if (unit.index < items_.size()) {
        const WorldItem& item = items_[unit.index];
        if (item.mesh != nullptr) {
            drawMesh(item, view, now);
        } else {
            drawWorldLabel(item, view, now);
        }
    } else {
        drawCanvas(*canvases_[unit.index - items_.size()], view, now);
    }
}

void SceneRenderer::recordUnits(const View& view, double now) {
    units_.clear();
    firstUnit_ = -1;
    record_.start();
    auto take = [&](const void* key, uint32_t index) {
        Unit u;
        u.key = key;
        u.index = index;
        u.coverBegin = static_cast<uint32_t>(record_.covers.size());
        record_.hash = 1469598103934665603ull;
        drawUnit(u, view, now);
        batch_.flush();
        u.hash = record_.hash;
        u.coverEnd = static_cast<uint32_t>(record_.covers.size());
        if (u.coverEnd > u.coverBegin) {
            const SDL_FRect& first = record_.covers[u.coverBegin];
            float x0 = first.x, y0 = first.y, x1 = first.x + first.w, y1 = first.y + first.h;
            for (uint32_t i = u.coverBegin + 1; i < u.coverEnd; ++i) {
                const SDL_FRect& r = record_.covers[i];
                x0 = std::min(x0, r.x);
                y0 = std::min(y0, r.y);
                x1 = std::max(x1, r.x + r.w);
                y1 = std::max(y1, r.y + r.h);
            }
            u.bounds = {x0, y0, x1 - x0, y1 - y0};
        }
        if (firstUnit_ < 0 && u.coverEnd > u.coverBegin) {
            firstUnit_ = record_.opaqueFirst.w > 0 ? static_cast<int>(units_.size()) : -2;
        }
        units_.push_back(u);
    };
    if (camera_ != nullptr) {
        for (uint32_t i = 0; i < items_.size(); ++i) {
            const WorldItem& item = items_[i];
            take(item.mesh != nullptr ? static_cast<const void*>(item.mesh) : item.label, i);
        }
    }
    for (uint32_t i = 0; i < canvases_.size(); ++i) {
        take(canvases_[i], static_cast<uint32_t>(items_.size()) + i);
    }
    record_.active = false;
}

uint64_t SceneRenderer::chooseComposed(const View& view, Color background, bool bars) {
    // a unit is still when it drew the same for a few frames: one that moves now and then is not
    // composed again at every step
    constexpr int kStill = 3;
    for (Unit& u : units_) {
        auto it = std::lower_bound(seen_.begin(), seen_.end(), u.key,
                                   [](const Seen& s, const void* key) { return std::less<>{}(s.key, key); });
        if (it != seen_.end() && it->key == u.key && it->hash == u.hash) {
            u.stillFrames = it->stillFrames + 1;
        }
    }
    seen_.clear();
    for (const Unit& u : units_) {
        seen_.push_back({u.key, u.hash, u.stillFrames});
    }
    std::sort(seen_.begin(), seen_.end(),
              [](const Seen& a, const Seen& b) { return std::less<>{}(a.key, b.key); });

    // composed units are drawn before all others: only where nothing drawn before them in its own
    // turn covers the same pixels does that leave the picture as it was
    auto covered = [this](const Unit& u) {
        for (uint32_t b : blockers_) {
            const Unit& other = units_[b];
            if (!overlap(u.bounds, other.bounds)) {
                continue;
            }
            for (uint32_t i = u.coverBegin; i < u.coverEnd; ++i) {
                for (uint32_t j = other.coverBegin; j < other.coverEnd; ++j) {
                    if (overlap(record_.covers[i], record_.covers[j])) {
                        return true;
                    }
                }
            }
        }
        return false;
    };
    blockers_.clear();
    DrawRecord& r = record_;
    r.hash = 1469598103934665603ull;
    r.add(background);
    r.add(bars);
    r.add(view);
    r.add(clip_);
    int count = 0;
    for (uint32_t i = 0; i < units_.size(); ++i) {
        Unit& u = units_[i];
        u.composed = u.stillFrames >= kStill && !covered(u);
        if (u.composed) {
            r.add(u.hash);
            ++count;
        } else if (u.coverEnd > u.coverBegin) {
            blockers_.push_back(i);
        }
    }
    if (count == 0) {
        return 0; // nothing still: a copy of the bare background would cost more than clearing
    }
    r.add(count);
    return r.hash == 0 ? 1 : r.hash;
}

bool SceneRenderer::haveComposed(int width, int height) {
    if (!spritesSupported_ || width <= 0 || height <= 0) {
        return false;
    }
    if (composed_ != nullptr && (composedWidth_ != width || composedHeight_ != height)) {
        SDL_DestroyTexture(composed_);
        composed_ = nullptr;
        composedHash_ = 0;
    }
    if (composed_ == nullptr) {
        composed_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (composed_ == nullptr) {
            return false;
        }
        SDL_SetTextureBlendMode(composed_, SDL_BLENDMODE_NONE);
        composedWidth_ = width;
        composedHeight_ = height;
    }
    return true;
}

void SceneRenderer::copy(SDL_Texture* texture, const SDL_FRect& dst, SDL_Color mod, double angle,
                         SDL_RendererFlip flip) {
    if (record_.active) {
        record_.add(reinterpret_cast<uintptr_t>(texture));
        record_.add(dst);
        record_.add(mod);
        record_.add(angle);
        record_.add(flip);
        if (angle != 0) {
            // turned about its centre: within the circle through its corners
            const float r = 0.5f * std::sqrt(dst.w * dst.w + dst.h * dst.h);
            record_.cover({dst.x + dst.w * 0.5f - r, dst.y + dst.h * 0.5f - r, 2 * r, 2 * r});
        } else {
            record_.cover(dst);
        }
        return;
    }
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    if (angle != 0 || flip != SDL_FLIP_NONE) {
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, nullptr, flip);
    } else {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    }
}

void SceneRenderer::drawFocusRing(Engine& engine, const View& view) {
    const std::optional<Control> ring = engine.ui().focusRing(engine);
    if (!ring) {
        return;
    }
    // the ring lies around the control, over everything: a gap, then the yellow between two dark edges
    const float s = view.scale;
    const float edge = std::max(2.0f, kRingEdgeWidth * s);
    const float width = std::max(4.0f, kRingWidth * s);
    const float out = kRingGap * s + 2 * edge + width;
    const Vec2 topLeft = view.toOutput({ring->min.x, ring->max.y});
    const Vec2 bottomRight = view.toOutput({ring->max.x, ring->min.y});
    SDL_FRect box{topLeft.x - out, topLeft.y - out, bottomRight.x - topLeft.x + 2 * out,
                  bottomRight.y - topLeft.y + 2 * out};
    setDrawColor(renderer_, kRingEdge);
    fillFrame(renderer_, box, 2 * edge + width);
    setDrawColor(renderer_, kRing);
    fillFrame(renderer_, {box.x + edge, box.y + edge, box.w - 2 * edge, box.h - 2 * edge}, width);
}

// ---------------------------------------------------------------- the world

// What a mesh renderer looks like, apart from where it is.
SceneRenderer::Look SceneRenderer::lookOf(const MeshRenderer& mesh) const {
    Look look;
    look.shape = mesh.shape;
    look.size = mesh.size;
    // what stands on the board casts a shadow; the board below it and what floats above do not
    look.shadow = mesh.layer > 0 && mesh.layer < 8 && mesh.shape != Shape::Arrow;
    if (const Material* mat = mesh.sharedMaterial.get()) {
        look.color = mat->color;
        look.finish = mat->finish;
    }
    look.painter = looks_.find(mesh.look);
    if (look.painter != nullptr) {
        look.key = mesh.look;
    }
    return look;
}

Effect SceneRenderer::effectOf(const Animator& a, double now) const {
    return effects_ ? effects_(a, now) : Effect{};
}

void SceneRenderer::drawMesh(const WorldItem& item, const View& view, double now) {
    const MeshRenderer& mesh = *item.mesh;
    const GameObject& o = mesh.gameObject();
    const Transform& tr = o.transform();

    // The shape lies in its object's local x/y plane, or x/z for an object laid across the board
    // (the direction arrow turns about its own up axis): whichever faces the camera more.
    const Vec3 p = tr.position();
    const Quat q = tr.rotation();
    const Vec3 s = tr.lossyScale();
    const Vec3 ax = q.rotate({1, 0, 0}) * s.x;
    const Vec3 ay = q.rotate({0, 1, 0});
    const Vec3 az = q.rotate({0, 0, 1});
    const Vec3 second = std::fabs(az.z) >= std::fabs(ay.z) ? ay * s.y : az * s.z;
    Affine map;
    map.origin = project(p, view);
    map.u = project(p + ax, view) - map.origin;
    map.v = project(p + second, view) - map.origin;
    const float unit = (project(p + Vec3{1, 0, 0}, view) - map.origin).length(); // output pixels a board unit

    Effect fx;
    Vec2 pivot = map.origin;
    if (const Animator* a = o.getComponentInParent<Animator>()) {
        fx = effectOf(*a, now);
        pivot = project(a->gameObject().transform().position(), view);
    }
    if (fx.alpha <= 0.01f) {
        return;
    }
    const Look look = lookOf(mesh);
    if (fx.ring > 0.01f) {
        batch_.flush();
        ringAround(batch_, look.size, map, withAlpha(fx.ringColor, fx.ring * fx.alpha));
    }
    const bool still = look.painter == nullptr || look.painter->keepAsPicture;
    if (const Sprite* sp = still && fx.flashAmount < 0.01f ? spriteFor(look, map, unit) : nullptr) {
        // a small upright shape: one copy of its picture, moved, scaled and faded by the response
        const float k = (fx.scaleX + fx.scaleY) * 0.5f;
        const bool acrossX = std::fabs(map.u.x) >= std::fabs(map.u.y);
        const float sx = acrossX ? fx.scaleX : fx.scaleY, sy = acrossX ? fx.scaleY : fx.scaleX;
        Vec2 c = pivot + (map.origin - pivot) * k + fx.shake * unit;
        float w = static_cast<float>(sp->width) * sx, h = static_cast<float>(sp->height) * sy;
        SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        if (fx.scaleX == 1 && fx.scaleY == 1) {
            dst.x = std::round(dst.x);
            dst.y = std::round(dst.y);
        }
        batch_.flush();
        if (record_.active) {
            record_.add(sp->key);
        }
        copy(sp->texture, dst, {255, 255, 255, byte(fx.alpha)});
        return;
    }
    // a look turning, flashing or too large to keep: its file's picture copied as it is now
    if (drawArt(look, map, pivot + (map.origin - pivot) * ((fx.scaleX + fx.scaleY) * 0.5f) + fx.shake * unit,
                fx, unit)) {
        return;
    }
    if (!fx.none()) {
        map = map.scaledAbout(pivot, fx.scaleX, fx.scaleY, fx.shake * unit);
    }
    Look shown = look;
    shown.color = applyToColor(fx, look.color);
    emitShape(shown, map, unit, still ? 0.0 : shownFor(mesh, now), false);
}

const ArtLibrary::Picture* SceneRenderer::artFor(const Look& look, const Affine& map) {
    if (look.painter == nullptr || look.painter->art.empty() || engine_ == nullptr) {
        return nullptr;
    }
    Engine& engine = *engine_;
    return art_.picture(look.painter->art, map.u.length() * std::fabs(look.size.x), engine.resources(),
                        [&engine](const std::string& text) { engine.Log(text, LogLevel::Warning); });
}

bool SceneRenderer::drawArt(const Look& look, const Affine& map, Vec2 centre, const Effect& fx, float unit) {
    if (look.painter == nullptr || look.painter->art.empty() || engine_ == nullptr) {
        return false;
    }
    const float length = map.u.length() * std::fabs(look.size.x);
    const ArtLibrary::Picture* picture = artFor(look, map);
    if (picture == nullptr) {
        if (!replaying_) {
            ++artFallbacks_; // counted once a frame, as the record takes it down
        }
        return false;
    }
    // a picture drawn for within a few percent of this size is copied at its own size: sharp, and
    // not rasterised again
    const float k = std::fabs(picture->length - length) <= 0.02f * length ? 1.0f : length / picture->length;
    const float w = static_cast<float>(picture->width) * k * fx.scaleX;
    const float h = static_cast<float>(picture->height) * k * fx.scaleY;
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    if (fx.scaleX == 1 && fx.scaleY == 1) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    // the drawing's x is the look's x; its y runs down the file, which on the screen is the look's -y
    const double angle = std::atan2(map.u.y, map.u.x) * 180.0 / kPi;
    const bool mirrored = map.u.x * map.v.y - map.u.y * map.v.x > 0;
    const SDL_RendererFlip flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    const double turn = std::fabs(angle) > 0.01 || mirrored ? angle : 0.0;
    batch_.flush();
    if (record_.active) {
        record_.add(look.painter->art.data(), look.painter->art.size());
        record_.add(picture->width);
        record_.add(picture->height);
    }
    const Color color = applyToColor(fx, look.color);
    if (look.shadow) {
        // the picture's own outline, dark and soft below and to the right, as if lit from the upper left
        SDL_FRect below = dst;
        below.x += 0.06f * unit;
        below.y += 0.09f * unit;
        copy(picture->tinted, below, {0, 0, 0, byte(kShadow.a * color.a)}, turn, flip);
    }
    copy(picture->tinted, dst, {byte(color.r), byte(color.g), byte(color.b), byte(color.a)}, turn, flip);
    if (picture->fixed != nullptr) {
        // the parts in their own colours take a flash's colour only as far as a tint can
        const float f = fx.flashAmount;
        copy(picture->fixed, dst,
             {byte(1 + (fx.flash.r - 1) * f), byte(1 + (fx.flash.g - 1) * f), byte(1 + (fx.flash.b - 1) * f),
              byte(color.a)},
             turn, flip);
    }
    return true;
}

SceneRenderer::Sprite* SceneRenderer::spriteFor(const Look& look, const Affine& map, float unit) {
    if (!spritesSupported_ || !map.upright()) {
        return nullptr;
    }
    // the picture's extent: the shape with what sticks out of it (couplings), its shadow and fringe
    const float ex = 0.65f * std::fabs(look.size.x), ey = 0.55f * std::fabs(look.size.y);
    float pw = std::fabs(map.u.x) * ex + std::fabs(map.v.x) * ey;
    float ph = std::fabs(map.u.y) * ex + std::fabs(map.v.y) * ey;
    if (const ArtLibrary::Picture* art = artFor(look, map)) {
        // or the file's drawing, turned as the look is
        const bool acrossX = std::fabs(map.u.x) >= std::fabs(map.u.y);
        const float aw = static_cast<float>(acrossX ? art->width : art->height) * 0.5f;
        const float ah = static_cast<float>(acrossX ? art->height : art->width) * 0.5f;
        pw = std::max(pw, aw);
        ph = std::max(ph, ah);
    }
    const float margin = 0.1f * unit + 3;
    const int w = static_cast<int>(std::ceil(2 * (pw + margin)));
    const int h = static_cast<int>(std::ceil(2 * (ph + margin)));
    if (w > 320 || h > 320) {
        return nullptr; // large shapes are cheaper drawn directly than kept as pictures
    }
    auto q = [](float v) {
        return static_cast<int32_t>(std::lround(v * 64));
    };
    SpriteKey key{static_cast<int>(look.shape) | static_cast<int>(look.finish) << 4 |
                      (look.shadow ? 1 << 8 : 0),
                  q(look.size.x),
                  q(look.size.y),
                  q(map.u.x),
                  q(map.u.y),
                  q(map.v.x),
                  q(map.v.y),
                  q(unit),
                  look.key.id(),
                  (uint32_t{byte(look.color.r)} << 24) | (uint32_t{byte(look.color.g)} << 16) |
                      (uint32_t{byte(look.color.b)} << 8) | byte(look.color.a)};
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        Sprite sp;
        sp.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (sp.texture == nullptr) {
            return nullptr;
        }
        sp.width = w;
        sp.height = h;
        sp.key = key;
        SDL_SetTextureBlendMode(sp.texture, SDL_BLENDMODE_BLEND);
        batch_.flush();
        // the picture is drawn at once, even while the frame is being taken down
        const bool recording = record_.active;
        record_.active = false;
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, sp.texture);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        Affine local = map;
        local.origin = {static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f};
        emitShape(look, local, unit, 0, true);
        batch_.flush();
        SDL_SetRenderTarget(renderer_, target);
        SDL_RenderSetClipRect(renderer_, &clip_);
        record_.active = recording;
        ++spriteRenders_;
        it = sprites_.emplace(key, sp).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

void SceneRenderer::emitShape(const Look& look, const Affine& map, float unit, double shown, bool art) {
    if (art && drawArt(look, map, map.origin, Effect{}, unit)) {
        return;
    }
    const Vec2 size = look.size;
    const Color color = look.color;
    const float alpha = color.a;
    if (look.shadow) {
        // a soft shadow below and to the right, as if lit from the upper left
        Affine sh = map;
        sh.origin = sh.origin + Vec2{0.06f, 0.09f} * unit;
        Color c = withAlpha(kShadow, std::min(1.0f, alpha * 1.5f));
        if (look.shape == Shape::Circle) {
            batch_.ellipse(size, sh, c);
        } else {
            batch_.roundedBox(size, 0.22f * std::min(std::fabs(size.x), std::fabs(size.y)), sh, c);
        }
    }
    if (look.painter != nullptr) {
        look.painter->paint(batch_, PaintContext{map, size, color, look.finish, alpha, unit, shown});
        return;
    }
    switch (look.shape) {
    case Shape::Box:
        batch_.box(size, map, color);
        break;
    case Shape::RoundedBox: {
        float radius = 0.22f * std::min(std::fabs(size.x), std::fabs(size.y));
        if (look.finish == Finish::Metallic) {
            // a bright rim around a metallic body
            batch_.roundedBox(size, radius, map, lighter(color, 0.55f));
            float rim = 0.07f * std::min(std::fabs(size.x), std::fabs(size.y));
            batch_.roundedBox({size.x - 2 * rim, size.y - 2 * rim}, radius - rim, map, color);
        } else {
            batch_.roundedBox(size, radius, map, color);
        }
        if (look.finish == Finish::Glossy) {
            // a soft gleam along the upper side of the body
            Affine g = map;
            g.origin = map(Vec2{0, size.y * 0.22f});
            batch_.roundedBox({size.x * 0.72f, size.y * 0.2f}, size.y * 0.1f, g,
                              withAlpha({1, 1, 1, 1}, 0.25f * alpha));
        }
        break;
    }
    case Shape::Circle:
        batch_.ellipse(size, map, color);
        break;
    case Shape::Arrow: {
        // points along the shape's +x: a shaft and a head
        const float w = size.x, h = size.y;
        const float head = std::min(w * 0.45f, h * 1.1f);
        const float shaft = h * 0.36f;
        const Vec2 body[4] = {{-w * 0.5f, -shaft * 0.5f},
                              {w * 0.5f - head, -shaft * 0.5f},
                              {w * 0.5f - head, shaft * 0.5f},
                              {-w * 0.5f, shaft * 0.5f}};
        const Vec2 tip[3] = {{w * 0.5f - head, -h * 0.5f}, {w * 0.5f, 0}, {w * 0.5f - head, h * 0.5f}};
        batch_.convex(body, 4, map, color);
        batch_.convex(tip, 3, map, color);
        break;
    }
    }
}

void SceneRenderer::drawWorldLabel(const WorldItem& item, const View& view, double now) {
    const Text& t = *item.label;
    const GameObject& o = t.gameObject();
    const Vec3 p = o.transform().position();
    Vec2 at = project(p, view);
    const float unit = (project(p + Vec3{1, 0, 0}, view) - at).length();
    const Vec3 s = o.transform().lossyScale();
    float pixels = t.fontSize / 100.0f * unit * (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
    Effect fx;
    if (const Animator* a = o.getComponentInParent<Animator>()) {
        fx = effectOf(*a, now);
        Vec2 pivot = project(a->gameObject().transform().position(), view);
        at = pivot + (at - pivot) * ((fx.scaleX + fx.scaleY) * 0.5f) + fx.shake * unit;
        pixels *= (fx.scaleX + fx.scaleY) * 0.5f;
    }
    if (fx.alpha <= 0.01f) {
        return;
    }
    Color color = t.color;
    color.a *= fx.alpha;
    batch_.flush();
    // a number stays on its train part or block: a long one is made smaller to fit
    const float fit = item.near != nullptr
                          ? widthOnScreen(*item.near) * unit * 0.9f * (fx.scaleX + fx.scaleY) * 0.5f
                          : 0.0f;
    // a dark number on a light colour reads by itself; its light rim only keeps it off the edge
    const Outline outline = luma(t.color) < 0.5f ? Outline::Light : Outline::Full;
    (void)drawLabel(t.shown(), pixels, at, fit, 0, t.align, color, outline, Fit::Shrink);
}

// ---------------------------------------------------------------- labels

SceneRenderer::Placed SceneRenderer::drawLabel(std::string_view text, float pixelSize, Vec2 anchor,
                                               float maxWidth, float maxHeight, TextAlign align, Color color,
                                               Outline outline, Fit fit) {
    if (color.a <= 0.01f) {
        return {};
    }
    const LabelTexture* lt = text_.get(text, pixelSize, 0, align, color, outline);
    if (lt == nullptr) {
        return {};
    }
    if (fit == Fit::Wrap && maxWidth > 0) {
        // a line a little too long is made a little smaller, unless its box has room for two lines;
        // a much longer one is broken into lines
        const float width =
            static_cast<float>(lt->width - 2 * lt->outlinePixels) * pixelSize / lt->renderSize;
        const float line =
            static_cast<float>(lt->height - 2 * lt->outlinePixels) * pixelSize / lt->renderSize;
        if (width * 0.8f > maxWidth || (width > maxWidth && maxHeight * 1.15f >= 2 * line)) {
            if (const LabelTexture* wrapped = text_.get(text, pixelSize, maxWidth, align, color, outline)) {
                lt = wrapped;
            }
        }
    }
    float k = pixelSize / lt->renderSize;
    // a text too long for its box is shrunk to fit rather than spilling over
    const float rim = 2.0f * static_cast<float>(lt->outlinePixels);
    const float w0 = (static_cast<float>(lt->width) - rim) * k,
                h0 = (static_cast<float>(lt->height) - rim) * k;
    bool shrunk = false;
    if (maxWidth > 0 && w0 > maxWidth) {
        k *= maxWidth / w0;
        shrunk = true;
    }
    if (maxHeight > 0 && h0 > maxHeight) {
        k = std::min(k, pixelSize / lt->renderSize * maxHeight / h0);
        shrunk = true;
    }
    // the texture's own size gives sharp glyphs and the quickest copy, when it is a little bigger than
    // asked and not too big for the box (a label is never drawn smaller than asked but to fit)
    if (k <= 1 && k > 0.95f && !shrunk && (maxWidth <= 0 || w0 / k <= maxWidth) &&
        (maxHeight <= 0 || h0 / k <= maxHeight * 1.15f)) {
        k = 1;
    }
    const float w = static_cast<float>(lt->width) * k, h = static_cast<float>(lt->height) * k;
    const float n = static_cast<float>(lt->outlinePixels) * k;
    float x = anchor.x - w * 0.5f;
    if (align == TextAlign::Left) {
        x = anchor.x - n;
    } else if (align == TextAlign::Right) {
        x = anchor.x - w + n;
    }
    SDL_FRect dst{std::round(x), std::round(anchor.y - h * 0.5f), w, h};
    if (record_.active) {
        // a label's texture is named by what it shows: a texture made again may reuse the address
        record_.add(text.data(), text.size());
        record_.add(*lt);
    }
    copy(lt->texture, dst, {255, 255, 255, byte(color.a)});
    return {{dst.x + n, dst.y + n, w - 2 * n, h - 2 * n}, lt->renderSize * k};
}

// ---------------------------------------------------------------- the interface

double SceneRenderer::shownFor(const Component& c, double now) {
    const uint64_t serial = detail::handleOf(c).serial;
    for (Shown& s : shown_) {
        if (s.serial == serial) {
            if (s.lastFrame < frame_ - 1) {
                s.since = now; // shown again after being hidden
            }
            s.lastFrame = frame_;
            return now - s.since;
        }
    }
    // forget what was hidden since (and what belonged to earlier scenes)
    std::erase_if(shown_, [this](const Shown& s) { return s.lastFrame < frame_ - 1; });
    // what is there from the first frame on counts as shown long ago: it does not fade in
    shown_.push_back({serial, frame_ == 1 ? now - 10 : now, frame_});
    return frame_ == 1 ? 10.0 : 0.0;
}

void SceneRenderer::drawCanvas(const Canvas& canvas, const View& view, double now) {
    UiMap map;
    map.scale = canvas.scaleFactor * view.scale;
    map.origin = view.toOutput({view.gameWidth * 0.5f, view.gameHeight * 0.5f});
    sortOrder_ = canvas.sortOrder;
    // a screen that opens fades in and grows into place
    const double t = shownFor(canvas, now);
    float alpha = 1;
    if (t < 0.2) {
        float k = static_cast<float>(t / 0.2);
        alpha = k;
        map.scale *= 0.96f + 0.04f * k;
    }
    drawElement(canvas.gameObject(), {0, 0}, map, alpha, now, 0);
}

void SceneRenderer::drawElement(const GameObject& o, Vec2 parentCentre, UiMap map, float alpha, double now,
                                int depth) {
    if (depth > 64) {
        return; // a hierarchy that deep is a mistake in the scene; drawing it would not help
    }
    const UiRect* rect = rectOf(o);
    const Vec2 centre = rect != nullptr ? parentCentre + rect->center : parentCentre;

    // the element's transform scales it and what lies under it about its centre, as the pointer finds it
    const Vec3 own = o.transform().localScale();
    if (const float k = (own.x + own.y) * 0.5f; k != 1) {
        const Vec2 pivot = map(centre);
        map.origin = pivot + (map.origin - pivot) * k;
        map.scale *= k;
    }
    Effect fx;
    if (const Animator* a = o.getComponent<Animator>()) {
        fx = effectOf(*a, now);
        if (!fx.none()) {
            Vec2 pivot = map(centre);
            float k = (fx.scaleX + fx.scaleY) * 0.5f;
            map.origin = pivot + (map.origin - pivot) * k + fx.shake * (40 * map.scale);
            map.scale *= k;
            alpha *= std::clamp(fx.alpha, 0.0f, 1.0f);
        }
    }
    if (alpha <= 0.01f) {
        return;
    }

    const Button* button = o.getEnabledComponent<Button>();
    const bool pressed = button != nullptr && button->interactable && pressedButton_.refersTo(button);
    if (const Image* img = o.getEnabledComponent<Image>()) {
        // the response of the element's own controller tints its image and may fill it (a bar)
        Effect tint;
        tint.flash = fx.flash;
        tint.flashAmount = fx.flashAmount;
        Color c = applyToColor(tint, img->color);
        if (pressed) {
            c = scaled(c, 0.82f);
        }
        if (button != nullptr && !button->interactable) {
            c = withAlpha(c, 0.5f);
        }
        c.a *= alpha;
        const float fill = std::clamp(fx.fill.value_or(img->fillAmount), 0.0f, 1.0f);
        Affine a;
        a.origin = map(centre);
        a.u = {map.scale, 0};
        a.v = {0, -map.scale};
        const Painter* painter = looks_.find(img->look);
        Look art;
        art.painter = painter;
        art.size = img->rect.size;
        art.color = c;
        if (painter != nullptr && fill >= 1.0f && drawArt(art, a, a.origin, Effect{}, map.scale)) {
            // drawn from its file
        } else if (painter != nullptr) {
            const double shown = painter->keepAsPicture ? 0.0 : shownFor(*img, now);
            painter->paint(batch_,
                           PaintContext{a, img->rect.size, c, Finish::Matte, c.a, map.scale, shown, fill});
        } else if (fill >= 1.0f) {
            batch_.roundedBox(img->rect.size, img->cornerRadius, a, c);
        } else {
            batch_.roundedBar(img->rect.size, img->cornerRadius, fill, a, c);
        }
        const Vec2 half = img->rect.size * (0.5f * map.scale);
        if (!replaying_) {
            drawn_.push_back({&o,
                              sortOrder_,
                              false,
                              {a.origin.x - half.x, a.origin.y - half.y, 2 * half.x, 2 * half.y},
                              {},
                              img->cornerRadius * map.scale,
                              0,
                              0});
        }
    }
    if (const Slider* sl = o.getEnabledComponent<Slider>()) {
        drawSlider(*sl, centre, map, alpha);
    }
    if (const Text* t = o.getEnabledComponent<Text>(); t != nullptr && !t->text.empty()) {
        const Vec2 tc = parentCentre + t->rect.center;
        const float pixels = t->fontSize * map.scale;
        const float width = t->rect.size.x * map.scale;
        Vec2 anchor = map(tc);
        if (t->align == TextAlign::Left) {
            anchor.x -= width * 0.5f;
        } else if (t->align == TextAlign::Right) {
            anchor.x += width * 0.5f;
        }
        Color c = t->color;
        c.a *= alpha;
        batch_.flush();
        const float height = t->rect.size.y * map.scale;
        const Placed placed = drawLabel(t->shown(), pixels, anchor, width, height, t->align, c,
                                        luma(t->color) > 0.55f ? Outline::Light : Outline::None, Fit::Wrap);
        const Vec2 box = map(tc);
        if (!replaying_) {
            drawn_.push_back({&o,
                              sortOrder_,
                              true,
                              {box.x - width * 0.5f, box.y - height * 0.5f, width, height},
                              placed.text,
                              0,
                              placed.fontSize,
                              pixels});
        }
    }
    for (const ObjectRef& ref : o.transform().children()) {
        const GameObject* child = ref.get();
        if (child == nullptr || !child->activeSelf() || child->getComponent<Canvas>() != nullptr) {
            continue; // a nested canvas is drawn on its own, in its sort order
        }
        drawElement(*child, centre, map, alpha, now, depth + 1);
    }
}

void SceneRenderer::drawSlider(const Slider& s, Vec2 centre, const UiMap& map, float alpha) {
    const Vec2 size = s.rect.size;
    const float range = s.maxValue - s.minValue;
    const float fraction = range != 0 ? std::clamp((s.value() - s.minValue) / range, 0.0f, 1.0f) : 0.0f;
    Affine a;
    a.origin = map(centre);
    a.u = {map.scale, 0};
    a.v = {0, -map.scale};
    if (isSwitch(s)) {
        // an on/off switch: a pill that is green when on, its knob on the side of the value
        const float h = size.y;
        batch_.roundedBox(size, h * 0.5f, a, withAlpha(fraction > 0.5f ? kSwitchOn : kSwitchOff, alpha));
        Affine knob = a;
        float x = -size.x * 0.5f + h * 0.5f + fraction * (size.x - h);
        knob.origin = map(centre + Vec2{x, 0});
        batch_.ellipse({h * 0.78f, h * 0.78f}, knob, withAlpha(kKnob, alpha));
        return;
    }
    const float h = size.y * 0.3f;
    batch_.roundedBox({size.x, h}, h * 0.5f, a, withAlpha(kTrack, alpha));
    batch_.roundedBar({size.x, h}, h * 0.5f, fraction, a, withAlpha(kSwitchOn, alpha));
    Affine knob = a;
    knob.origin = map(centre + Vec2{-size.x * 0.5f + fraction * size.x, 0});
    batch_.ellipse({size.y * 0.7f, size.y * 0.7f}, knob, withAlpha(kKnob, alpha));
}

// ---------------------------------------------------------------- kept pictures

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextCache& text, LookRegistry looks,
                             AnimatorEffects effects)
    : renderer_(renderer), text_(text), looks_(std::move(looks)), effects_(std::move(effects)),
      art_(renderer), batch_(renderer) {
    batch_.setRecord(&record_);
    spritesSupported_ = SDL_RenderTargetSupported(renderer) == SDL_TRUE;
}

SceneRenderer::~SceneRenderer() {
    forgetTextures();
}

size_t SceneRenderer::SpriteHash::operator()(const SpriteKey& k) const {
    size_t h = 1469598103934665603ull;
    for (int32_t v : {k.kind, k.sx, k.sy, k.ux, k.uy, k.vx, k.vy, k.unit, static_cast<int32_t>(k.look),
                      static_cast<int32_t>(k.rgba)}) {
        h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    }
    return h;
}

void SceneRenderer::forgetUnusedSprites() {
    if (frame_ % 60 != 0) {
        return;
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (frame_ - it->second.lastUsed > 180) {
            SDL_DestroyTexture(it->second.texture);
            it = sprites_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::forgetTextures() {
    art_.forgetTextures();
    if (composed_ != nullptr) {
        SDL_DestroyTexture(composed_);
        composed_ = nullptr;
    }
    composedHash_ = 0;
    lastHash_ = 0;
    for (auto& [key, sp] : sprites_) {
        SDL_DestroyTexture(sp.texture);
    }
    sprites_.clear();
}

} // namespace eng::sdl
