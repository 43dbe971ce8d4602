// The catalogue's records mapped by member name and checked as the level plays them, the ladder's
// rungs, and the generic array wrapper.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/flow/LevelsData.h"
#include "game/flow/ladder.h"

namespace {
// Item type for the JsonHelper tests at the end; its defaulted equality lets a whole vector of
// points be compared in one expectation.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};
// The generated reader fetches each member with at(), which throws when a key is absent, so the
// initial 0 of x and y never stands in for one: {"x":3} counts as unreadable further down. The
// macro stays in Point's own namespace, where the JSON library looks its functions up.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Point, x, y)
} // namespace

// A field of the wrong type and a record that is no object are noted in the record itself; the
// catalogue's own problem list stays empty.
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
    // notText tells a wrong type from an absence: has() is false for RotateSpeed and for
    // LevelIndex, but only RotateSpeed is listed here.
    EXPECT_EQ(r.notText, std::vector<std::string>{"RotateSpeed"});
    EXPECT_FALSE(r.has("LevelIndex"));
    EXPECT_TRUE(d.levelsData[1].present.empty()); // not an object: every member missing
}

TEST(LevelsData, TextThatIsNoCatalogueGivesNoRecordsAndOneProblemThatSaysWhere) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Columns count from 1 and name where parsing stopped. The cut-off text is 15 characters long,
    // so its error is at column 16, just past the end; in the two-line text, column 22 is the
    // brace after the trailing comma.
    const Case cases[] = {
        {"", "the level catalogue is empty"},
        {"[1, 2]", "the level catalogue has no \"levelsData\" array"},
        {"{\"levels\": []}", "the level catalogue has no \"levelsData\" array"},
        {"{\"levelsData\": ", "the level catalogue is not valid JSON (line 1, column 16)"},
        {"{\"levelsData\": [\n  {\"LevelIndex\": \"0\",}\n]}",
         "the level catalogue is not valid JSON (line 2, column 22)"},
        {"\xff\xfe{}", "the level catalogue is not valid JSON (line 1, column 1)"},
        // found by the catalogue's fuzzer: this ended the program
        {"{\"levelsData\": [{\"LevelIndex\": 214e+8448364}]}",
         "the level catalogue holds a number too large to read"},
    };
    for (const Case& c : cases) {
        // A new list for each case, since the whole vector is compared: a second message would
        // fail as surely as a wrong one.
        std::vector<std::string> problems;
        EXPECT_TRUE(LevelsData::FromJson(c.text, problems).levelsData.empty()) << c.text;
        EXPECT_EQ(problems, std::vector<std::string>{c.problem}) << c.text;
    }
}

TEST(LevelsData, EachRecordHoldsTheValuesItsLevelPlaysAndALineForEveryFieldThatFellBackOrMakesNoSense) {
    std::vector<std::string> problems;
    const LevelsData d = LevelsData::FromJson(
        R"({"levelsData": [
            {"TrainSpawnLocationXY": "1.5,-2", "TrainInitValue": "4", "LevelTarget": "64",
             "PickUpDistance": "0.5", "RotateSpeed": "30"},
            {"TrainSpawnLocationXY": "0,-3", "TrainInitValue": "2", "LevelTarget": "8",
             "PickUpDistance": "-0.5", "RotateSpeed": "-20"},
            7
        ]})",
        problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(d.levelsData.size(), 3u);
    const LevelValues& clean = d.levelsData[0].values;
    EXPECT_EQ(clean.trainInitValue, 4);
    EXPECT_EQ(clean.trainSpawnLocation, (eng::Vec2{1.5f, -2}));
    EXPECT_EQ(clean.levelTarget, 64);
    EXPECT_FLOAT_EQ(clean.pickUpDistance, 0.5f);
    EXPECT_FLOAT_EQ(clean.rotateSpeed, 30);
    EXPECT_TRUE(d.levelsData[0].problems.empty());
    // fields the game only hands on: told, and taken as they are
    EXPECT_FLOAT_EQ(d.levelsData[1].values.pickUpDistance, -0.5f);
    EXPECT_FLOAT_EQ(d.levelsData[1].values.rotateSpeed, -20);
    // The order is part of the expectation: RotateSpeed comes first although the JSON gives
    // PickUpDistance before it.
    EXPECT_EQ(d.levelsData[1].problems,
              (std::vector<std::string>{"RotateSpeed -20 is negative; the level takes it as it is",
                                        "PickUpDistance -0.5 is negative; the level takes it as it is"}));
    // a record that is no object: every field is missing and keeps the controller's default
    const LevelValues& missing = d.levelsData[2].values;
    EXPECT_EQ(missing.trainInitValue, 2);
    EXPECT_EQ(missing.levelTarget, 16);
    EXPECT_EQ(missing.trainSpawnLocation, (eng::Vec2{}));
    // One line for each of the five fields the first record gives. That record lacks LevelIndex
    // too and has no problems, so LevelIndex is not among them.
    EXPECT_EQ(d.levelsData[2].problems.size(), 5u);
    EXPECT_EQ(d.levelsData[2].problems[0], "TrainInitValue is missing; keeping the default");
}

