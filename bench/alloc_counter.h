#pragma once
// Counts every allocation made through operator new. It replaces the global operators, so include
// it in exactly one source file of a program. (Box2D takes its memory with malloc, from pools it
// keeps; those are not counted.)

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<uint64_t> gAllocations{0};
inline uint64_t allocations() {
    return gAllocations.load(std::memory_order_relaxed);
}
} // namespace bench

// The compiler cannot see that these operators belong together.
// NOLINTBEGIN(misc-definitions-in-headers): the program's operators, for the one source that includes this
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

#pragma GCC diagnostic pop
// NOLINTEND(misc-definitions-in-headers)
