#pragma once
// The keys of the game's actions. Every action keeps its fixed key (the arrows, P, Escape, M) and,
// where it has one, its controller button; beside them each has one key of the player's choosing,
// stored under its own preference key as an SDL key code (platform/keys.h). A missing key reads as
// the action's default (W, S, A and D steer, the others have none), 0 as no key of the player's. The
// fixed keys, F11 (the window's fullscreen) and the Pause key (the window sends it on coming back
// from the background) are never a player's key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Input;
class Prefs;
struct KeyBinding;
} // namespace eng

namespace Plinthar {

struct KeyBindings {
    enum class Action { SteerUp, SteerDown, SteerLeft, SteerRight, Pause, Settings, Sound };
    static constexpr size_t kActions = 7;

    struct ActionInfo {
        Action action;
        const char* name;       // the action's name in the engine's input, "SteerUp"
        const char* title;      // as the Controls screen lists it, "STEER UP": a message of the catalogue
        const char* prefKey;    // "BindSteerUp"
        const char* fixedKey;   // always bound
        const char* pad;        // the controller button, "" for none
        const char* defaultKey; // the player's key until one is chosen, "" for none
    };
    static const std::array<ActionInfo, kActions>& Actions();
    static const ActionInfo& Info(Action a) { return Actions()[static_cast<size_t>(a)]; }

    // The player's key of each action, as a key code; 0 for none.
    std::array<int32_t, kActions> keys{};

    static KeyBindings Defaults();
    // What the store holds; a code that is no key of the table, or one of the fixed keys, or a key
    // an earlier action holds already, reads as that action's default (or none when the default is taken).
    static KeyBindings Read(const eng::Prefs& prefs);
    void Store(eng::Prefs& prefs) const;

    enum class Choice { Bound, Fixed, NotAKey };
    // Gives the key to the action as the player's key. A key the player gave another action goes over
    // to this one, and that action takes this one's old key in its place.
    Choice Bind(Action a, std::string_view keyName);
    // Whether a key stays where it is: a fixed key of an action, F11 or Pause.
    static bool IsFixed(std::string_view keyName);

    std::string_view PlayerKey(Action a) const;
    // Every key name bound to the action: its fixed key, the player's key, its controller button.
    std::vector<std::string> KeysOf(Action a) const;
    // Puts these bindings in force in the engine's input.
    void Apply(eng::Input& input) const;
};

} // namespace Plinthar
