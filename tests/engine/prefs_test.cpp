// The preference store: defaults, writes that reach the file at once, damaged files and files that
// cannot be read, writes that fail and writes that are cut short.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/prefs.h"
#include "platform/quoted.h"
#include "tests/small_disk.h"

namespace {

namespace fs = std::filesystem;

// The log lines a store reports, with their level.
struct Heard : eng::LogSink {
    // Kept in the order they arrive, so a test can compare the whole list, the first line or the
    // last one.
    std::vector<std::pair<eng::LogLevel, std::string>> lines;
    void log(eng::LogLevel level, std::string_view text) override {
        lines.emplace_back(level, std::string(text));
    }
    // Counts one level alone, for tests where warnings and the notices of recovery come mixed in
    // one list.
    int count(eng::LogLevel level) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == level; }));
    }
};

// The file descriptors this process has open.
int openDescriptors() {
    // Listing the folder opens a descriptor of its own, which is counted too. The number is
    // therefore good only for comparing two calls, where that extra one cancels out.
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

// Gives each test an empty folder of its own. The name joins the process id and the test's name,
// so tests run side by side in several processes do not meet in one folder.
class PrefsStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("plinthar-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a run that was killed before TearDown
        // may already bear this name; its files would otherwise be read as the test's own.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path file() const { return dir / "prefs.json"; }
    // A file that does not exist reads as an empty string, just like an empty one. Where the
    // difference matters the tests ask fs::exists as well.
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Puts text in place without going through the store, so a test can lay down contents that the
    // store itself would not write.
    void write(const fs::path& p, const std::string& text) const {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << text;
    }

    fs::path dir;
};

// Asking with a default must not store that default: after GetInt("LEVEL", 1) has given 1, the key
// is still absent, and a call without a default gives 0.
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
        // Read while the store is still alive, so a store that saved only in its destructor would
        // fail here.
        EXPECT_EQ(nlohmann::json::parse(read(file())), nlohmann::json({{"LEVEL", 7}}));
        prefs.SetInt("LEVELINDEX", -6);
        prefs.SetInt("LEVEL", 8);
        EXPECT_TRUE(prefs.writeError().empty());
    }
    // The exact bytes: no spaces, one closing newline, and the second value of LEVEL in place of
    // the first rather than beside it.
    EXPECT_EQ(read(file()), "{\"LEVEL\":8,\"LEVELINDEX\":-6}\n");
    EXPECT_FALSE(fs::exists(eng::temporaryFileOf(file())));
    eng::Prefs again(dir);
    EXPECT_EQ(again.GetInt("LEVEL", 1), 8);
    EXPECT_EQ(again.GetInt("LEVELINDEX", 0), -6);
    again.DeleteAll();
    EXPECT_EQ(read(file()), "{}\n");
}

TEST_F(PrefsStore, AValueWrittenAgainAsItIsTouchesNoFile) {
    eng::Prefs prefs(dir);
    prefs.SetInt("LEVEL", 3);
    // With the file gone, any write shows itself by bringing it back. The same value leaves the
    // folder empty; a different one writes the whole store anew.
    fs::remove(file());
    prefs.SetInt("LEVEL", 3); // what a scene load does with the level it just read
    EXPECT_FALSE(fs::exists(file()));
    prefs.SetInt("LEVEL", 4);
    EXPECT_EQ(read(file()), "{\"LEVEL\":4}\n");
}

// Batches nest: closing the inner one must not write, since the outer one is still open. Both
// changes then reach the file in one write.
TEST_F(PrefsStore, ChangesMadeInABatchAreWrittenTogetherWhenTheLastBatchCloses) {
    eng::Prefs prefs(dir);
    {
        const eng::Prefs::Batch frame(prefs);
        prefs.SetInt("COINS", 5);
        {
            const eng::Prefs::Batch inner(prefs);
            prefs.SetInt("COINSTOTAL", 9);
        }
        EXPECT_FALSE(fs::exists(file())) << "not before the outer batch closes";
        EXPECT_EQ(prefs.GetInt("COINS"), 5) << "read back from memory meanwhile";
    }
    EXPECT_EQ(read(file()), "{\"COINS\":5,\"COINSTOTAL\":9}\n");
    // The file is removed so that a needless write at the batch's close would be seen.
    fs::remove(file());
    { const eng::Prefs::Batch unchanged(prefs); }
    EXPECT_FALSE(fs::exists(file())) << "a batch without changes writes nothing";
}

