// The data folder is the game's own: one game at a time (the lock), and nothing that stands at a name
// the game writes there (a link, a pipe, a device, a folder) is written through or makes it wait.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <functional>

#include "platform/data_folder.h"
#include "platform/prefs.h"
#include "program.h"

namespace {

using program::readFile;
using program::writeFile;
namespace fs = std::filesystem;

// Runs the real program as separate processes on a data folder inside the test's own directory and
// judges it from outside, by exit code, standard error and the files left on disk. One test keeps
// a long game running, tries a second on the same folder, then kills the first and reads what it
// stored. The other puts links, pipes, devices and folders at names the game uses and checks that
// the run ends in time with the outside file untouched. Both empty the folder before each round,
// so no round sees the files of the one before.
class DataFolder : public program::ProgramTest {
protected:
    fs::path data() const { return dir / "data"; }
};

// Waits until the game has taken the folder (its process id is in the lock file).
bool waitForLock(const fs::path& data, pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        // The whole text must match, newline included, so a number written only in part or left by
        // another process does not count as taken.
        if (readFile(data / eng::kLockFile) == std::to_string(pid) + "\n") {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST_F(DataFolder, ASecondGameOnTheFolderIsRefusedAndTheFirstPlaysOnWithItsFileWhole) {
    writeFile(dir / "play.txt", program::swipingScript(120));
    // 3600000 seconds is the longest run the program accepts, so the first game is still playing
    // when the second is tried and when the kill comes.
    const std::vector<std::string> playing = {
        "--headless", "--data-dir", data().string(), "--input", (dir / "play.txt").string(),
        "--seconds",  "3600000"};
    struct Second {
        const char* what;
        std::vector<std::string> args;
    };
    const Second seconds[] = {
        {"headless", {"--headless", "--data-dir", data().string(), "--frames", "1"}},
        {"the bot", {"bot", "--data-dir", data().string(), "--levels", "1"}},
    };
    for (const Second& second : seconds) {
        SCOPED_TRACE(second.what);
        fs::remove_all(data());
        program::Game first(playing, dir / "first.txt");
        // Without this wait the second game could take the folder first, and the refusal would
        // fall on the wrong one.
        ASSERT_TRUE(waitForLock(data(), first.pid()));
        program::Ended refused = run(second.args, 20);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "plinthar-rails: another game is using " + data().string() + "\n");
        EXPECT_EQ(readFile(data() / eng::kLockFile), std::to_string(first.pid()) + "\n")
            << "the lock is the first's";
        // the first plays its wins and losses on; stopped at any moment, its file is whole
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // SIGKILL gives the game no chance to tidy up, so a whole file here depends on how each
        // save is written, not on an orderly exit.
        first.kill();
        EXPECT_EQ(first.wait(10).signal, SIGKILL);
        const auto stored = eng::Prefs::parse(readFile(data() / "prefs.json"));
        ASSERT_TRUE(stored.has_value()) << readFile(data() / "prefs.json");
        EXPECT_GT(stored->at("LEVEL"), 0);
        // once the first has ended, however it ended, the folder is free
        EXPECT_EQ(run(second.args, 60).exitCode, 0);
    }
}

// The names the game writes in its folder, by face, and what may stand there.
TEST_F(DataFolder, NothingAtANameTheGameWritesIsWrittenThroughOrMakesItWait) {
    const fs::path outside = dir / "outside";
    struct Kind {
        const char* what;
        std::function<bool(const fs::path&)> make; // false: this machine cannot make it
    };
    // The filesystem calls that make links return nothing and throw on failure, so the comma
    // supplies the true; mkfifo and mknod report failure by their result and leave the reason in
    // errno.
    const Kind kinds[] = {
        {"a link to a file elsewhere",
         [&](const fs::path& p) {
             return fs::create_symlink(outside / "file", p), true;
         }},
        {"a dangling link",
         [&](const fs::path& p) {
             return fs::create_symlink(outside / "nothing-yet", p), true;
         }},
        {"a hard link to a file elsewhere",
         [&](const fs::path& p) {
             // A hard link looks like an ordinary file to a type check, yet writing in place would
             // change outside/file, since both names share one inode.
             return fs::create_hard_link(outside / "file", p), true;
         }},
        {"a pipe",
         [](const fs::path& p) {
             return ::mkfifo(p.c_str(), 0644) == 0;
         }},
        {"a device",
         [](const fs::path& p) {
             return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 7)) == 0;
         }},
        {"a folder",
         [](const fs::path& p) {
             return fs::create_directories(p / "inside");
         }},
    };
    struct Face {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> names;
    };
    std::vector<Face> faces = {
        {"headless",
         {"--headless", "--data-dir", data().string(), "--seconds", "3"},
         {eng::kLockFile, "prefs.json", "prefs.json.tmp"}},
    };
    const bool window = fs::exists(fs::path(PLINTHAR_PROGRAM).parent_path() / "plinthar-rails-window");
    if (window) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        faces.push_back({"the window",
                         {"--data-dir", data().string(), "--seed", "3", "--frames", "60"},
                         {"plinthar-rails.log", "events.jsonl", eng::kLockFile, "plinthar-rails.log.4",
                          "events.jsonl.1", "prefs.json"}});
    } else {
        std::printf("this build has no window: its files are not tried\n");
    }
    for (const Face& face : faces) {
        for (const std::string& name : face.names) {
            for (const Kind& kind : kinds) {
                SCOPED_TRACE(std::string(face.what) + ", " + kind.what + " at " + name);
                fs::remove_all(data());
                fs::remove_all(outside);
                writeFile(outside / "file", "someone's own text");
                writeFile(data() / "prefs.json", "{\"LEVEL\": 3, \"LEVELINDEX\": 2}");
                // The name is cleared last because it may be prefs.json itself, just written
                // above; making a link, a pipe or a device fails on a name that is taken.
                fs::remove(data() / name);
                if (!kind.make(data() / name)) {
                    std::printf("this machine cannot make %s (%s): not tried\n", kind.what,
                                std::strerror(errno));
                    continue;
                }
                program::Ended e = run(face.args, 30);
                ASSERT_FALSE(e.timedOut) << "the game waited at it";
                EXPECT_EQ(e.exitCode, 0) << e.err;
                EXPECT_EQ(readFile(outside / "file"), "someone's own text");
                // symlink_status does not follow links, so this asks whether anything at all was
                // created at the dangling link's target.
                EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "nothing-yet")));
                // said once at most, in one line that names it
                std::istringstream lines(e.err);
                int naming = 0;
                for (std::string line; std::getline(lines, line);) {
                    naming += line.find(name) != std::string::npos ? 1 : 0;
                }
                EXPECT_LE(naming, 1) << e.err;
                if (name == eng::kLockFile) {
                    const std::string warning = "plinthar-rails: warning: The lock file " +
                                                (data() / name).string() + " cannot be used (";
                    // rfind from position 0 tests that the output begins with the warning; the
                    // reason in the brackets differs by kind, so it is not compared.
                    EXPECT_EQ(e.err.rfind(warning, 0), 0u) << e.err;
                    EXPECT_NE(
                        e.err.find("); the game runs without it, and another game on this folder is not "
                                   "kept out\n"),
                        std::string::npos)
                        << e.err;
                }
            }
        }
    }
}

} // namespace
