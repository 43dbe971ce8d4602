// What a player, a level designer or a bug reporter can hand the program by mistake: numbers that
// would run nothing or wrap, and preference files, catalogues and input scripts that are cut short,
// binary, of the wrong types, huge, a folder, a pipe or a device. Each is one message that names it,
// the exit code it calls for, and nothing lost.

#include <sys/stat.h>

#include <functional>

#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/quoted.h"
#include "program.h"
#include "tests/small_disk.h"

namespace {

using program::readFile;
using program::writeFile;
namespace fs = std::filesystem;

// Feeds the real program bad numbers, bad files and bad disks, row by row from tables, and
// compares its exit code and the full text of standard error with what each row expects. The
// preferences, catalogue and script tests share one kind of row: a maker puts something at a path,
// the program runs, and the path is then filled into the expected message. Unusable preferences
// are a warning and exit code 0, while a bad option, catalogue or script ends with 2. The last two
// tests use a small disk to tell a folder that takes nothing from a save that fails during play.
class HostileInput : public program::ProgramTest {
protected:
    fs::path data() const { return dir / "data"; }
};

TEST_F(HostileInput, NumbersThatWouldRunNothingWrapOrOverflowAreOneMessageAndExitTwo) {
    // The two length limits agree: 3600000 seconds at 60 frames a second are 216000000 frames.
    const std::string seconds =
        "--seconds must be a number from 1/60 (one frame) to 3600000 (1000 hours), not ";
    const std::string frames = "--frames must be a whole number from 1 to 216000000 (1000 hours), not ";
    const std::string seed = "--seed must be a whole number from 0 to 18446744073709551615, not ";
    struct Case {
        std::string option, value, message;
    };
    // Among the rows are values just past a limit or in a form that a lenient reader would take:
    // 0.001 s is 0.06 of a frame, '1,5' could be read as 1, seed -1 could wrap to
    // 18446744073709551615, and 18446744073709551616 is one more than 64 bits hold. The escape
    // sequence must come back as visible text, so that the message does not act on the terminal.
    const Case cases[] = {
        {"--seconds", "nan", seconds + "'nan'"},
        {"--seconds", "inf", seconds + "'inf'"},
        {"--seconds", "1e300", seconds + "'1e300'"},     // more frames than a count holds
        {"--seconds", "3600001", seconds + "'3600001'"}, // past the longest run
        {"--seconds", "0.001", seconds + "'0.001'"},     // less than a frame
        {"--seconds", "-1", seconds + "'-1'"},
        {"--seconds", "1,5", seconds + "'1,5'"},
        {"--frames", "0x10", frames + "'0x10'"},
        {"--frames", "0", frames + "'0'"},
        {"--frames", "216000001", frames + "'216000001'"},
        {"--frames", "99999999999999999999999", frames + "'99999999999999999999999'"},
        {"--frames", "1.5", frames + "'1.5'"},
        {"--seed", "-1", seed + "'-1'"},
        {"--seed", "18446744073709551616", seed + "'18446744073709551616'"},
        {"--seed", "1e3", seed + "'1e3'"},
        {"--seed", "\x1b[2J", seed + "'\\x1b[2J'"},
        {"--screen", "\x1b[2J", "--screen takes WIDTHxHEIGHT in pixels, e.g. 1080x1920, not '\\x1b[2J'"},
        {"--game-speed", "50", "--game-speed must be 100, 85 or 70 (percent), not '50'"},
        {"--game-speed", "85.0", "--game-speed must be 100, 85 or 70 (percent), not '85.0'"},
        {"--game-speed", "", "--game-speed must be 100, 85 or 70 (percent), not ''"},
        {"--text-size", "120", "--text-size must be 100, 125 or 150 (percent), not '120'"},
        {"--reduced-motion", "yes", "--reduced-motion must be 0 or 1, not 'yes'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + eng::quoted(c.value));
        fs::remove_all(data());
        program::Ended e = run({"--headless", "--data-dir", data().string(), c.option, c.value, "--trace",
                                (dir / "t").string()});
        EXPECT_EQ(e.exitCode, 2);
        EXPECT_EQ(e.err, "plinthar-rails: " + c.message + "\n");
        EXPECT_FALSE(fs::exists(dir / "t")) << "nothing ran";
    }
    // the edges that are fine
    for (const auto& [option, value, frame] : {std::tuple{"--seconds", "0.0167", 1},
                                               {"--seconds", "0.5", 30},
                                               {"--frames", "1", 1},
                                               {"--seed", "18446744073709551615", 600},
                                               {"--seed", "007", 600},
                                               {"--game-speed", "70", 600}}) { // ten seconds of real time
        SCOPED_TRACE(std::string(option) + " " + value);
        program::Ended e = run({"--headless", "--data-dir", data().string(), option, value, "--state",
                                (dir / "state.json").string()});
        EXPECT_EQ(e.exitCode, 0) << e.err;
        // The comma after the number makes the match exact: without it, frame 1 would also be
        // found in 10 or 16.
        EXPECT_NE(readFile(dir / "state.json").find("\"frame\":" + std::to_string(frame) + ","),
                  std::string::npos);
    }
}

// One hostile file: what to put where, and what the program says.
struct FileCase {
    const char* what;
    std::function<void(const fs::path&)> make; // makes the file at this path
    int exitCode;
    std::string message; // standard error; "{F}" stands for the file's path
};

void plain(const fs::path& p, const std::string& text) {
    writeFile(p, text);
}
// The lambda keeps its own copy of the content, because the row is used after this call has
// returned.
FileCase text(const char* what, std::string content, int exitCode, std::string message) {
    return {what, [content](const fs::path& p) { plain(p, content); }, exitCode, std::move(message)};
}
FileCase folder(int exitCode, std::string message) {
    return {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, exitCode,
            std::move(message)};
}
FileCase pipe(int exitCode, std::string message) {
    return {"a pipe (which used to hold the start)",
            [](const fs::path& p) {
                fs::create_directories(p.parent_path());
                // Nobody opens the other end, so a program that simply opened the pipe for reading
                // would block until the time limit. ASSERT leaves only this lambda on failure, not
                // the test that called it.
                ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
            },
            exitCode, std::move(message)};
}
FileCase device(int exitCode, std::string message) {
    return {"a device that never ends",
            [](const fs::path& p) {
                fs::create_directories(p.parent_path());
                // A link to /dev/zero needs no special rights, unlike making a device node, and
                // reading it to the end would never finish. The expected messages say device, not
                // link, so the program has to judge what the link leads to.
                fs::create_symlink("/dev/zero", p);
            },
            exitCode, std::move(message)};
}

std::string replaced(std::string message, const fs::path& file) {
    // The search resumes at the start of the text just put in, so the path must not hold {F}
    // itself, or the loop would not end.
    for (size_t at = message.find("{F}"); at != std::string::npos; at = message.find("{F}", at)) {
        message.replace(at, 3, file.string());
    }
    return message;
}

TEST_F(HostileInput, APreferencesFileThatCannotBeUsedIsOneWarningAndThePlayGoesOn) {
    const std::string damaged = "plinthar-rails: warning: The preferences file {F} is damaged (";
    const std::string setAside =
        "); it was set aside as prefs.json.corrupt and the game starts from defaults\n";
    const std::string leftAlone = "plinthar-rails: warning: The preferences file {F} cannot be read (";
    const std::string onDefaults =
        "); it is left as it is, and the game runs on defaults and saves nothing\n";
    auto keyWarning = [](const std::string& key) {
        return "plinthar-rails: warning: The preferences file {F} holds " + key +
               ", not a whole number within 32 bits; the game reads its default in its place and keeps the "
               "value in the file\n";
    };
    // Three outcomes are told apart: a file that is not a usable object is set aside, a value of
    // the wrong type costs that key alone, and something that is not a file stays where it is.
    // 4294967297 is 2^32 + 1 and would turn into level 1 if cut to 32 bits. The huge row is a
    // valid empty object of 1 MiB plus two bytes, so its size alone rules it out. The binary row
    // gives its length, since a plain literal would end at the leading zero byte.
    const FileCase cases[] = {
        text("cut short", "{\"LEVEL\": 3,", 0, damaged + "it is not a JSON object" + setAside),
        text("binary", std::string("\x00\xff\x1b[2J", 6), 0, damaged + "it is not a JSON object" + setAside),
        text("a list", "[3, 2]", 0, damaged + "it is not a JSON object" + setAside),
        // a value of another type is that key's problem alone: the file stays, the key reads as its default
        text("a text for a number", "{\"LEVEL\": \"3\"}", 0, keyWarning("'LEVEL': '\"3\"'")),
        text("a number past 32 bits", "{\"LEVEL\": 4294967297}", 0, keyWarning("'LEVEL': '4294967297'")),
        text("a terminal's escape in a key", "{\"\\u001b[2J\": true}", 0, keyWarning("'\\x1b[2J': 'true'")),
        text("huge", "{" + std::string(eng::kMiB, ' ') + "}", 0,
             damaged + "it is larger than 1 MiB" + setAside),
        folder(0, leftAlone + "it is a folder, not a file" + onDefaults),
        pipe(0, leftAlone + "it is a pipe, not a file" + onDefaults),
        device(0, leftAlone + "it is a device, not a file" + onDefaults),
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data());
        const fs::path f = data() / "prefs.json";
        c.make(f);
        // Taken before the run and without following links, so the device row compares the link
        // itself, not /dev/zero behind it.
        const auto type = fs::symlink_status(f).type();
        program::Ended e = run({"--headless", "--data-dir", data().string(), "--frames", "3"}, 20);
        EXPECT_FALSE(e.timedOut);
        EXPECT_EQ(e.exitCode, c.exitCode);
        EXPECT_EQ(e.err, replaced(c.message, f));
        if (c.message.find("set aside") != std::string::npos) {
            EXPECT_TRUE(fs::exists(data() / "prefs.json.corrupt"));
            EXPECT_NE(readFile(f).find("\"LEVEL\":1"), std::string::npos) << "the new run saved its progress";
        } else {
            EXPECT_EQ(fs::symlink_status(f).type(), type) << "left as it was";
            EXPECT_FALSE(fs::exists(data() / "prefs.json.corrupt"));
        }
    }
}

TEST_F(HostileInput, APreferencesFileWithOneOddKeyKeepsThePlayersLevelAndALevelBelowOneIsLevelOne) {
    struct Case {
        const char* what;
        std::string file;
        std::string warning;                     // standard error; "{F}" stands for the file's path
        int32_t level;                           // the level played and stored
        std::map<std::string, std::string> kept; // the file's other keys after the run, as they stand
    };
    // 7.0 has no fraction and counts as a whole number, so that row warns about Note alone. Level
    // -7 is corrected in the file too: 1 is expected both in the state and in the stored
    // preferences.
    const Case cases[] = {
        {"a flag of a newer version",
         R"({"LEVEL": 7, "LEVELINDEX": 6, "X": true})",
         "plinthar-rails: warning: The preferences file {F} holds 'X': 'true', not a whole number within 32 "
         "bits; the game reads its default in its place and keeps the value in the file\n",
         7,
         {{"X", "true"}}},
        {"a level written as a decimal",
         R"({"LEVEL": 7.0, "LEVELINDEX": 6, "Note": "hi"})",
         "plinthar-rails: warning: The preferences file {F} holds 'Note': '\"hi\"', not a whole number "
         "within 32 bits; the game reads its default in its place and keeps the value in the file\n",
         7,
         {{"Note", R"("hi")"}}},
        {"a level below 1",
         R"({"LEVEL": -7, "LEVELINDEX": 0})",
         "plinthar-rails: warning: Stored LEVEL -7 is below 1; the game plays level 1\n",
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data());
        const fs::path f = data() / "prefs.json";
        writeFile(f, c.file);
        program::Ended e = run({"--headless", "--data-dir", data().string(), "--frames", "3", "--state",
                                (dir / "state.json").string()},
                               20);
        EXPECT_EQ(e.exitCode, 0);
        EXPECT_EQ(e.err, replaced(c.warning, f));
        const std::string state = readFile(dir / "state.json");
        EXPECT_NE(state.find("\"level\":" + std::to_string(c.level) + ","), std::string::npos) << state;
        const auto after = eng::Prefs::parseContents(readFile(f));
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->values.at("LEVEL"), c.level);
        // The other keys are held as raw JSON text, so the string hi is compared with its quotes.
        EXPECT_EQ(after->others, c.kept);
        EXPECT_FALSE(fs::exists(data() / "prefs.json.corrupt"));
    }
}