TEST_F(PrefsStore, APreparedFileIsRead) {
    write(file(), R"({"LEVEL": 3, "LEVELINDEX": 2, "SettingsSoundFx": 0, "Big": -2147483648})");
    eng::Prefs prefs(dir);
    EXPECT_TRUE(prefs.problem().empty());
    EXPECT_EQ(prefs.GetInt("LEVEL", 1), 3);
    EXPECT_EQ(prefs.GetInt("SettingsSoundFx", 1), 0);
    // The lowest 32-bit value is spelled as a subtraction because C++ has no negative literals:
    // 2147483648 by itself does not fit an int, so its negation would have a wider type.
    EXPECT_EQ(prefs.GetInt("Big", 0), -2147483647 - 1);
}

TEST_F(PrefsStore, ADamagedFileIsSetAsideWithOneClearMessageAndDefaultsAreUsed) {
    // text that is no JSON object at all (a value of the wrong type inside one is a key's problem only)
    for (const char* text : {"", "{", "{\"LEVEL\": 3,", "[1, 2]", "7", "null", "\"{}\"", "\x01\x02garbage",
                             "{\"LEVEL\": 3} {}", "{\"LEVEL\": 3, \"LEVEL\"}"}) {
        SCOPED_TRACE(text);
        // The folder is emptied for each text. A prefs.json.corrupt left from the round before
        // would make the store choose another name for the next one.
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
        // Setting the damaged file aside frees its name, so saving works again in the same run. A
        // second store reads the value back, which proves that it reached the file and not just
        // memory.
        prefs.SetInt("LEVEL", 2);
        EXPECT_EQ(eng::Prefs(dir).GetInt("LEVEL", 1), 2);
    }
}

