#pragma once
// Interned names: every distinct name gets a small number the first time it is seen, so keys that are
// compared and looked up every frame (look keys, animation keys) compare as numbers. Number 0 is the
// empty name. Safe to use before main() and from any thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace eng::names {

// The number of `name`, given to it now if it has none yet; 0 for "".
uint32_t intern(std::string_view name);
// The name a number was given; "" for 0.
const std::string& of(uint32_t id);

} // namespace eng::names
