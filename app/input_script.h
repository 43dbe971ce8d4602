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

struct ParseResult {
    std::vector<InputEvent> events;
    std::string error; // "FILE:LINE: what is wrong"; empty when the script is fine
};

ParseResult parseInputScript(const std::string& text, const std::string& fileName);
ParseResult loadInputScript(const std::filesystem::path& file);

// Turns a script into input frames: events apply in the first frame whose time has reached them,
// several in one frame in file order.
class InputPlayer {
public:
    explicit InputPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}
    // The input of the frame that starts at `seconds` since the run began.
    eng::InputFrame next(double seconds);
    double lastEventTime() const { return events_.empty() ? 0 : events_.back().seconds; }
    bool finished() const { return cursor_ >= events_.size(); }

private:
    std::vector<InputEvent> events_;
    size_t cursor_ = 0;
    bool held_ = false;
    eng::Vec2 position_;
};

} // namespace app
