#pragma once
// Draws whatever the scene holds: the main camera's background, every live mesh renderer and world
// label through that camera (so the picture and the game's own world-to-screen projection agree),
// then every active canvas in its sort order. The renderer only reads the scene. A mesh renderer is
// drawn as its generic shape unless its look key has a painter in the registry it was given; the
// animation responses come from the function it was given, which reads the controllers' records; the
// button the pointer holds down (the engine's interface knows which) is drawn pressed, and the
// control that has the keys' focus gets a yellow ring while the interface shows it.
//
// What stays the same from frame to frame (the board, the station, the top bar) is composed once into
// a picture of the whole output and copied from then on. Each frame first takes every shape and
// canvas down instead of drawing it (a hash of its drawing calls and the rectangles they cover); one
// that has not changed for a few frames goes into the composed picture, unless something that changes
// and is drawn before it covers the same pixels. The picture is composed again whenever the hash of
// what it holds differs from the one it was made from, so nothing needs to be told that it changed.

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/interface.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/sdl/art.h"
#include "platform/sdl/effects.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/looks.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/view.h"

namespace eng {
class Animator;
class Engine;
class GameObject;
class Text;
class Canvas;
class Camera;
class Button;
} // namespace eng

namespace eng::sdl {

class SceneRenderer {
public:
    // `looks` paints the scene's own looks and `effects` gives the animation responses (none: no
    // response at all).
    SceneRenderer(SDL_Renderer* renderer, TextCache& text, LookRegistry looks = {},
                  AnimatorEffects effects = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of the scene into the whole output (the game's screen letterboxed by `view`).
    void draw(Engine& engine, const View& view);
    // Drops the kept pictures of shapes (the renderer lost its target textures); they are made again.
    void forgetTextures();
    // How many shape pictures were made since the start (the benchmark reads it).
    int64_t spriteRenders() const { return spriteRenders_; }
    // How many times the still part of the picture was composed since the start, and whether the
    // last frame copied it (the benchmark and the tests read them).
    int64_t compositions() const { return compositions_; }
    bool lastFrameComposed() const { return lastComposed_; }
    // The pictures of the looks' vector files, and how many looks that have a file were painted
    // instead since the start (their file is missing or broken).
    const ArtLibrary& art() const { return art_; }
    int64_t artFallbacks() const { return artFallbacks_; }

    // An element of the interface as the last frame drew it, in output pixels: a panel's rect, or a
    // label's box and its text as drawn (the glyphs' line box, without the outline). Tests read them
    // to see that every label fits its box.
    struct DrawnElement {
        const GameObject* object = nullptr;
        int sortOrder = 0;      // of the canvas it is on
        bool label = false;     // a label, else a panel
        SDL_FRect box{};        // the panel, or the label's own rect
        SDL_FRect text{};       // a label's text as drawn
        float cornerRadius = 0; // a panel's, in output pixels
        float fontSize = 0;     // a label's size as drawn, output pixels
        float askedSize = 0;    // and the size the scene gave it
    };
    const std::vector<DrawnElement>& drawnInterface() const { return drawn_; }

private:
    struct WorldItem {
        float layer = 0;
        float depth = 0; // larger is farther from the camera
        uint64_t order = 0;
        const MeshRenderer* mesh = nullptr;
        const Text* label = nullptr;
        const MeshRenderer* near = nullptr; // for a label: the shape it is written on
    };
    // Since when a canvas or an effect has been shown, for the responses to its appearing.
    struct Shown {
        uint64_t serial = 0;
        double since = 0; // real time it was first drawn after being hidden
        int64_t lastFrame = 0;
    };
    // A map from the canvas' reference pixels (centre origin, y upward) to output pixels.
    struct UiMap {
        Vec2 origin; // output pixels of reference (0, 0)
        float scale = 1;
        Vec2 operator()(Vec2 ref) const { return {origin.x + ref.x * scale, origin.y - ref.y * scale}; }
    };

    struct Look {
        Shape shape = Shape::Box;
        LookKey key;                      // the painted look, when `painter` is set
        const Painter* painter = nullptr; // none: the generic shape
        Vec2 size{1, 1};
        Color color{0.75f, 0.75f, 0.78f, 1};
        Finish finish = Finish::Matte;
        bool shadow = false;
    };
    // A shape drawn once into a texture of its own and copied from then on. Small upright shapes
    // and looks (train parts, blocks, riders) are drawn this way: a copy costs a fraction of filling
    // triangles in the software renderer.
    struct SpriteKey {
        int32_t kind, sx, sy, ux, uy, vx, vy, unit;
        uint32_t look, rgba;
        bool operator==(const SpriteKey&) const = default;
    };
    struct Sprite {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
        SpriteKey key{}; // what it shows, for the record of a frame
    };
    struct SpriteHash {
        size_t operator()(const SpriteKey& k) const;
    };

    // One shape, world label or canvas as the record of this frame took it down.
    struct Unit {
        const void* key = nullptr; // the component drawn
        uint32_t index = 0;        // in items_, or in canvases_ past the items
        uint64_t hash = 0;
        int stillFrames = 0; // frames it has drawn the same
        uint32_t coverBegin = 0, coverEnd = 0;
        SDL_FRect bounds{};
        bool composed = false;
    };
    struct Seen {
        const void* key;
        uint64_t hash;
        int stillFrames;
    };

    void collect(Engine& engine, double now);
    // Takes every unit down; fills units_ and drawn_.
    void recordUnits(const View& view, double now);
    // Chooses what goes into the composed picture: what is still and covered by nothing drawn before it.
    // Returns the hash of what it holds; 0: nothing is still.
    uint64_t chooseComposed(const View& view, Color background, bool bars);
    void drawUnit(const Unit& unit, const View& view, double now);
    // The background (and the bars beside the game's screen), and the world's clip. `opaque`: what the
    // first drawing call covers with an opaque rectangle, so no clearing is needed under it.
    void drawBase(const View& view, Color background, bool bars, const SDL_Rect* opaque);
    // Whether the composed picture exists at the output's size, made if not.
    bool haveComposed(int width, int height);
    // A texture copied with its colour and see-through factors; only taken down while recording.
    void copy(SDL_Texture* texture, const SDL_FRect& dst, SDL_Color mod, double angle = 0,
              SDL_RendererFlip flip = SDL_FLIP_NONE);
    void drawWorld(const View& view, double now);
    Look lookOf(const MeshRenderer& mesh) const;
    Effect effectOf(const Animator& a, double now) const;
    void drawMesh(const WorldItem& item, const View& view, double now);
    // The look's vector picture, centred at `centre`, turned and mirrored as `map` and scaled by the
    // response; false when the look has no picture that can be drawn (its painter draws it then).
    bool drawArt(const Look& look, const Affine& map, Vec2 centre, const Effect& fx, float unit);
    // The picture of the look's file at the size `map` shows it; nullptr: it has none that draws.
    const ArtLibrary::Picture* artFor(const Look& look, const Affine& map);
    Sprite* spriteFor(const Look& look, const Affine& map, float unit);
    // The look's shadow, then the look: its file's picture (when `art` and it has one), its painter's,
    // or the generic shape. `shown` as for a painter.
    void emitShape(const Look& look, const Affine& map, float unit, double shown, bool art);
    void forgetUnusedSprites();
    void drawWorldLabel(const WorldItem& item, const View& view, double now);
    void drawCanvas(const Canvas& canvas, const View& view, double now);
    void drawElement(const GameObject& o, Vec2 parentCentre, UiMap map, float alpha, double now, int depth);
    void drawSlider(const Slider& s, Vec2 centre, const UiMap& map, float alpha);
    // The outline around the control that has the focus of the keys, while the interface shows it.
    void drawFocusRing(Engine& engine, const View& view);
    // A text wider than it may be: made smaller, or (interface labels much too long) broken into lines.
    enum class Fit : uint8_t { Wrap, Shrink };
    // Draws a label; `anchor` is its centre (or its left or right end). It is made smaller to fit
    // `maxWidth` and `maxHeight` (0: no limit).
    // Returns where the text went (the glyphs' line box) and the size it was drawn at; an empty box
    // when nothing was drawn.
    struct Placed {
        SDL_FRect text{};
        float fontSize = 0;
    };
    Placed drawLabel(std::string_view text, float pixelSize, Vec2 anchor, float maxWidth, float maxHeight,
                     TextAlign align, Color color, Outline outline, Fit fit);
    // Real seconds since `c` has been drawn without a break (called once a frame for it).
    double shownFor(const Component& c, double now);
    Vec2 project(Vec3 world, const View& view) const;

    SDL_Renderer* renderer_;
    TextCache& text_;
    LookRegistry looks_;
    AnimatorEffects effects_;
    ArtLibrary art_;
    Engine* engine_ = nullptr; // the one being drawn: its resources hold the looks' files
    Batch batch_;
    DrawRecord record_;
    bool replaying_ = false; // drawing what the record already took down this frame
    std::vector<Unit> units_;
    std::vector<Seen> seen_; // last frame's units, by key
    std::vector<uint32_t> blockers_;
    int firstUnit_ = -1; // the first unit that draws anything, when its first call is an opaque rectangle
    SDL_Texture* composed_ = nullptr;
    int composedWidth_ = 0, composedHeight_ = 0;
    uint64_t composedHash_ = 0; // what the composed picture holds; 0: nothing
    uint64_t lastHash_ = 0;     // what the last frame would have put in it
    int64_t compositions_ = 0;
    std::vector<WorldItem> items_;
    CanvasList canvasList_;
    std::vector<const Canvas*> canvases_;
    std::vector<DrawnElement> drawn_;
    int sortOrder_ = 0; // of the canvas being drawn
    std::vector<Shown> shown_;
    std::unordered_map<SpriteKey, Sprite, SpriteHash> sprites_;
    bool spritesSupported_ = false;
    int64_t spriteRenders_ = 0;
    int64_t artFallbacks_ = 0;
    SDL_Rect clip_{};
    const Camera* camera_ = nullptr;
    Ref<Button> pressedButton_;
    int64_t frame_ = 0;
    bool lastComposed_ = false;
};

} // namespace eng::sdl
