#pragma once
// The engine's assertion: a check of what the code itself must get right (an empty reference
// dereferenced, a reference of one engine used while another runs, a template copy that still points
// into its template). It stays on in every build the project makes (tests, sanitizers, the played
// game); configuring with -DPLINTHAR_ASSERTS=OFF turns it off.
//
// Misuse that a scene or a player can cause is never asserted: it is a log line that says what to do
// instead, and the game goes on.

#include <string_view>

#if PLINTHAR_ASSERTS
// `message` is only evaluated when the check fails, so it may build a text.
#define PLINTHAR_ASSERT(condition, message)                                                                  \
    ((condition) ? static_cast<void>(0)                                                                      \
                 : ::eng::detail::assertionFailed(#condition, (message), __FILE__, __LINE__))
#else
#define PLINTHAR_ASSERT(condition, message) static_cast<void>(0)
#endif

namespace eng::detail {
// Writes one line naming the place and what went wrong to standard error, then aborts.
[[noreturn]] void assertionFailed(const char* condition, std::string_view message, const char* file,
                                  int line);
} // namespace eng::detail
