/*
 * Turns the catalogue text into records and remembers the last result. FromJsonKept compares the
 * new text with the kept one and calls FromJson only when they differ. FromJson reports trouble
 * with the text as a whole through problems, while trouble with a single member is noted in its
 * record, where the reader of that member can look it up.
 */
#include "game/flow/LevelsData.h"

#include <algorithm>

namespace {
struct Member {
    const char* name;
    std::string LevelData::*field;
};
// The one list that ties JSON names to fields: a new text member needs an entry here, or it is
// never filled or marked present.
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
} // namespace

bool LevelData::has(const std::string& member) const {
    return std::find(present.begin(), present.end(), member) != present.end();
}

const LevelsData& LevelsData::FromJsonKept(const std::string& text, std::vector<std::string>& problems) {
    struct Kept {
        bool filled = false;
        std::string text;
        LevelsData data;
        std::vector<std::string> problems;
    };
    static Kept kept;
    // The filled flag matters on the first call: an empty text would equal the initial kept text,
    // and its problem would go unreported.
    if (!kept.filled || kept.text != text) {
        kept.problems.clear();
        kept.data = FromJson(text, kept.problems);
        kept.text = text;
        kept.filled = true;
    }
    problems.insert(problems.end(), kept.problems.begin(), kept.problems.end());
    // The reference stays valid, but a later call with different text replaces what it refers to.
    return kept.data;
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
        if (!r.is_object()) {
            // An empty record holds the place, because levels are chosen by position and dropping
            // it would shift all that follow.
            out.levelsData.push_back(d); // every member missing
            continue;
        }
        for (const Member& m : kMembers) {
            auto it = r.find(m.name);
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
        out.levelsData.push_back(std::move(d));
    }
    return out;
}
