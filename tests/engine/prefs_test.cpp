// The preference store: defaults, writes that reach the file at once, damaged files, and writes
// that are cut short.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;

class PrefsStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("plinthar-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path file() const { return dir / "prefs.json"; }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const fs::path& p, const std::string& text) const {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << text;
    }

    fs::path dir;
};

TEST_F(PrefsStore, AFirstRunReadsDefaultsAndWritesNothing) {
    eng::Prefs prefs(dir);
    EXPECT_EQ(prefs.GetInt("LEVEL", 1), 1);
    EXPECT_EQ(prefs.GetInt("LEVEL"), 0);
    EXPECT_FALSE(prefs.HasKey("LEVEL"));
    EXPECT_TRUE(prefs.problem().empty());
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(PrefsStore, AWriteReachesTheFileAtOnceAsFlatJsonOfIntegers) {
    {
        eng::Prefs prefs(dir);
        prefs.SetInt("LEVEL", 7);
        EXPECT_EQ(nlohmann::json::parse(read(file())), nlohmann::json({{"LEVEL", 7}}));
        prefs.SetInt("LEVELINDEX", -6);
        prefs.SetInt("LEVEL", 8);
        EXPECT_TRUE(prefs.writeError().empty());
    }
    EXPECT_EQ(read(file()), "{\"LEVEL\":8,\"LEVELINDEX\":-6}\n");
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    eng::Prefs again(dir);
    EXPECT_EQ(again.GetInt("LEVEL", 1), 8);
    EXPECT_EQ(again.GetInt("LEVELINDEX", 0), -6);
    again.DeleteAll();
    EXPECT_EQ(read(file()), "{}\n");
}

TEST_F(PrefsStore, APreparedFileIsRead) {
    write(file(), R"({"LEVEL": 3, "LEVELINDEX": 2, "SettingsSoundFx": 0, "Big": -2147483648})");
    eng::Prefs prefs(dir);
    EXPECT_TRUE(prefs.problem().empty());
    EXPECT_EQ(prefs.GetInt("LEVEL", 1), 3);
    EXPECT_EQ(prefs.GetInt("SettingsSoundFx", 1), 0);
    EXPECT_EQ(prefs.GetInt("Big", 0), -2147483647 - 1);
}

TEST_F(PrefsStore, ADamagedFileIsSetAsideWithOneClearMessageAndDefaultsAreUsed) {
    for (const char* text :
         {"", "{", "{\"LEVEL\": 3,", "[1, 2]", "7", "{\"LEVEL\": 1.5}", "{\"LEVEL\": \"3\"}",
          "{\"LEVEL\": 99999999999}", "{\"LEVEL\": {\"A\": 1}}", "\x01\x02garbage"}) {
        SCOPED_TRACE(text);
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(file(), text);
        eng::Prefs prefs(dir);
        EXPECT_EQ(prefs.GetInt("LEVEL", 1), 1);
        EXPECT_THAT(prefs.problem(), ::testing::HasSubstr(file().string()));
        EXPECT_THAT(prefs.problem(), ::testing::HasSubstr("set aside as prefs.json.corrupt"));
        EXPECT_THAT(prefs.problem(), ::testing::HasSubstr("starts from defaults"));
        EXPECT_EQ(read(dir / "prefs.json.corrupt"), text) << "kept for a look later";
        EXPECT_FALSE(fs::exists(file()));
        prefs.SetInt("LEVEL", 2);
        EXPECT_EQ(eng::Prefs(dir).GetInt("LEVEL", 1), 2);
    }
}

TEST_F(PrefsStore, ASecondDamagedFileDoesNotReplaceTheFirstOneSetAside) {
    write(file(), "first");
    eng::Prefs one(dir);
    write(file(), "second");
    eng::Prefs two(dir);
    EXPECT_EQ(read(dir / "prefs.json.corrupt"), "first");
    EXPECT_EQ(read(dir / "prefs.json.corrupt1"), "second");
    EXPECT_THAT(two.problem(), ::testing::HasSubstr("prefs.json.corrupt1"));
}

TEST_F(PrefsStore, ATemporaryFileLeftByAnInterruptedWriteIsIgnored) {
    write(file(), R"({"LEVEL": 4})");
    write(dir / "prefs.json.tmp", R"({"LEVEL": 5, "LEV)");
    eng::Prefs prefs(dir);
    EXPECT_TRUE(prefs.problem().empty());
    EXPECT_EQ(prefs.GetInt("LEVEL", 1), 4);
    prefs.SetInt("LEVEL", 6);
    EXPECT_EQ(eng::Prefs(dir).GetInt("LEVEL", 1), 6);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PrefsStore, AFolderThatCannotBeWrittenKeepsTheValuesInMemory) {
    eng::Prefs prefs(dir / "missing" / "deeper");
    prefs.SetInt("LEVEL", 9);
    EXPECT_EQ(prefs.GetInt("LEVEL", 1), 9);
    EXPECT_THAT(prefs.writeError(), ::testing::HasSubstr("cannot write"));
}

TEST_F(PrefsStore, AWriteKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    // The child rewrites a store of many keys, all holding the round number, as fast as it can and
    // is killed at a different moment each time. The file must always be whole: every key equal.
    constexpr int kKeys = 8;
    for (int attempt = 0; attempt < 12; ++attempt) {
        SCOPED_TRACE(attempt);
        {
            eng::Prefs seed(dir);
            seed.DeleteAll();
            seed.SetInt("round", -1);
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::Prefs prefs(dir);
            for (int round = 0;; ++round) {
                for (int k = 0; k < kKeys; ++k) {
                    prefs.SetInt("key" + std::to_string(k), round);
                }
                prefs.SetInt("round", round);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 1500 * attempt));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        eng::Prefs after(dir);
        ASSERT_TRUE(after.problem().empty()) << after.problem();
        // written key by key, so every key holds the round before its own write or that round
        const int round = after.GetInt("round", -2);
        for (const auto& [key, value] : after.all()) {
            if (key != "round") {
                EXPECT_TRUE(value == round || value == round + 1)
                    << key << "=" << value << " round " << round;
            }
        }
    }
}

TEST(PrefsText, JsonRoundTrip) {
    std::map<std::string, int32_t> values{{"A", 1}, {"LEVEL", -3}, {"Z z", 2147483647}};
    EXPECT_EQ(eng::Prefs::parse(eng::Prefs::toJson(values)), values);
    EXPECT_EQ(eng::Prefs::parse("{}"), (std::map<std::string, int32_t>{}));
    EXPECT_EQ(eng::Prefs::parse("null"), std::nullopt);
}

TEST(PrefsText, AStoreWithoutAFolderLivesInMemory) {
    eng::Prefs prefs;
    prefs.SetInt("A", 1);
    EXPECT_EQ(prefs.GetInt("A", 0), 1);
    EXPECT_TRUE(prefs.file().empty());
    EXPECT_TRUE(prefs.writeError().empty());
}

} // namespace
