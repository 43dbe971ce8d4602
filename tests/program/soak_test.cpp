// An hour of play headless, with wins and losses, in a few seconds: the program's peak memory does
// not grow with the time played. (Before the trace was written out as it happened, every event of
// the run stayed in memory too, the whole catalogue with each level load among them: some 8 MB an
// hour with this catalogue.)

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "program.h"

namespace {

namespace fs = std::filesystem;

// The growth of the peak from two minutes of play to an hour that the program may show: the heap's
// own slack as the levels come and go. Measured: under 0.2 MiB, in an optimised build and with the
// sanitizers alike; 8 MiB while the trace was kept in memory.
constexpr long kGrowthKiB = 1024;

// A sanitizer build keeps freed memory aside to catch its later use, 256 MiB of it by default: the
// peak would grow with all the memory the run ever freed. A small quarantine fills in the first
// minutes and leaves the growth of the game's own memory to be seen. (Other builds ignore it.)
class SmallQuarantine {
public:
    SmallQuarantine() {
        const char* was = std::getenv("ASAN_OPTIONS");
        was_ = was != nullptr ? std::optional<std::string>(was) : std::nullopt;
        ::setenv("ASAN_OPTIONS", ((was_ ? *was_ + ":" : std::string()) + "quarantine_size_mb=4").c_str(), 1);
    }
    ~SmallQuarantine() {
        if (was_) {
            ::setenv("ASAN_OPTIONS", was_->c_str(), 1);
        } else {
            ::unsetenv("ASAN_OPTIONS");
        }
    }

private:
    std::optional<std::string> was_;
};

// The built-in catalogue's 32 records, each won by a single meal, so that an hour of swipes wins
// now and then among its many crashes.
std::string easyCatalogue() {
    nlohmann::json records = nlohmann::json::array();
    for (int i = 0; i < 32; ++i) {
        records.push_back({{"LevelIndex", std::to_string(i)},
                           {"TrainSpawnLocationXY", "0,-3"},
                           {"TrainInitValue", "2"},
                           {"TrainSpeed", "0.2"},
                           {"LevelTarget", "4"},
                           {"PickUpDistance", "0.7"},
                           {"RotateSpeed", "20"},
                           {"LimitXY", "5,7.5"},
                           {"LevelDifficulty", i == 0 ? "Tutorial" : "Easy"}});
    }
    return nlohmann::json{{"levelsData", records}}.dump(2);
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

class Soak : public program::ProgramTest {
protected:
    program::Ended play(const std::string& seconds) {
        fs::remove_all(dir / "data");
        return run({"--headless", "--data-dir", (dir / "data").string(), "--resources",
                    (dir / "res").string(), "--input", (dir / "play.txt").string(), "--seconds", seconds,
                    "--trace", (dir / "trace.jsonl").string(), "--state", (dir / "state.json").string()},
                   600);
    }
};

TEST_F(Soak, AnHourOfPlayWithWinsAndLossesKeepsItsMemory) {
    program::writeFile(dir / "res" / "LevelsData" / "LevelsData.json", easyCatalogue());
    program::writeFile(dir / "play.txt", program::swipingScript(3600));
    SmallQuarantine quarantine;

    const program::Ended minutes = play("120");
    ASSERT_EQ(minutes.exitCode, 0) << minutes.err;
    const program::Ended hour = play("3600");
    ASSERT_EQ(hour.exitCode, 0) << hour.err;
    EXPECT_EQ(hour.err, "");

    const std::string trace = program::readFile(dir / "trace.jsonl");
    const int wins = count(trace, "\"status\":\"Complete\""), losses = count(trace, "\"status\":\"Fail\"");
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 100);
    EXPECT_EQ(nlohmann::json::parse(program::readFile(dir / "state.json"))["frame"], 216000)
        << "the hour was played";
    std::printf("peak memory: %ld KiB after two minutes, %ld KiB after an hour (%d wins, %d losses)\n",
                minutes.peakKiB, hour.peakKiB, wins, losses);
    EXPECT_LE(hour.peakKiB - minutes.peakKiB, kGrowthKiB);
}

} // namespace
