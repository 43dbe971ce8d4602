#include "app/window/input_queue.h"

#include <utility>

namespace app {

void InputQueue::press(eng::Vec2 at) {
    queue_.push_back({Event::Kind::Down, at});
    queuedHeld_ = true;
}

void InputQueue::move(eng::Vec2 to) {
    queue_.push_back({Event::Kind::Move, to});
}

void InputQueue::release(eng::Vec2 at) {
    queue_.push_back({Event::Kind::Up, at});
    queuedHeld_ = false;
}

void InputQueue::key(std::string name) {
    keys_.push_back(std::move(name));
}

void InputQueue::cancel() {
    queue_.clear();
    if (held_) {
        queue_.push_back({Event::Kind::Cancel, position_});
    }
    queuedHeld_ = false;
}

eng::InputFrame InputQueue::next() {
    eng::InputFrame f;
    // keys never wait: the game reads them in the frame after they were pressed
    f.keysPressed.swap(keys_);
    keys_.clear();
    bool pressed = false;
    bool moved = false;
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        if (e.kind == Event::Kind::Down) {
            if (pressed || moved || f.pointer.up) {
                break; // a second press in one frame waits for the next
            }
            position_ = e.position;
            held_ = true;
            pressed = true;
            f.pointer.down = true;
        } else if (e.kind == Event::Kind::Move) {
            if (pressed) {
                break; // the game reads the place of the press first
            }
            position_ = e.position;
            moved = true;
        } else {
            if (pressed || moved) {
                break; // the game sees the pointer held where it went before it sees it let go
            }
            position_ = e.position;
            held_ = false;
            f.pointer.up = true;
            f.pointer.cancelled = e.kind == Event::Kind::Cancel;
            queue_.pop_front();
            break;
        }
        queue_.pop_front();
    }
    f.pointer.held = held_ || pressed;
    f.pointer.position = position_;
    return f;
}

} // namespace app
