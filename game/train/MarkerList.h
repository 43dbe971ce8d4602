#pragma once
// The path the locomotive has travelled, newest pose first, kept in a ring so that recording a pose
// and dropping old ones cost the same however long the level runs.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/assert.h"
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
    // Entry 0 is the newest pose. Past the newest `size()` the ring still holds old poses, so an index
    // out of the path would put a wagon on a place the train left long ago.
    const Marker& operator[](size_t i) const {
        PLINTHAR_ASSERT(i < size_, "pose " + std::to_string(i) + " of a path of " + std::to_string(size_) +
                                       " was read; the path has no such pose");
        return ring_[(head_ + i) & (ring_.size() - 1)];
    }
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