TEST(LadderRungs, ArePowersOfTwoFromTwoTo2048) {
    // Only the first entry names its type; the braced ones take std::pair<int, bool> from it. 4096
    // and 1 << 30 are powers of two past the top rung, so the upper bound is tested as well as the
    // form. The last value is the least int, written as a subtraction because 2147483648 does not
    // fit an int.
    for (const auto& [value, rung] : {std::pair{2, true},
                                      {4, true},
                                      {1024, true},
                                      {2048, true},
                                      {1, false},
                                      {0, false},
                                      {-2, false},
                                      {3, false},
                                      {6, false},
                                      {4096, false},
                                      {1 << 30, false},
                                      {-2147483647 - 1, false}}) {
        EXPECT_EQ(ladder::OnLadder(value), rung) << value;
    }
}

TEST(JsonHelper, WrapsAnArrayAsItemsAndBack) {
    std::vector<Point> points{{1, 2}, {-3, 4}};
    std::string text = JsonHelper::ToJson(points);
    EXPECT_EQ(text, R"({"Items":[{"x":1,"y":2},{"x":-3,"y":4}]})");
    EXPECT_EQ(JsonHelper::FromJson<Point>(text), points);
    // Text that does not parse gives an empty vector, with no exception, even when the caller
    // passes no list for problems.
    EXPECT_TRUE(JsonHelper::FromJson<Point>("not json").empty());
}

TEST(JsonHelper, ItemsOfTheWrongTypeAreLeftOutWithOneProblemAndTheRestAreKept) {
    std::vector<std::string> problems;
    // Items count from 0. Item 1 has a text for x, item 2 is no object and item 3 lacks y, which
    // makes 3 of 5; the one message gives the cause of the first.
    const auto points = JsonHelper::FromJson<Point>(
        R"({"Items":[{"x":1,"y":2},{"x":"one","y":2},7,{"x":3},{"x":-3,"y":4}]})", &problems);
    EXPECT_EQ(points, (std::vector<Point>{{1, 2}, {-3, 4}}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0],
                ::testing::StartsWith("3 of 5 items could not be read and are left out (item 1: "));
    // found by the catalogue's fuzzer: a number past an int's range was converted unchecked
    problems.clear();
    // 4294967296 is 2^32, whose low 32 bits are all zero: cut down to an int it would pass for a
    // valid 0, so the range has to be checked before converting.
    EXPECT_EQ(JsonHelper::FromJson<Point>(
                  R"({"Items":[{"x":1e20,"y":2},{"x":4294967296,"y":0},{"x":5,"y":6}]})", &problems),
              (std::vector<Point>{{5, 6}}));
    EXPECT_EQ(problems, std::vector<std::string>{"2 of 3 items could not be read and are left out (item 0: a "
                                                 "number past the range of a 32-bit int)"});
    // without a place for the problem, the readable items still come back
    EXPECT_EQ(JsonHelper::FromJson<int>(R"({"Items":[1,"2",3.5,null,4]})"), (std::vector<int>{1, 3, 4}));
}
