// Level catalogues of any bytes: records or one short problem that shows no raw byte; each value a
// record holds is read as the level reads it, and quoted the way a warning about it would be; every
// record plays a level that can be won and is not won at its start, and says so when it had to mend it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "game/flow/LevelsData.h"
#include "game/flow/ladder.h"
#include "platform/numbers.h"
#include "platform/quoted.h"

namespace fuzz {
struct Point {
    int x = 0;
    float y = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Point, x, y)
} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const LevelsData catalogue = LevelsData::FromJson(text, problems);
    fuzz::require(problems.size() <= 1, "more than one problem with the catalogue as a whole");
    for (const std::string& p : problems) {
        fuzz::require(catalogue.levelsData.empty(), "records beside a problem", p);
        fuzz::requireShowable(p, 120);
    }
    for (const LevelData& record : catalogue.levelsData) {
        for (const std::string* value :
             {&record.TrainInitValue, &record.LevelTarget, &record.TrainSpawnLocationXY, &record.RotateSpeed,
              &record.PickUpDistance}) {
            eng::parseInt(*value);
            eng::parseFloat(*value);
            fuzz::requireShowable(eng::quoted(*value), 2 + 4 * 40 + 3);
        }
        // whatever the record says, its level can be won and is not won at the spawn
        const LevelValues& v = record.values;
        fuzz::require(ladder::OnLadder(v.levelTarget) && v.levelTarget >= 4, "a target off the ladder played",
                      record.LevelTarget);
        fuzz::require(ladder::OnLadder(v.trainInitValue) && v.trainInitValue < v.levelTarget,
                      "a start off the ladder or at the target played", record.TrainInitValue);
        for (const std::string& p : record.problems) {
            fuzz::requireShowable(p, 300);
        }
    }
    // the generic wrapper over the same text: items it cannot read are left out, never a crash
    std::vector<std::string> skipped;
    JsonHelper::FromJson<fuzz::Point>(text, &skipped);
    JsonHelper::FromJson<int>(text);
    JsonHelper::FromJson<std::string>(text);
    fuzz::require(skipped.size() <= 1, "more than one line about the items left out");
    return 0;
}