TEST_F(HostileInput, ACatalogueGivenOnTheCommandLineThatCannotBePlayedIsOneMessageAndExitTwo) {
    const fs::path res = dir / "res";
    const std::string cannot = "plinthar-rails: cannot read the level catalogue {F}: ";
    const std::string bad = "plinthar-rails: {F}: the level catalogue ";
    // The column is where reading stopped: the cut text has 16 characters, so the error is
    // reported at column 17, just past its end. The huge row is one byte over the 16 MiB limit.
    // The missing row still makes the LevelsData folder, so that the complaint is about the file
    // and not about --resources itself.
    const FileCase cases[] = {
        text("cut short", "{\"levelsData\": [", 2, bad + "is not valid JSON (line 1, column 17)\n"),
        text("binary", std::string("\x00\xff\x1b[2J", 6), 2, bad + "is not valid JSON (line 1, column 1)\n"),
        text("records of the wrong type", "{\"levelsData\": {\"LevelIndex\": 0}}", 2,
             bad + "has no \"levelsData\" array\n"),
        text("empty", "", 2, bad + "is empty\n"),
        text("huge", std::string(16 * eng::kMiB + 1, ' '), 2, cannot + "it is larger than 16 MiB\n"),
        {"missing", [](const fs::path& p) { fs::create_directories(p.parent_path()); }, 2,
         cannot + "it does not exist\n"},
        folder(2, cannot + "it is a folder, not a file\n"),
        pipe(2, cannot + "it is a pipe, not a file\n"),
        device(2, cannot + "it is a device, not a file\n"),
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(res);
        fs::remove_all(data());
        const fs::path f = res / "LevelsData" / "LevelsData.json";
        c.make(f);
        program::Ended e =
            run({"--headless", "--data-dir", data().string(), "--resources", res.string()}, 20);
        EXPECT_FALSE(e.timedOut);
        EXPECT_EQ(e.exitCode, c.exitCode);
        EXPECT_EQ(e.err, replaced(c.message, f));
        // No data folder means the catalogue was judged before anything was created for the run.
        EXPECT_FALSE(fs::exists(data())) << "nothing ran";
    }
    // the folder itself
    writeFile(dir / "a-file", "x");
    for (const auto& [folderGiven, message] :
         {std::pair{dir / "nowhere", std::string(": there is no such folder")},
          {dir / "a-file", ": it is not a folder"}}) {
        program::Ended e =
            run({"--headless", "--data-dir", data().string(), "--resources", folderGiven.string()});
        EXPECT_EQ(e.exitCode, 2);
        EXPECT_EQ(e.err, "plinthar-rails: --resources " + folderGiven.string() + message + "\n");
    }
}

