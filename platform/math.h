#pragma once
// Small vector, rotation and colour types of the engine layer, with the helpers the game relies on.

#include <bit>
#include <cmath>
#include <cstdint>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {} // NOLINT: a 2D point sits on the board plane
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr bool operator==(const Vec3&) const = default;
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
};

constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Rotation as a unit quaternion. Angles in degrees are applied about z, then x, then y, so that a
// heading is the z angle and (x, y, z) read back the way they were written.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;

    static Quat fromEuler(Vec3 degrees);
    static Quat axisAngle(Vec3 axis, float degrees);
    static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
    Vec3 euler() const;   // each angle in 0 .. 360
    float eulerZ() const; // euler().z alone: a body's heading, read every physics step
    Quat operator*(Quat o) const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
};

float clamp01(float t);
float clamp(float v, float lo, float hi);
int clampInt(int v, int lo, int hi);
float lerp(float a, float b, float t);               // t clamped to 0..1
Vec3 lerp(Vec3 a, Vec3 b, float t);                  // t clamped to 0..1
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep); // never overshoots
// Turns `from` toward `to` about the origin: direction by angle, length linearly; t clamped to 0..1.
Vec3 slerp(Vec3 from, Vec3 to, float t);

// Equal bit for bit, where == is not: 0 and -0 differ, a NaN equals itself. A value that is the same
// in this sense gives the same results in every later sum.
inline bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool sameBits(Vec3 a, Vec3 b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}
inline bool sameBits(Quat a, Quat b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

} // namespace eng
