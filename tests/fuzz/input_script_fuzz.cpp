// Input scripts of any bytes: each is a script or one short message that shows no raw byte, and a
// script's events stay in time order within the longest run and play without a fault.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/headless/input_script.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const app::ParseResult r = app::parseInputScript(text, "script.txt");
    if (!r.error.empty()) {
        fuzz::require(r.events.empty(), "events beside an error");
        fuzz::require(r.error.rfind("script.txt:", 0) == 0, "an error that names no file", r.error);
        // the file name and line, the longest wording and two quoted words of 40 escaped bytes
        fuzz::requireShowable(r.error, 500);
        return 0;
    }
    double last = 0;
    size_t count = 0, offset = 0;
    for (app::InputEvent e; r.events.next(offset, e); ++count) {
        fuzz::require(e.seconds >= last && e.seconds <= app::kLongestRunSeconds, "a time out of order");
        last = e.seconds;
    }
    fuzz::require(count == r.events.size() && last == r.events.lastTime(), "events read back otherwise");
    app::InputPlayer player(r.events);
    for (int frame = 1; frame <= 8 && !player.finished(); ++frame) {
        player.next(frame * (last / 8 + 1e-3));
    }
    return 0;
}
