/*
 * Runs one settings row as a round trip through PlayerOptions. valueOf reads the value from
 * CurrentOptions and caption words it; a press (Next) or a moved control (Set) goes to store,
 * which calls the option's setter and then updates the level clock or the effects gain where the
 * option has one. show comes after store because it reads the value back from CurrentOptions.
 */
#include "game/shell/OptionControl.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "game/shell/PlayerOptions.h"
#include "game/shell/ScreenStack.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Plinthar {

namespace {

// The values a chooser steps through, in the order it shows them.
std::span<const int32_t> choices(OptionControl::Option option) {
    using O = OptionControl::Option;
    switch (option) {
    case O::GameSpeed:
        return PlayerOptions::kGameSpeeds;
    case O::TextSize:
        return PlayerOptions::kTextSizes;
    case O::SwipeDistance:
        return PlayerOptions::kSwipeDistances;
    case O::ReducedMotion:
    case O::SfxVolume:
        // These two have no list; Next takes the empty span as nothing to step through.
        break;
    }
    return {};
}

} // namespace

int32_t OptionControl::valueOf(Option option) {
    const PlayerOptions& o = CurrentOptions;
    switch (option) {
    case Option::GameSpeed:
        return o.gameSpeed;
    case Option::TextSize:
        return o.textSize;
    case Option::SwipeDistance:
        return o.swipeDistance;
    case Option::ReducedMotion:
        return o.reducedMotion ? 1 : 0;
    case Option::SfxVolume:
        return o.sfxVolume;
    }
    return 0;
}

eng::Message OptionControl::caption(Option option, int32_t value) {
    switch (option) {
    case Option::GameSpeed:
    case Option::TextSize:
        // TRANSLATORS: a percentage, {0} its number (100, 85, 70; 125, 150)
        return eng::tr("{0} %").number(value);
    case Option::SwipeDistance:
        // Compared by range, so a value outside the list still gets a caption: 40 is SHORT, 65
        // NORMAL, 100 LONG, and 50 would read NORMAL.
        return value <= PlayerOptions::kSwipeDistances[0]   ? eng::tr("SHORT")
               : value >= PlayerOptions::kSwipeDistances[2] ? eng::tr("LONG")
                                                            : eng::tr("NORMAL");
    case Option::ReducedMotion: // a switch shows itself
    case Option::SfxVolume:
        break;
    }
    return eng::asIs(std::to_string(value));
}

void OptionControl::onEnable() {
    if (eng::Slider* s = slider.get()) {
        // through the ordinary setter: the listener hears the value in force, which changes nothing
        s->setValue(static_cast<float>(valueOf(option)));
    }
    // Needed even after setValue: a chooser has no slider, and Set returns before its own show
    // when the value is unchanged.
    show();
}

void OptionControl::show() {
    if (eng::Text* t = valueText.get()) {
        t->show(caption(option, valueOf(option)));
    }
}

void OptionControl::Next() {
    const std::span<const int32_t> values = choices(option);
    if (values.empty()) {
        return;
    }
    const auto at = std::find(values.begin(), values.end(), valueOf(option));
    // A value missing from the list goes to the first entry, just as the last one does: 100, 85,
    // 70, then 100 again.
    const auto next = (at == values.end() || at + 1 == values.end()) ? values.begin() : at + 1;
    store(*next);
    show();
}

void OptionControl::Set(float value) {
    // Rounded to the nearest whole number, so 39.6 becomes 40. NaN counts as 0, because lround
    // gives no defined result for it.
    const int32_t v = std::isnan(value) ? 0 : static_cast<int32_t>(std::lround(value));
    if (v == valueOf(option)) {
        return; // the screen opening shows what is in force: nothing to store
    }
    store(v);
    show();
}

void OptionControl::store(int32_t value) {
    eng::Prefs& prefs = engine().prefs();
    switch (option) {
    case Option::GameSpeed:
        PlayerOptions::SetGameSpeed(prefs, value);
        // Has to follow the setter, since it takes the factor from CurrentOptions: 85 gives 0.85.
        ScreenStack::FollowGameSpeed(); // the level runs at it once the screens are closed
        break;
    case Option::TextSize:
        PlayerOptions::SetTextSize(prefs, value);
        break;
    case Option::SwipeDistance:
        PlayerOptions::SetSwipeDistance(prefs, value);
        break;
    case Option::ReducedMotion:
        PlayerOptions::SetReducedMotion(prefs, value != 0);
        break;
    case Option::SfxVolume:
        PlayerOptions::SetSfxVolume(prefs, value);
        // Also after the setter, so the gain comes from the clamped volume: 40 gives 0.4.
        engine().setEffectsGain(CurrentOptions.effectsGain());
        break;
    }
}

} // namespace Plinthar
