#pragma once
// The level catalogue: one JSON object {"levelsData": [ {...}, ... ]} whose records hold nine texts.
// Records are mapped by member name, and the five values a level plays are read from them and checked
// at once: a member that is missing, is not a text, does not read, or would make the level unplayable as
// meant (a target the ladder never reaches, a start at or past the target) keeps its default, and each
// such problem is a line of the record's.

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

// What a level plays: a record's five read values once checked. The defaults are the controller's own.
struct LevelValues {
    int32_t trainInitValue = 2;
    eng::Vec2 trainSpawnLocation;
    int32_t levelTarget = 16;
    float rotateSpeed = 20;
    float pickUpDistance = 0.7f;
};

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
    LevelValues values;                // what the level plays
    std::vector<std::string> problems; // one line a field, naming it: "LevelTarget '3' is not ..."
};

// Where the catalogue is among the game's resources.
inline constexpr std::string_view kLevelsDataPath = "LevelsData/LevelsData";

struct LevelsData {
    std::vector<LevelData> levelsData;
    // Maps catalogue text onto records. `problems` receives a line when the text as a whole cannot be read.
    static LevelsData FromJson(const std::string& text, std::vector<std::string>& problems);
    // The same, kept: the text of the last call is parsed again only when it has changed (every scene
    // load reads the catalogue, and it changes only when a designer edits the file). `parsedAnew`, when
    // given, says whether this call parsed it.
    static const LevelsData& FromJsonKept(const std::string& text, std::vector<std::string>& problems,
                                          bool* parsedAnew = nullptr);
    // Forgets the kept text: a new game parses it afresh at its first load.
    static void ForgetKept();
};

// A generic wrapper for arrays as JSON: {"Items": [...]}.
class JsonHelper {
public:
    template <class T> struct Wrapper { std::vector<T> Items; };

    // The items that can be read as T; the others are left out, and `problems`, when given, receives
    // one line that says how many and why the first could not be read.
    template <class T>
    static std::vector<T> FromJson(const std::string& json, std::vector<std::string>* problems = nullptr) {
        nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("Items") || !j["Items"].is_array()) {
            return {};
        }
        std::vector<T> out;
        size_t skipped = 0;
        std::string firstProblem;
        const nlohmann::json& items = j["Items"];
        for (size_t i = 0; i < items.size(); ++i) {
            if (!numbersFit(items[i])) {
                if (skipped++ == 0) {
                    firstProblem = "item " + std::to_string(i) + ": a number past the range of a 32-bit int";
                }
                continue;
            }
            try {
                out.push_back(items[i].get<T>());
            } catch (const nlohmann::json::exception& e) {
                if (skipped++ == 0) {
                    firstProblem = "item " + std::to_string(i) + ": " + e.what();
                }
            }
        }
        if (skipped > 0 && problems != nullptr) {
            problems->push_back(std::to_string(skipped) + " of " + std::to_string(items.size()) +
                                " items could not be read and are left out (" + firstProblem + ")");
        }
        return out;
    }

    // Whether every number in `j` fits a 32-bit int. The reader converts a number to its field
    // unchecked (1e20 into an int is undefined, 2^40 wraps), so an item that holds a larger one is left
    // out; no record of the game's needs more. Walked with a list, not recursion: nesting has no limit.
    static bool numbersFit(const nlohmann::json& j) {
        std::vector<const nlohmann::json*> todo{&j};
        while (!todo.empty()) {
            const nlohmann::json* v = todo.back();
            todo.pop_back();
            if (v->is_structured()) {
                for (const nlohmann::json& child : *v) {
                    todo.push_back(&child);
                }
            } else if (v->is_number() && !(std::fabs(v->get<double>()) <= 2147483647.0)) {
                return false;
            }
        }
        return true;
    }

    template <class T> static std::string ToJson(const std::vector<T>& array) {
        Wrapper<T> w{array};
        nlohmann::json j;
        j["Items"] = w.Items;
        return j.dump();
    }
};
