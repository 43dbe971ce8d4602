#include "game/flow/LevelsData.h"

#include <algorithm>
#include <utility>

#include "game/flow/ladder.h"
#include "platform/numbers.h"
#include "platform/quoted.h"

namespace {
struct Member {
    const char* name;
    std::string LevelData::*field;
};
constexpr Member kMembers[] = {
    {"LevelIndex", &LevelData::LevelIndex},
    {"TrainSpawnLocationXY", &LevelData::TrainSpawnLocationXY},
    {"TrainInitValue", &LevelData::TrainInitValue},
    {"TrainSpeed", &LevelData::TrainSpeed},
    {"LevelTarget", &LevelData::LevelTarget},
    {"PickUpDistance", &LevelData::PickUpDistance},
    {"RotateSpeed", &LevelData::RotateSpeed},
    {"LimitXY", &LevelData::LimitXY},
    {"LevelDifficulty", &LevelData::LevelDifficulty},
};
// "line 3, column 7" of the byte the reader stopped at (counted from 1).
std::string placeOf(const std::string& text, size_t byte) {
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The lowest target a level can have: one rung above the lowest start.
constexpr int32_t kLowestTarget = 2 * ladder::kBottom;

// Reads the five values a level plays from a record's texts and checks them: each problem is a line of
// the record's, naming the field, and the field keeps its default.
void readValues(LevelData& d) {
    LevelValues& v = d.values;
    const LevelValues defaults;
    auto problem = [&](const char* member, const std::string& what) {
        d.problems.push_back(std::string(member) + " " + what);
    };
    auto readable = [&](const char* member) {
        if (d.has(member)) {
            return true;
        }
        const bool there = std::find(d.notText.begin(), d.notText.end(), member) != d.notText.end();
        problem(member, there ? "is not a text; keeping the default" : "is missing; keeping the default");
        return false;
    };
    auto readInt = [&](const char* member, const std::string& text, int32_t& into) {
        if (!readable(member)) {
            return;
        }
        if (auto n = eng::parseInt(text)) {
            into = *n;
        } else {
            problem(member, eng::quoted(text) + " is not a whole number; keeping " + std::to_string(into));
        }
    };
    auto readFloat = [&](const char* member, const std::string& text, float& into) {
        if (!readable(member)) {
            return;
        }
        if (auto n = eng::parseFloat(text)) {
            into = *n;
        } else {
            problem(member, eng::quoted(text) + " is not a number; keeping " + eng::formatShortest(into));
        }
    };

    readInt("TrainInitValue", d.TrainInitValue, v.trainInitValue);
    if (readable("TrainSpawnLocationXY")) {
        const std::string& xy = d.TrainSpawnLocationXY;
        const size_t comma = xy.find(',');
        const size_t next = comma == std::string::npos ? comma : xy.find(',', comma + 1);
        auto x = comma == std::string::npos ? std::nullopt : eng::parseFloat(xy.substr(0, comma));
        auto y = comma == std::string::npos ? std::nullopt
                                            : eng::parseFloat(xy.substr(comma + 1, next - comma - 1));
        if (x && y) {
            v.trainSpawnLocation = {*x, *y};
        } else {
            problem("TrainSpawnLocationXY",
                    eng::quoted(xy) + " is not two numbers joined by a comma; keeping the default");
        }
    }
    readInt("LevelTarget", d.LevelTarget, v.levelTarget);
    readFloat("RotateSpeed", d.RotateSpeed, v.rotateSpeed);
    readFloat("PickUpDistance", d.PickUpDistance, v.pickUpDistance);

    // The level is won when the train's value reaches the target: a target the ladder never reaches is
    // never won, and one below 4, or a start at or past the target, is won at the first bite or merge.
    if (!ladder::OnLadder(v.levelTarget) || v.levelTarget < kLowestTarget) {
        problem("LevelTarget", eng::quoted(d.LevelTarget) + " is not a ladder value from " +
                                   std::to_string(kLowestTarget) + " to " + std::to_string(ladder::kTop) +
                                   "; keeping " + std::to_string(defaults.levelTarget));
        v.levelTarget = defaults.levelTarget;
    }
    if (!ladder::OnLadder(v.trainInitValue) || v.trainInitValue >= v.levelTarget) {
        problem("TrainInitValue", eng::quoted(d.TrainInitValue) + " is not a ladder value below the target " +
                                      std::to_string(v.levelTarget) + "; keeping " +
                                      std::to_string(defaults.trainInitValue));
        v.trainInitValue = defaults.trainInitValue;
    }
    // The game hands these to the locomotive and acts on neither: nonsense is told, and taken as it is.
    for (const auto& [member, value] :
         {std::pair{"RotateSpeed", v.rotateSpeed}, std::pair{"PickUpDistance", v.pickUpDistance}}) {
        if (value < 0) {
            problem(member, eng::formatShortest(value) + " is negative; the level takes it as it is");
        }
    }
}

// The catalogue as the last scene load read it.
struct Kept {
    bool filled = false;
    std::string text;
    LevelsData data;
    std::vector<std::string> problems;
};
Kept kept;

} // namespace

bool LevelData::has(const std::string& member) const {
    return std::find(present.begin(), present.end(), member) != present.end();
}

const LevelsData& LevelsData::FromJsonKept(const std::string& text, std::vector<std::string>& problems,
                                           bool* parsedAnew) {
    const bool anew = !kept.filled || kept.text != text;
    if (anew) {
        kept.problems.clear();
        kept.data = FromJson(text, kept.problems);
        kept.text = text;
        kept.filled = true;
    }
    if (parsedAnew != nullptr) {
        *parsedAnew = anew;
    }
    problems.insert(problems.end(), kept.problems.begin(), kept.problems.end());
    return kept.data;
}

void LevelsData::ForgetKept() {
    kept = Kept{};
}

LevelsData LevelsData::FromJson(const std::string& text, std::vector<std::string>& problems) {
    LevelsData out;
    if (text.empty()) {
        problems.emplace_back("the level catalogue is empty");
        return out;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        problems.push_back("the level catalogue is not valid JSON (" + placeOf(text, e.byte) + ")");
        return out;
    } catch (const nlohmann::json::exception&) {
        // the reader's one other complaint: a number past what a double holds (1e400)
        problems.emplace_back("the level catalogue holds a number too large to read");
        return out;
    }
    if (!j.is_object() || !j.contains("levelsData") || !j["levelsData"].is_array()) {
        problems.emplace_back("the level catalogue has no \"levelsData\" array");
        return out;
    }
    const auto& records = j["levelsData"];
    for (size_t i = 0; i < records.size(); ++i) {
        LevelData d;
        const auto& r = records[i];
        for (const Member& m : kMembers) {
            auto it = r.find(m.name); // end() too for a record that is no object: it misses them all
            if (it == r.end()) {
                continue;
            }
            if (!it->is_string()) {
                d.notText.emplace_back(m.name);
                continue;
            }
            d.*m.field = it->get<std::string>();
            d.present.emplace_back(m.name);
        }
        readValues(d);
        out.levelsData.push_back(std::move(d));
    }
    return out;
}
