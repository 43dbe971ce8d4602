#pragma once
// The path the locomotive has travelled, newest pose first, kept in a ring so that recording a pose
// and dropping old ones cost the same however long the level runs.

#include <cstddef>
#include <vector>

#include "platform/math.h"

namespace Plinthar {

struct Marker {
    eng::Vec3 position;
    eng::Quat rotation;
    Marker() = default;
    Marker(eng::Vec3 pos, eng::Quat rot) : position(pos), rotation(rot) {}
};

class MarkerList {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Entry 0 is the newest pose.
    const Marker& operator[](size_t i) const { return ring_[(head_ + i) & (ring_.size() - 1)]; }
    void pushFront(const Marker& m);
    // Drops the `n` newest poses (all of them if there are fewer).
    void dropNewest(size_t n);
    // Keeps at most `n` poses, dropping the oldest.
    void keepNewest(size_t n) {
        if (size_ > n) {
            size_ = n;
        }
    }
    void clear() { size_ = 0; }
    size_t capacity() const { return ring_.size(); }

private:
    std::vector<Marker> ring_; // power-of-two length
    size_t head_ = 0;          // index of entry 0
    size_t size_ = 0;
};

} // namespace Plinthar
