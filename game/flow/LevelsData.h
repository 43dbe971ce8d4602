#pragma once
// The level catalogue: one JSON object {"levelsData": [ {...}, ... ]} whose records hold nine texts.
// Records are mapped by member name; a member that is missing or not a text keeps its default, and
// each such problem is reported.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct LevelData {
    std::string LevelIndex;
    std::string TrainSpawnLocationXY;
    std::string TrainInitValue;
    std::string TrainSpeed;
    std::string LevelTarget;
    std::string PickUpDistance;
    std::string RotateSpeed;
    std::string LimitXY;
    std::string LevelDifficulty;
    // Which members the text held (a record may leave out the ones the game does not read).
    std::vector<std::string> present;
    std::vector<std::string> notText; // members that were there but held no text
    bool has(const std::string& member) const;
};

struct LevelsData {
    std::vector<LevelData> levelsData;
    // Maps catalogue text onto records. `problems` receives a line when the text as a whole cannot be read.
    static LevelsData FromJson(const std::string& text, std::vector<std::string>& problems);
};

// A generic wrapper for arrays as JSON: {"Items": [...]}.
class JsonHelper {
public:
    template <class T> struct Wrapper { std::vector<T> Items; };

    template <class T> static std::vector<T> FromJson(const std::string& json) {
        nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("Items") || !j["Items"].is_array()) {
            return {};
        }
        return j["Items"].get<std::vector<T>>();
    }

    template <class T> static std::string ToJson(const std::vector<T>& array) {
        Wrapper<T> w{array};
        nlohmann::json j;
        j["Items"] = w.Items;
        return j.dump();
    }
};