TEST_F(PrefsStore, EachKeyIsReadOnItsOwnAndOneThatHoldsNoWholeNumberReadsAsItsDefault) {
    struct Case {
        const char* value; // LEVEL's value in the file, beside "LEVELINDEX": 4
        int32_t level;     // what GetInt("LEVEL", 1) gives; 1 when it does not convert
    };
    // What counts is the value, not its spelling: 5.0, 5e0 and 0.5e1 are all 5. Both ends of the
    // 32-bit range are tried with their neighbours just outside, such as 2147483647, which is
    // kept, and 2147483648, which reads as the default.
    const Case cases[] = {
        {"5", 5},
        {"5.0", 5},
        {"5e0", 5},
        {"0.5e1", 5},
        {"-3", -3},
        {"-0.0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-2147483648.0", -2147483647 - 1},
        {"5.5", 1},
        {"2147483648", 1},
        {"2147483648.0", 1},
        {"-2147483649", 1},
        {"99999999999", 1},
        {"18446744073709551615", 1}, // held unsigned past 2^63: read as signed it would wrap to -1
        {"1e300", 1},
        {"true", 1},
        {"null", 1},
        {"\"5\"", 1},
        {"[5]", 1},
        {"{\"A\": 5}", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        fs::remove_all(dir);
        fs::create_directories(dir);
        write(file(), std::string("{\"LEVEL\": ") + c.value + ", \"LEVELINDEX\": 4}");
        Heard heard;
        eng::Prefs prefs(dir, &heard);
        EXPECT_EQ(prefs.GetInt("LEVEL", 1), c.level);
        EXPECT_EQ(prefs.GetInt("LEVELINDEX", 0), 4) << "the other key keeps its value";
        EXPECT_TRUE(prefs.problem().empty());
        EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt")) << "the file is not set aside";
        EXPECT_FALSE(prefs.unsaved());
        // A level of 1 doubles as the mark for "does not convert", because it is the default
        // passed to GetInt. A case whose value really is 1 would land in the wrong branch, so none
        // may be added to the table.
        if (c.level == 1) {
            EXPECT_EQ(
                heard.lines,
                (std::vector{std::pair(
                    eng::LogLevel::Warning,
                    "The preferences file " + file().string() + " holds 'LEVEL': " + eng::quoted(c.value) +
                        ", not a whole number within 32 bits; the game reads its default in "
                        "its place and keeps the value in the file")}));
            EXPECT_FALSE(prefs.HasKey("LEVEL"));
        } else {
            EXPECT_TRUE(heard.lines.empty());
        }
    }
    // the case that sent a player back to level 1: a key of another type beside the level
    write(file(), R"({"LEVEL": 5, "X": true})");
    Heard heard;
    eng::Prefs prefs(dir, &heard);
    EXPECT_EQ(prefs.GetInt("LEVEL", 1), 5);
    // The default 7 differs from both 0 and 1, so a true taken for the number 1 would be noticed.
    EXPECT_EQ(prefs.GetInt("X", 7), 7);
    ASSERT_EQ(heard.lines.size(), 1u);
    EXPECT_THAT(heard.lines[0].second,
                ::testing::HasSubstr(file().string() + " holds 'X': 'true', not a whole"));
}

TEST_F(PrefsStore, KeysThatHoldNoWholeNumberAreWrittenBackAsTheyStandUntilTheGameSetsThem) {
    // a newer version's keys, and one number past what a double holds exactly
    const std::string future = R"({"list": [1, "}\"]", 2.50], "on": false})";
    // The string inside the list holds a closing brace, an escaped quote and a bracket, which
    // would end the value too early for a scan that ignores strings. The 2.50 would lose its last
    // zero if it were turned into a number and printed again.
    write(file(), R"({"Y": "seven", "LEVEL": 5.0, "Future": )" + future +
                      R"(, "Big": 123456789012345678901234567890, "X": true})");
    Heard heard;
    eng::Prefs prefs(dir, &heard);
    EXPECT_EQ(heard.lines.size(), 4u) << "Y, Future, Big and X";
    prefs.SetInt("LEVELINDEX", 4);
    const std::string kept = R"("Big":123456789012345678901234567890,"Future":)" + future;
    // Keys come out sorted, not in the order of the file or of the calls. LEVEL was a whole number
    // written as 5.0, so it returns as plain 5, while the values that did not convert keep their
    // text to the letter, inner spaces included.
    EXPECT_EQ(read(file()), "{" + kept +
                                R"(,"LEVEL":5,"LEVELINDEX":4,"X":true,"Y":"seven"})"
                                "\n");
    // Only whole numbers are listed here; the four keys carried along as text do not appear.
    EXPECT_EQ(prefs.all(), (std::map<std::string, int32_t>{{"LEVEL", 5}, {"LEVELINDEX", 4}}));

    prefs.SetInt("X", 1); // the game's own value takes the key over
    EXPECT_EQ(prefs.GetInt("X"), 1);
    Heard again;
    eng::Prefs next(dir, &again);
    EXPECT_EQ(next.GetInt("X"), 1);
    EXPECT_EQ(again.lines.size(), 3u) << "X is the game's now";
    next.SetInt("LEVEL", 6);
    EXPECT_EQ(read(file()), "{" + kept +
                                R"(,"LEVEL":6,"LEVELINDEX":4,"X":1,"Y":"seven"})"
                                "\n");
    // Deleting everything includes the keys that were merely carried along, so Big, Future and Y
    // go as well.
    next.DeleteAll();
    EXPECT_EQ(read(file()), "{}\n");
}

