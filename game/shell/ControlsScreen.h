#pragma once
// The Controls screen: every action with its keys and its controller button. A tap on an action's
// row waits for a key; the key pressed becomes the player's key for the action, beside its fixed one
// (a key another action had goes over, and that action takes this one's old key). Escape stops the
// waiting and keeps the keys as they were; a fixed key is refused and the screen waits on. While it
// waits, a key does nothing else. "Reset to defaults" gives every action its first key again. Every
// change is stored and in force at once.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/KeyBindings.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace eng {
class Image;
class Text;
struct Message;
} // namespace eng

class ControlsScreen : public eng::ComponentOf<ControlsScreen> {
public:
    struct Row {
        eng::Ref<eng::Image> background; // lit while the row waits for its key
        eng::Ref<eng::Text> keys;        // "Up / W"
        eng::Ref<eng::Text> pad;         // "D-pad up"
    };
    std::vector<Row> rows; // one a action, in the order of KeyBindings::Actions()
    eng::Ref<eng::Text> status;
    eng::Color rowColor{0.16f, 0.18f, 0.24f, 1};
    eng::Color choosingColor{0.22f, 0.40f, 0.68f, 1}; // white text reads on it

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // A tap on an action's row: the next key pressed is the action's.
    void Choose(size_t action);
    void ResetToDefaults();
    // Escape, or the screen's way back: stops a choice under way, or else closes the screen.
    void Back();
    // The CLOSE button: closes the screen, a choice under way with it.
    void Close();
    bool Choosing() const { return choosing_.has_value(); }

    void visitRefs(eng::RefVisitor& v) override {
        for (Row& r : rows) {
            v(r.background);
            v(r.keys);
            v(r.pad);
        }
        v(status);
    }

private:
    // What the key does while a choice is under way: true once the choice is over.
    bool take(const std::string& key);
    void stopChoosing(const eng::Message& message);
    void say(const eng::Message& message); // on the status line
    void show();

    Plinthar::KeyBindings bindings_;
    std::optional<size_t> choosing_;
};