TEST_F(HostileInput, AnInputScriptThatCannotBePlayedIsOneShortMessageAndExitTwo) {
    const std::string cannot = "{F}: cannot read the input script: ";
    const FileCase cases[] = {
        text("cut short", "0.5 down 540 960\n0.6 move 540", 2, "{F}:2: 'move' takes two numbers, X and Y\n"),
        text("binary", std::string("\x00\x01\xff\x1b[2J down 1 2\n", 16), 2,
             "{F}:1: expected a time in seconds from 0 to 3600000 (1000 hours) first, found "
             "'\\x00\\x01\\xff\\x1b[2J'\n"),
        text("a word for a number", "0.5 down five 960\n", 2,
             "{F}:1: 'down' needs numbers for X and Y, found 'five' and '960'\n"),
        text("a time past the longest run", "1e300 key R\n", 2,
             "{F}:1: expected a time in seconds from 0 to 3600000 (1000 hours) first, found '1e300'\n"),
        text("a 2 MB word", "0.5 " + std::string(2'000'000, 'w') + "\n", 2,
             "{F}:1: unknown event '" + std::string(40, 'w') +
                 "'... (expected down, move, up, cancel or key)\n"),
        text("huge", std::string(64 * eng::kMiB + 1, '\n'), 2, cannot + "it is larger than 64 MiB\n"),
        {"missing", [](const fs::path&) {}, 2, cannot + "it does not exist\n"},
        folder(2, cannot + "it is a folder, not a file\n"),
        pipe(2, cannot + "it is a pipe, not a file\n"),
        device(2, cannot + "it is a device, not a file\n"),
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path f = dir / "input" / "script.txt";
        fs::remove_all(f.parent_path());
        // The folder is made here because the missing row's maker does nothing: with the folder in
        // place, just the script itself is absent.
        fs::create_directories(f.parent_path());
        c.make(f);
        program::Ended e = run({"--headless", "--data-dir", data().string(), "--input", f.string(), "--trace",
                                (dir / "t").string()},
                               20);
        EXPECT_FALSE(e.timedOut);
        EXPECT_EQ(e.exitCode, c.exitCode);
        EXPECT_EQ(e.err, replaced(c.message, f));
        // A bad script has to be refused before the trace file is opened, or an empty trace would
        // be left behind.
        EXPECT_FALSE(fs::exists(dir / "t")) << "nothing ran";
    }
}

