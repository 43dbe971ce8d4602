/*
 * Turns script text into a list of timed events, then deals those events out as one input frame
 * per call. Parsing goes line by line and stops at the first bad line, so a caller gets either the
 * whole script or an error with no events. The player walks the list once with a cursor that only
 * moves forward, which works because the parser refuses times that go backwards. Whether the
 * pointer is held and where it is carry over from call to call, so calls to the player need rising
 * times.
 */
#include "app/input_script.h"

#include <sstream>

#include "platform/numbers.h"
#include "platform/quoted.h"

namespace app {

namespace {
// Splits at any run of whitespace, so tabs, indentation and the carriage return of a Windows line
// ending never reach a word.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}
} // namespace

ParseResult parseInputScript(const std::string& text, const std::string& fileName) {
    ParseResult r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    double last = 0;
    // Drops the events read so far, so a result with an error never carries half a script. The
    // line number counts blank and comment lines too, to match what an editor shows.
    auto fail = [&](const std::string& what) {
        r.events.clear();
        r.error = fileName + ":" + std::to_string(lineNo) + ": " + what;
        return r;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.resize(hash);
        }
        auto w = words(line);
        if (w.empty()) {
            continue;
        }
        auto t = eng::parseDouble(w[0]);
        if (!t || *t < 0 || *t > kLongestRunSeconds) {
            return fail("expected a time in seconds from 0 to 3600000 (1000 hours) first, found " +
                        eng::quoted(w[0]));
        }
        // Equal times pass: a press and a key at 1.5 both stay, in file order.
        if (*t < last) {
            return fail("time " + eng::quoted(w[0]) + " is earlier than the line before");
        }
        last = *t;
        if (w.size() < 2) {
            return fail("missing event after the time (down, move, up, cancel or key)");
        }
        InputEvent e;
        e.seconds = *t;
        const std::string& name = w[1];
        if (name == "down" || name == "move" || name == "up" || name == "cancel") {
            if (w.size() != 4) {
                return fail(eng::quoted(name) + " takes two numbers, X and Y");
            }
            auto x = eng::parseFloat(w[2]);
            auto y = eng::parseFloat(w[3]);
            if (!x || !y) {
                return fail(eng::quoted(name) + " needs numbers for X and Y, found " + eng::quoted(w[2]) +
                            " and " + eng::quoted(w[3]));
            }
            e.kind = name == "down"   ? InputEvent::Kind::Down
                     : name == "move" ? InputEvent::Kind::Move
                     : name == "up"   ? InputEvent::Kind::Up
                                      : InputEvent::Kind::Cancel;
            e.position = {*x, *y};
        } else if (name == "key") {
            if (w.size() != 3) {
                return fail("'key' takes one key name");
            }
            e.kind = InputEvent::Kind::Key;
            e.key = w[2];
        } else {
            return fail("unknown event " + eng::quoted(name) + " (expected down, move, up, cancel or key)");
        }
        r.events.push_back(e);
    }
    return r;
}

// A file that cannot be read, or is refused under the size limit, gives an error without a line
// number, as no line was parsed.
ParseResult loadInputScript(const std::filesystem::path& file) {
    eng::FileText script = eng::readFile(file, kMaxInputScriptBytes);
    if (!script.read()) {
        ParseResult r;
        r.error = file.string() + ": cannot read the input script: " + script.problem;
        return r;
    }
    return parseInputScript(script.text, file.string());
}

eng::InputFrame InputPlayer::next(double seconds) {
    eng::InputFrame f;
    bool pressed = false;
    // The small slack absorbs rounding in the sum of frame times: an event at 0.5 still applies
    // when the frame's time comes out as 0.4999999995. A late call catches up on every event now
    // due.
    while (cursor_ < events_.size() && events_[cursor_].seconds <= seconds + 1e-9) {
        const InputEvent& e = events_[cursor_++];
        switch (e.kind) {
        case InputEvent::Kind::Down:
            position_ = e.position;
            held_ = true;
            // Remembers a press that is released in the same frame: held_ is false again by the
            // end, yet the frame reports down, up and held together. Positions do not add up this
            // way; just the last one in the frame is reported.
            pressed = true;
            f.pointer.down = true;
            break;
        case InputEvent::Kind::Move:
            position_ = e.position;
            break;
        case InputEvent::Kind::Up:
        case InputEvent::Kind::Cancel:
            position_ = e.position;
            held_ = false;
            f.pointer.up = true;
            f.pointer.cancelled = e.kind == InputEvent::Kind::Cancel;
            break;
        case InputEvent::Kind::Key:
            f.keysPressed.push_back(e.key);
            break;
        }
    }
    f.pointer.held = held_ || pressed; // the frame of the press counts as held
    f.pointer.position = position_;
    return f;
}

} // namespace app
