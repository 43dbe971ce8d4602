/*
 * Keeps one key code per action and joins it with the fixed keys and controller buttons of one
 * constant table to make the bindings the engine's input uses. Read repairs what the store holds
 * and Bind changes the codes in memory only, so a change needs Store to be kept and Apply to take
 * effect. After Read no two actions hold the same nonzero code, and Bind preserves that by
 * swapping.
 */
#include "game/shell/KeyBindings.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/keys.h"
#include "platform/lang.h"
#include "platform/prefs.h"

namespace Plinthar {

namespace {

using A = KeyBindings::Action;

// Rows stand in the order of the Action enum: Info and the keys array are indexed by the enum's
// value, so a row out of place would give one action another's keys.
const std::array<KeyBindings::ActionInfo, KeyBindings::kActions> kActionTable{{
    {A::SteerUp, "SteerUp", eng::N_("STEER UP"), "BindSteerUp", "Up", "PadUp", "W"},
    {A::SteerDown, "SteerDown", eng::N_("STEER DOWN"), "BindSteerDown", "Down", "PadDown", "S"},
    {A::SteerLeft, "SteerLeft", eng::N_("STEER LEFT"), "BindSteerLeft", "Left", "PadLeft", "A"},
    {A::SteerRight, "SteerRight", eng::N_("STEER RIGHT"), "BindSteerRight", "Right", "PadRight", "D"},
    {A::Pause, "Pause", eng::N_("PAUSE"), "BindPause", "P", "PadStart", ""},
    {A::Settings, "Settings", eng::N_("SETTINGS"), "BindSettings", "Escape", "PadBack", ""},
    {A::Sound, "Sound", eng::N_("SOUND"), "BindSound", "M", "", ""},
}};

// Besides the actions' fixed keys, the keys the window keeps for itself.
constexpr std::array<std::string_view, 2> kWindowKeys{"F11", "Pause"};

} // namespace

const std::array<KeyBindings::ActionInfo, KeyBindings::kActions>& KeyBindings::Actions() {
    return kActionTable;
}

bool KeyBindings::IsFixed(std::string_view keyName) {
    return std::any_of(kActionTable.begin(), kActionTable.end(),
                       [&](const ActionInfo& a) { return keyName == a.fixedKey; }) ||
           std::find(kWindowKeys.begin(), kWindowKeys.end(), keyName) != kWindowKeys.end();
}

KeyBindings KeyBindings::Defaults() {
    KeyBindings b;
    for (size_t i = 0; i < kActions; ++i) {
        b.keys[i] = eng::keys::codeOf(kActionTable[i].defaultKey);
    }
    return b;
}

KeyBindings KeyBindings::Read(const eng::Prefs& prefs) {
    const KeyBindings defaults = Defaults();
    KeyBindings b;
    b.keys.fill(0);
    // Zero never counts as taken, since several actions may have no key. The array starts as zeros
    // so that only actions already read are compared.
    auto taken = [&](int32_t code) {
        return code != 0 && std::find(b.keys.begin(), b.keys.end(), code) != b.keys.end();
    };
    for (size_t i = 0; i < kActions; ++i) {
        int32_t code = prefs.GetInt(kActionTable[i].prefKey, defaults.keys[i]);
        const std::string_view name = eng::keys::nameOf(code);
        if (code != 0 && (name.empty() || IsFixed(name) || taken(code))) {
            code = defaults.keys[i];
        }
        // The default can be taken too. With D stored for SteerUp and nothing for SteerRight,
        // SteerRight reads its default D, finds it held, falls back to D again and ends with 0.
        b.keys[i] = taken(code) ? 0 : code;
    }
    return b;
}

void KeyBindings::Store(eng::Prefs& prefs) const {
    for (size_t i = 0; i < kActions; ++i) {
        // A 0 is written as well, because a missing entry would read back as the default.
        prefs.SetInt(kActionTable[i].prefKey, keys[i]);
    }
}

KeyBindings::Choice KeyBindings::Bind(Action a, std::string_view keyName) {
    const int32_t code = eng::keys::codeOf(keyName);
    if (code == 0) {
        return Choice::NotAKey;
    }
    if (IsFixed(keyName)) {
        return Choice::Fixed;
    }
    const size_t i = static_cast<size_t>(a);
    auto other = std::find(keys.begin(), keys.end(), code);
    // With W on SteerUp and S on SteerDown, binding S to SteerUp puts W on SteerDown. The old key
    // must be handed over before keys[i] is overwritten; choosing the action's own key changes
    // nothing.
    if (other != keys.end()) {
        *other = keys[i];
    }
    keys[i] = code;
    return Choice::Bound;
}

std::string_view KeyBindings::PlayerKey(Action a) const {
    return eng::keys::nameOf(keys[static_cast<size_t>(a)]);
}

std::vector<std::string> KeyBindings::KeysOf(Action a) const {
    const ActionInfo& info = Info(a);
    std::vector<std::string> out{info.fixedKey};
    if (std::string_view k = PlayerKey(a); !k.empty()) {
        out.emplace_back(k);
    }
    if (info.pad[0] != '\0') {
        out.emplace_back(info.pad);
    }
    return out;
}

void KeyBindings::Apply(eng::Input& input) const {
    std::vector<eng::KeyBinding> bindings;
    bindings.reserve(kActionTable.size());
    for (const ActionInfo& a : kActionTable) {
        bindings.push_back({a.name, KeysOf(a.action)});
    }
    input.SetBindings(std::move(bindings));
}

} // namespace Plinthar