TEST_F(HostileInput, ADataFolderThatTakesNoFileIsExitTwoAndLeavesNothingBehind) {
    testing_disk::SmallDisk disk(dir / "disk");
    if (!disk.ok()) {
        GTEST_SKIP() << disk.why();
    }
    const fs::path data = disk.path() / "data";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* why;
    };
    // Both rows act on the disk after the preferences are stored, so the game finds its file there
    // in a place where it cannot write. The lambdas hold the disk by reference, so it must outlive
    // the table.
    const Case cases[] = {
        {"a full disk", [&] { disk.fill(); }, "No space left on device"},
        {"a read-only disk", [&] { ASSERT_TRUE(disk.setReadOnly(true)) << std::strerror(errno); },
         "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the disk must be writable before room is made, the old folder removed
        // and the new file stored, and the row before may have left it full.
        disk.setReadOnly(false);
        disk.makeRoom();
        fs::remove_all(data);
        writeFile(data / "prefs.json", "{\"LEVEL\":3}\n"); // without the catalogue index: a write at once
        c.make();
        program::Ended e = run({"--headless", "--data-dir", data.string(), "--frames", "1"});
        EXPECT_EQ(e.exitCode, 2);
        EXPECT_EQ(e.err,
                  "plinthar-rails: cannot write in the data folder " + data.string() + ": " + c.why + "\n");
        disk.setReadOnly(false);
        // The player's file must be the same to the byte, so a failed write may not have begun by
        // emptying it.
        EXPECT_EQ(readFile(data / "prefs.json"), "{\"LEVEL\":3}\n");
        for (const auto& entry : fs::directory_iterator(data)) {
            // The lock file may stay; a temporary or probe file may not.
            EXPECT_TRUE(entry.path().filename() == "prefs.json" || entry.path().filename() == eng::kLockFile)
                << entry.path() << " left behind";
        }
    }
}

