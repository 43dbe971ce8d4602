#include "game/shell/ControlsScreen.h"

#include <array>
#include <string_view>

#include "game/shell/UIManager.h"
#include "platform/engine.h"
#include "platform/lang.h"
#include "platform/ui.h"

namespace {

using Plinthar::KeyBindings;

constexpr const char* kIdle = eng::N_("Tap an action to choose its key");

// How the screen names a controller's button: the D-pad's by their direction, the others by the word
// printed on most controllers. Key names stay as they are; these are words, so they are translated.
const char* padName(std::string_view button) {
    struct Name {
        std::string_view button;
        const char* name;
    };
    static constexpr std::array<Name, 6> kNames{{
        {"PadUp", eng::N_("D-pad up")},
        {"PadDown", eng::N_("D-pad down")},
        {"PadLeft", eng::N_("D-pad left")},
        {"PadRight", eng::N_("D-pad right")},
        {"PadStart", eng::N_("Start")},
        {"PadBack", eng::N_("Back")},
    }};
    for (const Name& n : kNames) {
        if (n.button == button) {
            return n.name;
        }
    }
    return "-";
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
    say(eng::tr(kIdle));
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
    // TRANSLATORS: {0} is an action's name, {1} the name of the key Escape as it is printed on it
    say(eng::tr("New key for {0}? {1} keeps it").term(KeyBindings::Actions()[action].title).words("Escape"));
    show();
}

bool ControlsScreen::take(const std::string& key) {
    const KeyBindings::ActionInfo& info = KeyBindings::Actions()[*choosing_];
    if (key == "Escape") {
        stopChoosing(eng::tr("The keys stay as they were"));
        return true;
    }
    const KeyBindings before = bindings_;
    switch (bindings_.Bind(info.action, key)) {
    case KeyBindings::Choice::Fixed: {
        if (const KeyBindings::ActionInfo* owner = fixedOwner(key)) {
            // TRANSLATORS: {0} is the name of a key as it is printed on it, {1} an action's name
            say(eng::tr("{0} stays with {1}; try another").words(key).term(owner->title));
        } else {
            // TRANSLATORS: {0} is the name of a key the window keeps for itself (F11, Pause)
            say(eng::tr("{0} stays with the window; try another").words(key));
        }
        return false;
    }
    case KeyBindings::Choice::NotAKey:
        say(isPadButton(key) ? eng::tr("Controller buttons stay as they are")
                             : eng::tr("That key cannot be chosen"));
        return false;
    case KeyBindings::Choice::Bound:
        break;
    }
    bindings_.Store(engine().prefs());
    bindings_.Apply(engine().input());
    // TRANSLATORS: {0} is an action's name, {1} its keys ("Up / W")
    eng::Message message = eng::tr("{0}: {1}").term(info.title).words(keysText(bindings_, info.action));
    for (const KeyBindings::ActionInfo& other : KeyBindings::Actions()) {
        if (other.action != info.action &&
            before.PlayerKey(other.action) != bindings_.PlayerKey(other.action)) {
            // TRANSLATORS: {0} is an action's name, {1} its keys ("Up / W")
            message = eng::tr("{0} now has {1}").term(other.title).words(keysText(bindings_, other.action));
        }
    }
    stopChoosing(message);
    return true;
}

void ControlsScreen::stopChoosing(const eng::Message& message) {
    choosing_.reset();
    engine().input().HoldActions(false);
    say(message);
    show();
}

void ControlsScreen::say(const eng::Message& message) {
    if (eng::Text* s = status.get()) {
        s->show(message);
    }
}

void ControlsScreen::ResetToDefaults() {
    bindings_ = KeyBindings::Defaults();
    bindings_.Store(engine().prefs());
    bindings_.Apply(engine().input());
    stopChoosing(eng::tr("Every action has its first keys again"));
}

void ControlsScreen::Back() {
    if (choosing_) {
        stopChoosing(eng::tr("The keys stay as they were"));
        return;
    }
    Close();
}

void ControlsScreen::Close() {
    if (choosing_) {
        stopChoosing(eng::tr(kIdle));
    }
    if (UIManager* ui = UIManager::Instance.get()) {
        ui->HideControlsScreen();
    }
}

void ControlsScreen::show() {
    for (size_t i = 0; i < rows.size() && i < KeyBindings::kActions; ++i) {
        const KeyBindings::ActionInfo& info = KeyBindings::Actions()[i];
        if (eng::Text* t = rows[i].keys.get()) {
            t->show(eng::asIs(keysText(bindings_, info.action))); // key names read the same everywhere
        }
        if (eng::Text* t = rows[i].pad.get()) {
            t->text = padName(info.pad);
        }
        if (eng::Image* bg = rows[i].background.get()) {
            bg->color = choosing_ == i ? choosingColor : rowColor;
        }
    }
}
