/*
 * Fills a fixed set of rows with consecutive levels around the player's own each time the
 * component is enabled. fill takes the stored level, lets firstShown pick the first row's number
 * and recordOf map each number to a catalogue record, then writes and colours the row by that
 * record's target. Null references are passed over, so a row with a part unset still gets the
 * rest.
 */
#include "game/shell/LevelSelector.h"

#include <algorithm>

#include "game/board/VQThemeManager.h"
#include "game/flow/LevelsData.h"
#include "game/framework/VQResource.h"
#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/ui.h"

std::vector<int32_t> catalogueTargets(eng::Engine& engine) {
    std::vector<std::string> problems; // the controller reported them when the level loaded
    const eng::FileText catalogue = engine.resources().Load(kLevelsDataPath);
    const LevelsData& data =
        LevelsData::FromJsonKept(catalogue.read() ? catalogue.text : std::string(), problems);
    std::vector<int32_t> targets;
    for (const LevelData& record : data.levelsData) {
        targets.push_back(record.values.levelTarget); // as the level plays it
    }
    return targets;
}

int32_t LevelSelector::firstShown(int32_t level, size_t rowCount) {
    const int32_t before = static_cast<int32_t>(rowCount / 2);
    // With 7 rows and level 10 the list starts at 7, which puts 10 in the middle; level 2 would
    // give -1 and is held at 1.
    return std::max(1, level - before);
}

size_t LevelSelector::recordOf(int32_t level, size_t recordCount) {
    if (recordCount == 0) {
        return 0;
    }
    const auto n = static_cast<int64_t>(recordCount);
    const int64_t l = std::max<int64_t>(level, 1);
    // A single record serves every level; taking it here also keeps the remainder below from
    // dividing by zero.
    if (l <= n || n == 1) {
        return static_cast<size_t>(std::min(l, n) - 1);
    }
    // Past the end the records repeat from the second one on. With 10 records, level 10 gives
    // index 9, level 11 gives 1, level 19 gives 9 and level 20 gives 1 again.
    return static_cast<size_t>(1 + (l - n - 1) % (n - 1));
}

const char* articleFor(int64_t number) {
    // the number is read from its leading group of up to three digits ("eleven thousand", "eight
    // hundred"): "an" when that is read from eight, eleven or eighteen
    int64_t lead = number < 0 ? -number : number;
    while (lead >= 1000) {
        lead /= 1000;
    }
    // 11,500 leads with 11 and takes "an"; 1,100 leads with 1 and takes "a". The divisions catch
    // 80 to 89 and 800 to 899, while 180 matches nothing.
    const bool vowel = lead == 8 || lead == 11 || lead == 18 || lead / 10 == 8 || lead / 100 == 8;
    return vowel ? "an" : "a";
}

void LevelSelector::onEnable() {
    fill();
}

void LevelSelector::fill() {
    const int32_t level = engine().prefs().GetInt("LEVEL", 1);
    const std::vector<int32_t> targets = catalogueTargets(engine());
    const Plinthar::VQThemeManager* themes = Plinthar::VQThemeManager::_instance.get();
    int32_t shown = firstShown(level, rows.size());
    for (Row& row : rows) {
        const bool current = shown == level;
        const bool cleared = shown < level;
        if (eng::Image* bg = row.background.get()) {
            bg->color = current ? currentColor : rowColor;
        }
        if (eng::Text* t = row.label.get()) {
            // a tick before the levels cleared, an arrow before the one to play
            eng::Message name = eng::tr("LEVEL {0}").number(shown);
            name.before = cleared ? "\u2714 " : current ? "\u25B6 " : "";
            t->show(name);
            t->color = cleared ? eng::Color{0.6f, 0.9f, 0.65f, 1} : eng::Color{1, 1, 1, 1};
        }
        // With no records the target is 0: the number stays blank, and a theme is still asked for
        // the colour of 0.
        const int32_t target = targets.empty() ? 0 : targets[recordOf(shown, targets.size())];
        if (eng::Text* t = row.target.get()) {
            t->text = target > 0 ? std::to_string(target) : "";
            if (themes != nullptr) {
                t->color = themes->GetTextColorFromValue(target);
            }
        }
        if (eng::Image* token = row.token.get()) {
            token->color = themes != nullptr ? themes->GetColorFromValue(target) : eng::Color{1, 1, 1, 1};
        }
        ++shown;
    }
    if (eng::Text* t = coinsLabel.get()) {
        const Plinthar::VQResource* counter = coins.get();
        // Without a counter the label reads as zero coins.
        const int64_t earned = counter != nullptr ? counter->TotalEarned : 0;
        t->show(eng::trn("{0} coin earned", "{0} coins earned", earned).coins(earned));
    }
}

void LevelSelector::visitRefs(eng::RefVisitor& v) {
    v(coins);
    v(coinsLabel);
    for (Row& row : rows) {
        v(row.background);
        v(row.label);
        v(row.token);
        v(row.target);
    }
}