TEST_F(PrefsStore, AFileOfManyKeysThatHoldNoWholeNumberIsAFewLinesNotAFlood) {
    std::string text = "{";
    for (int k = 0; k < 1000; ++k) {
        text += (k > 0 ? ",\"k" : "\"k") + std::to_string(k) + "\": true";
    }
    write(file(), text + "}");
    Heard heard;
    eng::Prefs prefs(dir, &heard);
    // Eight keys are named one by one and a ninth line sums up the rest: 1000 - 8 = 992.
    ASSERT_EQ(heard.lines.size(), 9u);
    EXPECT_EQ(heard.lines.back().second, "The preferences file " + file().string() +
                                             " holds 992 more keys that are not whole numbers; each reads as "
                                             "its default");
}

TEST_F(PrefsStore, ASecondDamagedFileDoesNotReplaceTheFirstOneSetAside) {
    write(file(), "first");
    eng::Prefs one(dir);
    // The first damaged file was moved away when the first store opened, so this makes a new
    // prefs.json. The second store finds the name prefs.json.corrupt taken and goes on to
    // prefs.json.corrupt1.
    write(file(), "second");
    eng::Prefs two(dir);
    EXPECT_EQ(read(dir / "prefs.json.corrupt"), "first");
    EXPECT_EQ(read(dir / "prefs.json.corrupt1"), "second");
    EXPECT_THAT(two.problem(), ::testing::HasSubstr("prefs.json.corrupt1"));
}

TEST_F(PrefsStore, ATemporaryFileLeftByAnInterruptedWriteIsIgnored) {
    write(file(), R"({"LEVEL": 4})");
    const fs::path left = dir / "prefs.json.4242.tmp"; // a killed game's
    write(left, R"({"LEVEL": 5, "LEV)");
    // This leftover has the very name the store will use for its next write. It must neither be
    // read at the start nor stop the later SetInt, after which it is gone.
    write(eng::temporaryFileOf(file()), R"({"LEVEL": 5, "LEV)"); // one that had this process id
    eng::Prefs prefs(dir);
    EXPECT_TRUE(prefs.problem().empty());
    EXPECT_EQ(prefs.GetInt("LEVEL", 1), 4);
    prefs.SetInt("LEVEL", 6);
    EXPECT_EQ(eng::Prefs(dir).GetInt("LEVEL", 1), 6);
    EXPECT_FALSE(fs::exists(eng::temporaryFileOf(file())));
    EXPECT_EQ(read(left), R"({"LEVEL": 5, "LEV)") << "another game's is not the store's to touch";
}

TEST_F(PrefsStore, AFileFarLargerThanTheGameWritesIsSetAsideUnread) {
    // Still valid JSON, since spaces are allowed before the closing brace. Size is thus the only
    // ground for refusing it, and a store that read it anyway would give 3 instead of the default
    // 1.
    write(file(), "{\"LEVEL\": 3" + std::string(eng::Prefs::kMaxFileBytes, ' ') + "}");
    Heard heard;
    eng::Prefs prefs(dir, &heard);
    EXPECT_EQ(prefs.GetInt("LEVEL", 1), 1);
    EXPECT_THAT(prefs.problem(), ::testing::HasSubstr("it is larger than 1 MiB"));
    EXPECT_THAT(prefs.problem(), ::testing::HasSubstr("set aside as prefs.json.corrupt"));
    EXPECT_TRUE(fs::exists(dir / "prefs.json.corrupt"));
    ASSERT_EQ(heard.lines.size(), 1u);
    EXPECT_EQ(heard.lines[0], std::pair(eng::LogLevel::Warning, prefs.problem()));
}

