#pragma once
// Input scripts: one event a line, "<seconds> <event> [args]", with the events
//   down X Y | move X Y | up X Y   (pointer, screen pixels, y upward; it works the interface's
//                                   buttons and switches as a player's finger does)
//   cancel X Y                     (the pointer let go without clicking: the window lost it when
//                                   it went to the background)
//   key NAME                       (a key pressed by its name, e.g. R, M, Escape)
// "#" starts a comment; blank lines are fine; times never go backwards.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/files.h"

namespace app {

// The latest time a script may name, and the longest run the headless face plays: 1000 hours of
// game time, far past any soak.
inline constexpr double kLongestRunSeconds = 1000.0 * 3600.0;
// Far above any script a person or a recorder writes (an hour of dragging is about 10 MiB).
inline constexpr size_t kMaxInputScriptBytes = 64 * eng::kMiB;

struct InputEvent {
    enum class Kind { Down, Move, Up, Cancel, Key } kind = Kind::Move;
    double seconds = 0;
    eng::Vec2 position;
    std::string key;
};

struct ParseResult;
// Reads a script's text; a leading UTF-8 byte-order mark, which some editors write, is skipped.
ParseResult parseInputScript(std::string text, const std::string& fileName);
ParseResult loadInputScript(const std::filesystem::path& file);

// The events of a checked script, kept as the script's own text and read one at a time as they are
// played: a script takes no more memory than its size.
class InputEvents {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    double lastTime() const { return lastTime_; } // 0 without events
    // Reads the first event at or after byte `offset` of the text into `event` and moves `offset`
    // past its line; false when no event is left. Start at 0.
    bool next(size_t& offset, InputEvent& event) const;

private:
    friend ParseResult parseInputScript(std::string text, const std::string& fileName);

    std::string text_;
    size_t count_ = 0;
    double lastTime_ = 0;
};

struct ParseResult {
    InputEvents events;
    std::string error; // "FILE:LINE: what is wrong"; empty when the script is fine (with an error, no events)
};

// Turns a script into input frames: events apply in the first frame whose time has reached them,
// several in one frame in file order.
class InputPlayer {
public:
    explicit InputPlayer(InputEvents events);
    // The input of the frame that starts at `seconds` since the run began.
    eng::InputFrame next(double seconds);
    double lastEventTime() const { return events_.lastTime(); }
    bool finished() const { return !pending_; }

private:
    void readAhead() { pending_ = events_.next(offset_, event_); }

    InputEvents events_;
    size_t offset_ = 0; // where in the script the event after `event_` is looked for
    InputEvent event_;  // the next event to apply, when `pending_`
    bool pending_ = false;
    bool held_ = false;
    eng::Vec2 position_;
};

} // namespace app
