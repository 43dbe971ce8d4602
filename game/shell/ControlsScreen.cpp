#include "game/shell/ControlsScreen.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "game/shell/UIManager.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace {

using Plinthar::KeyBindings;

constexpr const char* kIdle = "Tap an action to choose its key";

std::string padName(std::string_view button) {
    if (button.empty()) {
        return "-";
    }
    if (button == "PadStart") {
        return "Start";
    }
    if (button == "PadBack") {
        return "Back";
    }
    std::string dir(button.substr(3)); // "PadUp" -> "Up"
    std::transform(dir.begin(), dir.end(), dir.begin(), [](unsigned char c) { return std::tolower(c); });
    return "D-pad " + dir;
}

// The keys the player presses for the action, the fixed one first.
std::string keysText(const KeyBindings& b, KeyBindings::Action a) {
    std::string text = KeyBindings::Info(a).fixedKey;
    if (std::string_view k = b.PlayerKey(a); !k.empty()) {
        text += " / ";
        text += k;
    }
    return text;
}

// The action whose fixed key this is, or none for the window's own keys.
const KeyBindings::ActionInfo* fixedOwner(std::string_view key) {
    for (const KeyBindings::ActionInfo& a : KeyBindings::Actions()) {
        if (key == a.fixedKey) {
            return &a;
        }
    }
    return nullptr;
}

bool isPadButton(std::string_view key) {
    return key.substr(0, 3) == "Pad" && key.size() > 3 && key != "PageUp" && key != "PageDown";
}

} // namespace

void ControlsScreen::onEnable() {
    bindings_ = KeyBindings::Read(engine().prefs());
    choosing_.reset();
    if (eng::Text* s = status.get()) {
        s->text = kIdle;
    }
    show();
}

void ControlsScreen::onDisable() {
    if (choosing_) {
        choosing_.reset();
        engine().input().HoldActions(false);
    }
}

void ControlsScreen::update() {
    if (!choosing_) {
        return;
    }
    for (const std::string& key : engine().input().frame().keysPressed) {
        if (take(key)) {
            return;
        }
    }
}

void ControlsScreen::Choose(size_t action) {
    if (action >= KeyBindings::kActions) {
        return;
    }
    choosing_ = action;
    engine().input().HoldActions(true); // the key to come binds, it does nothing else
    if (eng::Text* s = status.get()) {
        s->text = std::string("New key for ") + KeyBindings::Actions()[action].title + "? Escape keeps it";
    }
    show();
}

bool ControlsScreen::take(const std::string& key) {
    const KeyBindings::ActionInfo& info = KeyBindings::Actions()[*choosing_];
    if (key == "Escape") {
        stopChoosing("The keys stay as they were");
        return true;
    }
    const KeyBindings before = bindings_;
    switch (bindings_.Bind(info.action, key)) {
    case KeyBindings::Choice::Fixed: {
        const KeyBindings::ActionInfo* owner = fixedOwner(key);
        if (eng::Text* s = status.get()) {
            s->text =
                key + " stays with " + (owner != nullptr ? owner->title : "the window") + "; try another";
        }
        return false;
    }
    case KeyBindings::Choice::NotAKey:
        if (eng::Text* s = status.get()) {
            s->text = isPadButton(key) ? "Controller buttons stay as they are" : "That key cannot be chosen";
        }
        return false;
    case KeyBindings::Choice::Bound:
        break;
    }
    bindings_.Store(engine().prefs());
    bindings_.Apply(engine().input());
    std::string message = std::string(info.title) + ": " + keysText(bindings_, info.action);
    for (const KeyBindings::ActionInfo& other : KeyBindings::Actions()) {
        if (other.action != info.action &&
            before.PlayerKey(other.action) != bindings_.PlayerKey(other.action)) {
            message = std::string(other.title) + " now has " + keysText(bindings_, other.action);
        }
    }
    stopChoosing(message);
    return true;
}

void ControlsScreen::stopChoosing(const std::string& message) {
    choosing_.reset();
    engine().input().HoldActions(false);
    if (eng::Text* s = status.get()) {
        s->text = message;
    }
    show();
}

void ControlsScreen::ResetToDefaults() {
    bindings_ = KeyBindings::Defaults();
    bindings_.Store(engine().prefs());
    bindings_.Apply(engine().input());
    stopChoosing("Every action has its first keys again");
}

void ControlsScreen::Back() {
    if (choosing_) {
        stopChoosing("The keys stay as they were");
        return;
    }
    Close();
}

void ControlsScreen::Close() {
    if (choosing_) {
        stopChoosing(kIdle);
    }
    if (UIManager* ui = UIManager::Instance.get()) {
        ui->HideControlsScreen();
    }
}

void ControlsScreen::show() {
    for (size_t i = 0; i < rows.size() && i < KeyBindings::kActions; ++i) {
        const KeyBindings::ActionInfo& info = KeyBindings::Actions()[i];
        if (eng::Text* t = rows[i].keys.get()) {
            t->text = keysText(bindings_, info.action);
        }
        if (eng::Text* t = rows[i].pad.get()) {
            t->text = padName(info.pad);
        }
        if (eng::Image* bg = rows[i].background.get()) {
            bg->color = choosing_ == i ? choosingColor : rowColor;
        }
    }
}