TEST_F(PrefsStore, AFileThatCannotBeReadIsLeftAsItIsAndNeverWrittenOver) {
    // Whatever stands there may be the player's progress out of reach for now (a folder or a pipe
    // put there by mistake, a permission that went wrong): the run plays on defaults in memory.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // Each of these harms a store that simply opens and reads: a pipe without a writer blocks the
    // opening, and /dev/zero never ends. The kind of file has to be found out first, or this test
    // would hang rather than fail.
    const Case cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); },
         "it is a folder, not a file"},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "it is a pipe, not a file"},
        {"a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "it is a device, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file());
        // Looks at the link itself and not at what it points to, so that in the device case a link
        // replaced by an ordinary file is noticed.
        const auto before = fs::symlink_status(file()).type();
        Heard heard;
        eng::Prefs prefs(dir, &heard);
        EXPECT_EQ(prefs.problem(),
                  "The preferences file " + file().string() + " cannot be read (" + c.reason +
                      "); it is left as it is, and the game runs on defaults and saves nothing");
        EXPECT_EQ(heard.lines, (std::vector{std::pair(eng::LogLevel::Warning, prefs.problem())}));
        // Unlike a damaged file, which is moved away so that saving can go on, this one blocks
        // saving for the whole run. The store says so from the start, before any value is set.
        EXPECT_TRUE(prefs.unsaved());
        prefs.SetInt("LEVEL", 4);
        EXPECT_EQ(prefs.GetInt("LEVEL", 1), 4) << "kept in memory";
        EXPECT_EQ(fs::symlink_status(file()).type(), before) << "nothing written over it";
        EXPECT_FALSE(fs::exists(dir / "prefs.json.corrupt"));
        EXPECT_FALSE(fs::exists(eng::temporaryFileOf(file())));
        EXPECT_EQ(heard.lines.size(), 1u) << "said once, at the start";
    }
}

TEST_F(PrefsStore, AFileWithoutReadPermissionIsLeftAsItIs) {
    write(file(), R"({"LEVEL": 12})");
    // Write permission stays on purpose: the store could overwrite the file, and must hold back
    // because it could not read it.
    fs::permissions(file(), fs::perms::owner_write);
    if (::access(file().c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this user reads any file (root)";
    }
    eng::Prefs prefs(dir);
    EXPECT_THAT(prefs.problem(), ::testing::HasSubstr("cannot be read (Permission denied)"));
    prefs.SetInt("LEVEL", 1);
    // Read permission is given back only so that the test itself can look at the contents.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read(file()), R"({"LEVEL": 12})") << "the player's level 12 is still there";
}

TEST_F(PrefsStore, FailingWritesAreOneWarningARunAndTheValuesWaitInMemoryForTheNextWrite) {
    Heard heard;
    eng::Prefs prefs(dir, &heard);
    prefs.SetInt("LEVEL", 2);
    ASSERT_TRUE(heard.lines.empty());
    EXPECT_FALSE(prefs.pending());
    // a folder with something in it where this process makes its temporary file: every write fails
    // (as on a full disk) until it goes
    const fs::path tmp = eng::temporaryFileOf(file());
    // The inner folder matters: an empty folder could be removed with a plain remove, and the
    // write might then succeed.
    auto block = [&] {
        fs::create_directories(tmp / "inside");
    };
    block();
    // Four failing writes here and a fifth for SettingsSoundFx must give a single warning between
    // them. The last value of each key is what a later write has to save: LEVEL 6, not 3.
    for (int level = 3; level <= 6; ++level) {
        prefs.SetInt("LEVEL", level);
    }
    prefs.SetInt("SettingsSoundFx", 0);
    EXPECT_TRUE(prefs.unsaved());
    EXPECT_TRUE(prefs.pending());
    const std::string why = "cannot write " + tmp.string() + ": it is a folder, not a file";
    EXPECT_EQ(prefs.writeError(), why);
    ASSERT_EQ(heard.lines.size(), 1u) << "one warning for the whole run of failing writes";
    EXPECT_EQ(heard.lines[0],
              std::pair(eng::LogLevel::Warning,
                        "Progress cannot be saved: " + why +
                            "; the game keeps it in memory and tries again at the next change"));
    EXPECT_EQ(read(file()), "{\"LEVEL\":2}\n") << "the last good file stays";
    prefs.retry();
    EXPECT_TRUE(prefs.pending());
    EXPECT_EQ(heard.lines.size(), 1u) << "a retry that fails again is the same spell";

    // with nothing changed, a retry saves what waits in memory
    fs::remove_all(tmp);
    // No value changes between the failure and this call, so the retry alone has to bring the file
    // up to date. It also ends the spell of failures, which is what lets the next failure be
    // reported again.
    prefs.retry();
    EXPECT_FALSE(prefs.pending());
    EXPECT_FALSE(prefs.unsaved());
    EXPECT_TRUE(prefs.writeError().empty());
    EXPECT_EQ(read(file()), "{\"LEVEL\":6,\"SettingsSoundFx\":0}\n");
    EXPECT_EQ(heard.lines.back(),
              std::pair(eng::LogLevel::Info, "Progress is saved again in " + file().string()));

    // The second spell: two failing writes add one warning to the first spell's one, and the
    // successful write after it adds a second notice of recovery.
    block();
    prefs.SetInt("LEVEL", 8);
    prefs.SetInt("LEVEL", 9);
    EXPECT_EQ(heard.count(eng::LogLevel::Warning), 2) << "a new spell of failures is told again";
    fs::remove_all(tmp);
    prefs.SetInt("LEVEL", 10); // and a change saves as well as a retry does
    EXPECT_EQ(read(file()), "{\"LEVEL\":10,\"SettingsSoundFx\":0}\n");
    EXPECT_EQ(heard.count(eng::LogLevel::Info), 2);
}

// Separates two states: unsaved means that the values are not in the file, pending that a retry
// may put them there. With a pipe in the file's place the first holds and the second does not, so
// a caller that retries while something is pending has nothing to do.
TEST_F(PrefsStore, AFileLeftAloneIsNeverPendingAndARetryWritesNothing) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    eng::Prefs prefs(dir);
    prefs.SetInt("LEVEL", 3);
    EXPECT_TRUE(prefs.unsaved());
    EXPECT_FALSE(prefs.pending());
    prefs.retry();
    // A write that went ahead would have put an ordinary file in the pipe's place.
    EXPECT_TRUE(fs::is_fifo(file()));
}

