/*
 * Keeps what is read from the store or set by the player within the values each option has. Read
 * passes every stored number through a validator and falls back to the default. The setters refuse
 * a bad value, or clamp it for the volume, then write the store and CurrentOptions together and
 * clear the run's override if the option can have one.
 */
#include "game/shell/PlayerOptions.h"

#include <algorithm>

#include "platform/lang.h"
#include "platform/prefs.h"

namespace Plinthar {

namespace {

template <size_t N> bool oneOf(const std::array<int32_t, N>& values, int32_t v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

// A stored value the option has, or its default.
int32_t stored(const eng::Prefs& prefs, const char* key, int32_t defaultValue, bool (*valid)(int32_t)) {
    // A stored game speed of 90 is not in the list and reads as 100; the store itself keeps the
    // 90.
    const int32_t v = prefs.GetInt(key, defaultValue);
    return valid(v) ? v : defaultValue;
}

bool validFlag(int32_t v) {
    return v == 0 || v == 1;
}
bool validVolume(int32_t v) {
    return v >= 0 && v <= 100;
}

} // namespace

bool PlayerOptions::validGameSpeed(int32_t v) {
    return oneOf(kGameSpeeds, v);
}
bool PlayerOptions::validTextSize(int32_t v) {
    return oneOf(kTextSizes, v);
}
bool PlayerOptions::validSwipeDistance(int32_t v) {
    return oneOf(kSwipeDistances, v);
}

bool PlayerOptions::validLanguage(int32_t v) {
    // The order matters: a negative index would turn into a huge size_t in the cast, and the size
    // test must pass before the element is read.
    return v >= 0 && static_cast<size_t>(v) < eng::languages().size() &&
           eng::languages()[static_cast<size_t>(v)].offered;
}

std::string PlayerOptions::languageCode(const Overrides& run, const std::string& system) const {
    if (run.language) {
        return *run.language;
    }
    // 0 falls through to the system's language. The lookup has no range check of its own; it
    // relies on Read and SetLanguage admitting only an index that validLanguage accepts.
    if (language > 0) {
        return eng::languages()[static_cast<size_t>(language)].code;
    }
    return system.empty() ? eng::kEnglish : system;
}

PlayerOptions PlayerOptions::Read(const eng::Prefs& prefs) {
    // A default-built copy supplies the fallbacks, so the defaults are written once, in the member
    // initialisers.
    const PlayerOptions d;
    PlayerOptions o;
    o.gameSpeed = stored(prefs, kGameSpeedKey, d.gameSpeed, validGameSpeed);
    o.reducedMotion = stored(prefs, kReducedMotionKey, d.reducedMotion ? 1 : 0, validFlag) != 0;
    o.textSize = stored(prefs, kTextSizeKey, d.textSize, validTextSize);
    o.sfxVolume = stored(prefs, kSfxVolumeKey, d.sfxVolume, validVolume);
    o.swipeDistance = stored(prefs, kSwipeDistanceKey, d.swipeDistance, validSwipeDistance);
    o.language = stored(prefs, kLanguageKey, d.language, validLanguage);
    return o;
}

PlayerOptions PlayerOptions::with(const Overrides& o) const {
    // The language override is not applied here: it is a code while the field is an index, so
    // languageCode weighs the two instead.
    PlayerOptions r = *this;
    r.gameSpeed = o.gameSpeed.value_or(r.gameSpeed);
    r.reducedMotion = o.reducedMotion.value_or(r.reducedMotion);
    r.textSize = o.textSize.value_or(r.textSize);
    return r;
}

void PlayerOptions::SetGameSpeed(eng::Prefs& prefs, int32_t percent) {
    if (!validGameSpeed(percent)) {
        return;
    }
    prefs.SetInt(kGameSpeedKey, percent);
    CurrentOptions.gameSpeed = percent;
    // Cleared so that laying RunOverrides over the options again cannot bring back the speed the
    // player has just replaced.
    RunOverrides.gameSpeed.reset();
}

void PlayerOptions::SetReducedMotion(eng::Prefs& prefs, bool on) {
    prefs.SetInt(kReducedMotionKey, on ? 1 : 0);
    CurrentOptions.reducedMotion = on;
    RunOverrides.reducedMotion.reset();
}

void PlayerOptions::SetTextSize(eng::Prefs& prefs, int32_t percent) {
    if (!validTextSize(percent)) {
        return;
    }
    prefs.SetInt(kTextSizeKey, percent);
    CurrentOptions.textSize = percent;
    RunOverrides.textSize.reset();
}

void PlayerOptions::SetSfxVolume(eng::Prefs& prefs, int32_t volume) {
    // Clamped where the other numeric setters refuse: 130 is stored as 100, -5 as 0.
    volume = std::clamp(volume, 0, 100);
    prefs.SetInt(kSfxVolumeKey, volume);
    CurrentOptions.sfxVolume = volume;
}

void PlayerOptions::SetSwipeDistance(eng::Prefs& prefs, int32_t pixels) {
    if (!validSwipeDistance(pixels)) {
        return;
    }
    prefs.SetInt(kSwipeDistanceKey, pixels);
    CurrentOptions.swipeDistance = pixels;
}

void PlayerOptions::SetLanguage(eng::Prefs& prefs, int32_t index) {
    if (!validLanguage(index)) {
        return;
    }
    prefs.SetInt(kLanguageKey, index);
    CurrentOptions.language = index;
    // languageCode puts the run's code before the index, so an override left here would hide the
    // new choice.
    RunOverrides.language.reset();
}

} // namespace Plinthar
