#pragma once
// The player's options beyond the two switches: game speed, reduced motion, text size, the sound
// effects' volume and the swipe distance that turns the train. Each is stored under its own key; a
// missing key, or a value the option does not have, reads as the option's default, so a file from
// before these options loads unchanged. The command line may set some for one run without storing
// them (`Overrides`); a change made in the settings during that run is stored and shown.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace eng {
class Prefs;
}

namespace Plinthar {

struct PlayerOptions {
    static constexpr const char* kGameSpeedKey = "SettingsGameSpeed";         // percent: 100, 85, 70
    static constexpr const char* kReducedMotionKey = "SettingsReducedMotion"; // 0 or 1
    static constexpr const char* kTextSizeKey = "SettingsTextSize";           // percent: 100, 125, 150
    static constexpr const char* kSfxVolumeKey = "SettingsSfxVolume";         // 0 to 100
    static constexpr const char* kSwipeDistanceKey = "SettingsSwipeDistance"; // screen pixels: 40, 65, 100
    static constexpr const char* kLanguageKey =
        "SettingsLanguage"; // index into eng::languages(); 0: the system's

    static constexpr std::array<int32_t, 3> kGameSpeeds{100, 85, 70};
    static constexpr std::array<int32_t, 3> kTextSizes{100, 125, 150};
    static constexpr std::array<int32_t, 3> kSwipeDistances{40, 65, 100};

    int32_t gameSpeed = 100;
    bool reducedMotion = false;
    int32_t textSize = 100;
    int32_t sfxVolume = 100;
    int32_t swipeDistance = 65;
    int32_t language = 0;

    float speedFactor() const { return static_cast<float>(gameSpeed) / 100.0f; }
    float textScale() const { return static_cast<float>(textSize) / 100.0f; }
    float effectsGain() const { return static_cast<float>(sfxVolume) / 100.0f; }

    // What the store holds, each key read on its own.
    static PlayerOptions Read(const eng::Prefs& prefs);

    // Options set for one run from the command line; what is not set comes from the store.
    struct Overrides {
        std::optional<int32_t> gameSpeed;
        std::optional<bool> reducedMotion;
        std::optional<int32_t> textSize;
        std::optional<std::string> language; // a code, as --lang gives it
    };
    PlayerOptions with(const Overrides& o) const;

    // Stores one option and puts it in force (for this run too, over an override from the command line).
    static void SetGameSpeed(eng::Prefs& prefs, int32_t percent);
    static void SetReducedMotion(eng::Prefs& prefs, bool on);
    static void SetTextSize(eng::Prefs& prefs, int32_t percent);
    static void SetSfxVolume(eng::Prefs& prefs, int32_t volume);
    static void SetSwipeDistance(eng::Prefs& prefs, int32_t pixels);
    static void SetLanguage(eng::Prefs& prefs, int32_t index);

    // Whether a value is one the option has.
    static bool validGameSpeed(int32_t v);
    static bool validTextSize(int32_t v);
    static bool validSwipeDistance(int32_t v);
    static bool validLanguage(int32_t v);

    // The code of the language to show: the one given for the run, else the one chosen in the
    // settings, else `system` (empty: English).
    std::string languageCode(const Overrides& run, const std::string& system) const;
};

// The options in force: read when the scene wakes (VQSettings), changed by the settings screen. Kept
// across scene loads; a new game starts from the defaults and its command line's overrides.
inline PlayerOptions CurrentOptions{};
inline PlayerOptions::Overrides RunOverrides{};
// The language the system asks for (the window reads it from the environment); empty for headless runs
// and the tools, which show English unless the run names a language.
inline std::string SystemLanguage;

} // namespace Plinthar
