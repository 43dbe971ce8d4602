#pragma once
// Rendering records: what an object looks like and the camera that looks at the board. The windowed
// face draws from these; the game only writes them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/math.h"

namespace eng {

class Engine;

enum class Shape { Box, RoundedBox, Circle, Arrow };

// A look of the scene's own (a locomotive, a burst of confetti) by name. The engine knows no looks:
// the scene names them and the window face keeps a painter for each. Names are interned, so a key
// is a small number to compare and look up; the empty key is no look at all.
class LookKey {
public:
    LookKey() = default;
    explicit LookKey(std::string_view name);
    uint32_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    const std::string& name() const; // for messages; "" for the empty key
    bool operator==(const LookKey&) const = default;

private:
    uint32_t id_ = 0;
};

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MaterialRef sharedMaterial; // shared, not copied
    // The generic shape; drawn as it is unless `look` names a look the window face can paint. Its
    // outline also casts the soft shadow below raised layers.
    Shape shape = Shape::Box;
    LookKey look;
    Vec2 size{1, 1}; // in the object's local units, before its scale
    int layer = 0;   // higher layers are drawn on top
};

// The mesh an object shows, by name. Game components keep it; the renderer does not read it.
class MeshFilter : public ComponentOf<MeshFilter> {
public:
    std::string mesh;
};

// Orthographic camera looking down the z axis at the board.
class Camera : public ComponentOf<Camera> {
public:
    float orthographicSize = 10; // half the visible height in board units
    Color background{0.1f, 0.1f, 0.1f, 1};
    // Screen pixels with y upward and the depth as z.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    static Camera* main(const Engine& engine); // the first live camera on an object tagged "MainCamera"
};

} // namespace eng
