// The catalogue's records mapped by member name, and the generic array wrapper.

#include <gtest/gtest.h>

#include "game/flow/LevelsData.h"

namespace {
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Point, x, y)
} // namespace

TEST(LevelsData, MapsMembersByNameAndSaysWhichWereThere) {
    std::vector<std::string> problems;
    LevelsData d = LevelsData::FromJson(
        R"({"levelsData": [{"LevelTarget": "64", "TrainSpawnLocationXY": "1,2", "RotateSpeed": 20, "Extra": "x"}, 7]})",
        problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(d.levelsData.size(), 2u);
    const LevelData& r = d.levelsData[0];
    EXPECT_EQ(r.LevelTarget, "64");
    EXPECT_EQ(r.TrainSpawnLocationXY, "1,2");
    EXPECT_TRUE(r.has("LevelTarget"));
    EXPECT_FALSE(r.has("RotateSpeed")); // a number where a text belongs
    EXPECT_EQ(r.notText, std::vector<std::string>{"RotateSpeed"});
    EXPECT_FALSE(r.has("LevelIndex"));
    EXPECT_TRUE(d.levelsData[1].present.empty()); // not an object: every member missing
}

TEST(LevelsData, TextThatIsNoCatalogueGivesNoRecordsAndOneProblem) {
    for (const char* text : {"", "[1, 2]", "{\"levels\": []}", "{\"levelsData\": "}) {
        std::vector<std::string> problems;
        EXPECT_TRUE(LevelsData::FromJson(text, problems).levelsData.empty()) << text;
        EXPECT_EQ(problems.size(), 1u) << text;
    }
}

TEST(JsonHelper, WrapsAnArrayAsItemsAndBack) {
    std::vector<Point> points{{1, 2}, {-3, 4}};
    std::string text = JsonHelper::ToJson(points);
    EXPECT_EQ(text, R"({"Items":[{"x":1,"y":2},{"x":-3,"y":4}]})");
    EXPECT_EQ(JsonHelper::FromJson<Point>(text), points);
    EXPECT_TRUE(JsonHelper::FromJson<Point>("not json").empty());
}