TEST_F(PrefsStore, AFolderThatCannotBeWrittenKeepsTheValuesInMemory) {
    // Neither folder exists, and the store is not expected to create them: the write fails, the
    // error says so, and the value can still be read from memory.
    eng::Prefs prefs(dir / "missing" / "deeper");
    prefs.SetInt("LEVEL", 9);
    EXPECT_EQ(prefs.GetInt("LEVEL", 1), 9);
    EXPECT_THAT(prefs.writeError(), ::testing::HasSubstr("cannot write"));
}

TEST_F(PrefsStore, AWriteToAFullDiskClosesItsFileAndRemovesTheTemporaryOne) {
    testing_disk::SmallDisk disk(dir / "disk");
    if (!disk.ok()) {
        GTEST_SKIP() << disk.why();
    }
    const fs::path data = disk.path() / "data";
    fs::create_directories(data);
    // Written while there is room, so there is a good old file that the failed write could spoil.
    ASSERT_EQ(eng::writeFileAtomically(data / "prefs.json", "{\"LEVEL\":3}\n"), "");
    disk.fill();
    // Taken after the disk is set up and filled, so that whatever those steps keep open is in both
    // counts.
    const int before = openDescriptors();
    const std::string error = eng::writeFileAtomically(data / "prefs.json", "{\"LEVEL\":4}\n");
    EXPECT_EQ(error, "cannot write " + eng::temporaryFileOf(data / "prefs.json").string() +
                         ": No space left on device");
    EXPECT_EQ(openDescriptors(), before) << "the descriptor was left open";
    // Asks about the name itself without following links, so a dangling link left there would
    // count as a leftover too.
    EXPECT_FALSE(fs::exists(fs::symlink_status(eng::temporaryFileOf(data / "prefs.json"))));
    EXPECT_EQ(read(data / "prefs.json"), "{\"LEVEL\":3}\n");
    // The same call succeeds once there is space, so the failed attempt left nothing behind that
    // blocks the next one.
    disk.makeRoom();
    EXPECT_EQ(eng::writeFileAtomically(data / "prefs.json", "{\"LEVEL\":4}\n"), "");
}

