/*
 * Prints the failure, flushes it and aborts, so control does not return to the failed check.
 */
#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

namespace eng::detail {

void assertionFailed(const char* condition, std::string_view message, const char* file, int line) {
    // The explicit length is needed because a string_view may lack a terminating zero.
    std::fprintf(stderr, "plinthar-rails: assertion failed at %s:%d: %.*s (%s)\n", file, line,
                 static_cast<int>(message.size()), message.data(), condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace eng::detail
