#pragma once
// The window face's input queue.

#include <deque>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace app {

// The window's pointer and keys, queued as they come and handed to the game one frame at a time,
// so that the game sees every press at the place it happened and every drag before its release:
// a press ends its frame's pointer events, and a release waits for the next frame when the pointer
// moved (or was pressed) in this one. Keys go to the next frame whatever the pointer does.
class InputQueue {
public:
    void press(eng::Vec2 at);
    void move(eng::Vec2 to);
    void release(eng::Vec2 at);
    void key(std::string name);
    // The pointer was lost (the window went to the background): what the game has not seen of it
    // is dropped, and a press it has seen ends with a release where the pointer last was, one that
    // clicks nothing.
    void cancel();
    eng::InputFrame next();
    // Whether the pointer is down once everything queued has been handed over.
    bool held() const { return queuedHeld_; }
    bool empty() const { return queue_.empty() && keys_.empty(); }

private:
    struct Event {
        enum class Kind { Down, Move, Up, Cancel } kind;
        eng::Vec2 position;
    };
    std::deque<Event> queue_;
    std::vector<std::string> keys_;
    bool held_ = false;
    bool queuedHeld_ = false;
    eng::Vec2 position_;
};

} // namespace app
