/*
 * Adds and drops poses at the newest end by moving head_; older poses stay in their slots unless
 * the ring grows.
 */
#include "game/train/MarkerList.h"

namespace Plinthar {

void MarkerList::pushFront(const Marker& m) {
    if (size_ == ring_.size()) {
        // grow by doubling, copying the poses newest first from index 0
        std::vector<Marker> bigger(ring_.empty() ? 64 : ring_.size() * 2);
        for (size_t i = 0; i < size_; ++i) {
            bigger[i] = (*this)[i];
        }
        ring_.swap(bigger);
        head_ = 0;
    }
    // The mask wraps correctly because the length is a power of two: with 64 slots, head 0 steps
    // back to 63.
    head_ = (head_ + ring_.size() - 1) & (ring_.size() - 1);
    ring_[head_] = m;
    ++size_;
}

void MarkerList::dropNewest(size_t n) {
    if (n >= size_) {
        size_ = 0;
        return;
    }
    head_ = (head_ + n) & (ring_.size() - 1);
    size_ -= n;
}

} // namespace Plinthar
