/*
 * Keeps painters in a vector indexed by key id, so a lookup needs no search.
 */
#include "platform/sdl/looks.h"

#include <utility>

namespace eng::sdl {

void LookRegistry::add(const LookKey& key, Painter painter) {
    if (key.empty()) {
        return;
    }
    if (painters_.size() <= key.id()) {
        painters_.resize(key.id() + 1);
    }
    painters_[key.id()] = std::move(painter);
}

const Painter* LookRegistry::find(const LookKey& key) const {
    // Ids skipped when the vector grew hold an empty paint function and count as unregistered.
    if (key.empty() || key.id() >= painters_.size() || !painters_[key.id()].paint) {
        return nullptr;
    }
    // Good only until the next add, which may move the painters.
    return &painters_[key.id()];
}

} // namespace eng::sdl
