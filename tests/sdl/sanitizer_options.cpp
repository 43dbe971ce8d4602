// Leak checking is off for the window tests in a sanitizer build: SDL unloads the system libraries
// it loaded (drivers, codecs) before the check runs, and what they keep then reads as ours. Address
// and undefined-behaviour checks stay on. Without the sanitizers this hook is never called.
extern "C" const char*
__asan_default_options() { // NOLINT(bugprone-reserved-identifier): the sanitizer's hook
    return "detect_leaks=0";
}
