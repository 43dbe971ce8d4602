#include "platform/math.h"

#include <algorithm>

namespace eng {

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    // fmod of a tiny negative number can come back as exactly 360
    return r >= 360.0f ? 0.0f : r;
}
} // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    // an axis of length 1 divides by 1: the same bits without the square root and the divisions
    const Vec3 a = dot(axis, axis) == 1.0f ? axis : axis.normalized();
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::fromEuler(Vec3 d) {
    // z first, then x, then y. Most turns are about z alone: the other two are then the identity,
    // whose product is the identity bit for bit, and need no sine and cosine
    static const Quat kNone = axisAngle({0, 1, 0}, 0) * axisAngle({1, 0, 0}, 0);
    if (sameBits(d.x, 0.0f) && sameBits(d.y, 0.0f)) {
        return kNone * axisAngle({0, 0, 1}, d.z);
    }
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

// The right factor acts first: (a * b).rotate(v) equals a.rotate(b.rotate(v)), so the operands
// cannot be swapped freely.
Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Vec3 Quat::euler() const {
    // Rounding can push the sine just past 1, where asin would give not-a-number. asin spans only
    // -90..90, so the angles (100, 0, 0) read back as the same rotation written (80, 180, 180).
    float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ax = std::asin(sinX);
    float ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    return {wrap360(ax * kRadToDeg), wrap360(ay * kRadToDeg), eulerZ()};
}

float Quat::eulerZ() const {
    return wrap360(std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg);
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    // normalized() returns a length of about 1 or exactly 0, so 0.5 separates the two; no
    // direction gives the identity.
    if (f.length() < 0.5f) {
        return {};
    }
    Vec3 r = cross(up, f).normalized();
    if (r.length() < 0.5f) { // forward parallel to up: pick any right axis
        r = cross(Vec3{1, 0, 0}, f).normalized();
    }
    Vec3 u = cross(f, r);
    // rotation matrix columns r, u, f to quaternion
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times one component, chosen large enough to keep s away from
    // zero. A half turn about y has w = 0 and trace -1, so it takes the m11 branch: s = 4 and q =
    // (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
int clampInt(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.length();
    // Returning the target itself lets repeated steps land on it exactly: 0 to 10 by 3 gives 3, 6,
    // 9, 10.
    if (len <= maxStep || len < 1e-12f) {
        return to;
    }
    return from + d / len * maxStep;
}

Vec3 slerp(Vec3 from, Vec3 to, float t) {
    t = clamp01(t);
    float la = from.length();
    float lb = to.length();
    if (la < 1e-6f || lb < 1e-6f) {
        return lerp(from, to, t); // no direction to turn from
    }
    Vec3 a = from / la;
    Vec3 b = to / lb;
    float cosAngle = std::clamp(dot(a, b), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    // Length is blended apart from direction: (2, 0, 0) to (0, 4, 0) at t = 0.5 has length 3 and
    // points 45 degrees up.
    float len = la + (lb - la) * t;
    if (angle < 1e-5f) {
        return lerp(a, b, t).normalized() * len;
    }
    Vec3 axis = cross(a, b);
    if (axis.length() < 1e-6f) { // opposite directions: turn about any perpendicular axis
        // The test on a.x avoids crossing a with an axis nearly parallel to it, which would leave
        // no usable result.
        axis = cross(a, std::fabs(a.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0});
    }
    Vec3 dir = Quat::axisAngle(axis, angle * t * kRadToDeg).rotate(a);
    return dir.normalized() * len;
}

} // namespace eng
