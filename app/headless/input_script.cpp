/*
 * Turns the text of an input script into pointer and key events, and those into one InputFrame per
 * frame. The text is read twice: parseInputScript() checks it all and stops at the first bad line,
 * then InputEvents::next() reads the kept text again, one event at a time, as InputPlayer asks for
 * them. That second pass ignores errors and relies on the first having found none.
 */
#include "app/headless/input_script.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/numbers.h"
#include "platform/quoted.h"

namespace app {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The line that starts at `offset`, without its end of line; `offset` moves to the next one. The
// text holds lines while `offset` is below its size.
std::string_view takeLine(std::string_view text, size_t& offset) {
    // Without a further '\n' the line runs to the end of the text, and `offset` lands one past the
    // size, which ends the caller's loop. A text that ends in '\n' gives no extra empty line.
    const size_t end = std::min(text.find('\n', offset), text.size());
    const std::string_view line = text.substr(offset, end - offset);
    offset = end + 1;
    return line;
}

// The words of a line, split at white space: the first four (no event takes more) and how many.
struct Words {
    std::string_view at[4];
    size_t count = 0;
};

Words wordsOf(std::string_view line) {
    // '\r' counts as white space, so lines ending in "\r\n" read the same.
    constexpr std::string_view space = " \t\n\v\f\r";
    Words w;
    for (size_t from = line.find_first_not_of(space); from != std::string_view::npos;
         from = line.find_first_not_of(space, from)) {
        const size_t to = std::min(line.find_first_of(space, from), line.size());
        if (w.count < std::size(w.at)) {
            w.at[w.count] = line.substr(from, to - from);
        }
        // Counted past the four that are stored, so that "1 down 2 3 4" has five words and is
        // refused instead of losing its last one.
        ++w.count;
        from = to;
    }
    return w;
}

// Reads one line, whose time may not be earlier than `earliest`: empty with `event` set to its event
// or to nothing (a blank line, a comment), else what is wrong with it.
std::string readLine(std::string_view line, double earliest, std::optional<InputEvent>& event) {
    event.reset();
    // A '#' starts a comment wherever it stands, even inside a word.
    line = line.substr(0, line.find('#'));
    const Words w = wordsOf(line);
    if (w.count == 0) {
        return {};
    }
    auto t = eng::parseDouble(w.at[0]);
    if (!t || *t < 0 || *t > kLongestRunSeconds) {
        return "expected a time in seconds from 0 to 3600000 (1000 hours) first, found " +
               eng::quoted(w.at[0]);
    }
    // Equal times are allowed; such events keep the order of their lines.
    if (*t < earliest) {
        return "time " + eng::quoted(w.at[0]) + " is earlier than the line before";
    }
    if (w.count < 2) {
        return "missing event after the time (down, move, up, cancel or key)";
    }
    InputEvent e;
    e.seconds = *t;
    const std::string_view name = w.at[1];
    if (name == "down" || name == "move" || name == "up" || name == "cancel") {
        if (w.count != 4) {
            return eng::quoted(name) + " takes two numbers, X and Y";
        }
        auto x = eng::parseFloat(w.at[2]);
        auto y = eng::parseFloat(w.at[3]);
        if (!x || !y) {
            return eng::quoted(name) + " needs numbers for X and Y, found " + eng::quoted(w.at[2]) + " and " +
                   eng::quoted(w.at[3]);
        }
        e.kind = name == "down"   ? InputEvent::Kind::Down
                 : name == "move" ? InputEvent::Kind::Move
                 : name == "up"   ? InputEvent::Kind::Up
                                  : InputEvent::Kind::Cancel;
        e.position = {*x, *y};
    } else if (name == "key") {
        if (w.count != 3) {
            return "'key' takes one key name";
        }
        e.kind = InputEvent::Kind::Key;
        e.key = w.at[2];
    } else {
        return "unknown event " + eng::quoted(name) + " (expected down, move, up, cancel or key)";
    }
    event = std::move(e);
    return {};
}

} // namespace

// The position belongs to the caller, so the events stay unchanged and can be read again from
// offset 0. At the end of the text `event` is left as it was.
bool InputEvents::next(size_t& offset, InputEvent& event) const {
    std::optional<InputEvent> read;
    while (offset < text_.size()) {
        // the whole text was read once already: every line holds an event or nothing
        readLine(takeLine(text_, offset), 0, read);
        if (read) {
            event = std::move(*read);
            return true;
        }
    }
    return false;
}

ParseResult parseInputScript(std::string text, const std::string& fileName) {
    // Left in place, the mark would stick to the first word, which would then not read as a time.
    if (text.starts_with(kByteOrderMark)) {
        text.erase(0, kByteOrderMark.size());
    }
    ParseResult r;
    InputEvents& events = r.events;
    std::optional<InputEvent> event;
    int lineNo = 0;
    for (size_t offset = 0; offset < text.size();) {
        ++lineNo;
        // Blank and comment lines count for `lineNo` but leave `lastTime_` alone, so a time is
        // compared with that of the last event.
        if (std::string what = readLine(takeLine(text, offset), events.lastTime_, event); !what.empty()) {
            r.error = fileName;
            r.error += ":" + std::to_string(lineNo) + ": ";
            r.error += what;
            // A failed result carries no events, not even those from the good lines before the
            // error.
            events = {};
            return r;
        }
        if (event) {
            ++events.count_;
            events.lastTime_ = event->seconds;
        }
    }
    // Moved after the loop, because takeLine() hands out views into `text`.
    events.text_ = std::move(text);
    return r;
}

ParseResult loadInputScript(const std::filesystem::path& file) {
    eng::FileText script = eng::readFile(file, kMaxInputScriptBytes);
    if (!script.read()) {
        ParseResult r;
        r.error = file.string() + ": cannot read the input script: " + script.problem;
        return r;
    }
    return parseInputScript(std::move(script.text), file.string());
}

InputPlayer::InputPlayer(InputEvents events) : events_(std::move(events)) {
    readAhead();
}

// Takes all events due by `seconds`, so the times passed in should rise from call to call. The
// 1e-9 absorbs rounding in times built from 1/60 s: an event at 0.5 belongs to frame 30. Several
// moves in one frame leave the last position.
eng::InputFrame InputPlayer::next(double seconds) {
    eng::InputFrame f;
    bool pressed = false;
    for (; pending_ && event_.seconds <= seconds + 1e-9; readAhead()) {
        const InputEvent& e = event_;
        switch (e.kind) {
        case InputEvent::Kind::Down:
            position_ = e.position;
            held_ = true;
            // Remembers a press that an "up" in the same frame ends: `held_` is false by then, yet
            // the frame still reports down, held and up together, and the tap is not lost.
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
            // With several releases in one frame, the last one decides whether it counts as
            // cancelled.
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
