#pragma once
// Rendering records: what an object looks like and the camera that looks at the board. The windowed
// face draws from these; the game only writes them.

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/math.h"

namespace eng {

class Engine;

enum class Shape { Box, RoundedBox, Circle, Arrow, Station, Person };

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MaterialRef sharedMaterial; // shared, not copied
    Shape shape = Shape::Box;
    Vec2 size{1, 1}; // in the object's local units, before its scale
    int layer = 0;   // higher layers are drawn on top
};

// The mesh an object shows; only a name, which the renderer maps to a shape.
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