TEST_F(HostileInput, ARunWhoseProgressCannotBeSavedSaysSoOnceAndExitsOne) {
    testing_disk::SmallDisk disk(dir / "disk");
    if (!disk.ok()) {
        GTEST_SKIP() << disk.why();
    }
    const fs::path data = disk.path() / "data";
    fs::create_directories(data);
    disk.fill(1); // room for the lock file, none for the preferences a first run stores at once
    // Started as a Game and not through run, because the temporary file's name holds the process
    // id: process 123 writes prefs.json.123.tmp.
    program::Game game({"--headless", "--data-dir", data.string(), "--seconds", "30"}, dir / "stderr.txt");
    const fs::path tmp = data / ("prefs.json." + std::to_string(game.pid()) + ".tmp");
    program::Ended e = game.wait(60);
    const std::string why = "cannot write " + tmp.string() + ": No space left on device";
    // Exit code 1, not the 2 of the test above: the folder took the lock file, so the game started
    // and played, and only the saving failed.
    EXPECT_EQ(e.exitCode, 1);
    // The whole of standard error is compared, so a second warning during the 30 seconds would
    // fail the test. The same reason appears twice: once when the save fails, once at the end.
    EXPECT_EQ(e.err, "plinthar-rails: warning: Progress cannot be saved: " + why +
                         "; the game keeps it in memory and tries again at the next change\n"
                         "plinthar-rails: the progress of this run is not saved: " +
                         why + "\n");
    // A save that fails must take its own unfinished file away.
    EXPECT_FALSE(fs::exists(tmp));
}

} // namespace