TEST_F(PrefsStore, AWriteKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    // The child rewrites a store of many keys, all holding the round number, as fast as it can and
    // is killed at a different moment each time. The file must always be whole: every key equal.
    constexpr int kKeys = 8;
    for (int attempt = 0; attempt < 12; ++attempt) {
        SCOPED_TRACE(attempt);
        {
            // Every attempt starts from a file that holds only round = -1. The block closes this
            // store before the fork, so the child opens the file by itself.
            eng::Prefs seed(dir);
            seed.DeleteAll();
            seed.SetInt("round", -1);
        }
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            eng::Prefs prefs(dir);
            // The loop has no end, so the child cannot fall through into the test's remaining
            // code; only the kill ends it. SIGKILL cannot be caught, which means that no
            // destructor or flush tidies up after it.
            for (int round = 0;; ++round) {
                for (int k = 0; k < kKeys; ++k) {
                    prefs.SetInt("key" + std::to_string(k), round);
                }
                prefs.SetInt("round", round);
            }
        }
        // From 500 microseconds on the first attempt to 500 + 1500 * 11 = 17000 on the last, so
        // the kills fall at different points of the child's work.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 1500 * attempt));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that it has ended before the file is opened below. The
        // status must show death by a signal: a child that exited by itself would have tested
        // nothing.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        eng::Prefs after(dir);
        ASSERT_TRUE(after.problem().empty()) << after.problem();
        // written key by key, so every key holds the round before its own write or that round
        const int round = after.GetInt("round", -2);
        // Killed in round 7 just after key3, for instance, the file holds 7 in key0 to key3, 6 in
        // key4 to key7 and 6 in round, which is written last. A key can therefore be one ahead of
        // round, but never behind it. The fallback of -2 is a number no store writes, so a lost
        // round key would not match the others.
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
    // Text that is valid JSON but no object gives no result at all, which is different from the
    // empty map of an empty object.
    EXPECT_EQ(eng::Prefs::parse("null"), std::nullopt);
    // a byte-order mark, as an editor may save it; white space anywhere JSON allows it
    EXPECT_EQ(eng::Prefs::parse("\xEF\xBB\xBF { \"A\" : 1 ,\n\"B\":\t[ ] }\n"),
              (std::map<std::string, int32_t>{{"A", 1}}));
    // A holds a whole number first and 2.5 last, so it must leave the values and be kept as text;
    // D is whole both times and ends as -1.
    const auto contents =
        eng::Prefs::parseContents(R"({"A": 1, "B": [ ], "C": "x\"y", "A": 2.5, "D": 3, "D": -1})");
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->values, (std::map<std::string, int32_t>{{"D", -1}}))
        << "a key written twice is its last value";
    EXPECT_EQ(contents->others,
              (std::map<std::string, std::string>{{"A", "2.5"}, {"B", "[ ]"}, {"C", R"("x\"y")"}}));
    // Writing both maps out and parsing them again must give the same split, or values carried
    // along would change a little with every save.
    EXPECT_EQ(eng::Prefs::parseContents(eng::Prefs::toJson(contents->values, contents->others)), contents);
}

// Without a folder there is no file to write, so setting a value is no failure and leaves no
// error.
TEST(PrefsText, AStoreWithoutAFolderLivesInMemory) {
    eng::Prefs prefs;
    prefs.SetInt("A", 1);
    EXPECT_EQ(prefs.GetInt("A", 0), 1);
    EXPECT_TRUE(prefs.file().empty());
    EXPECT_TRUE(prefs.writeError().empty());
}

} // namespace
