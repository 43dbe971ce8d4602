// The files a person names on the command line: a trace or a state that does not reach its file
// whole is one message and exit code 1, never a silent empty file; a pipe takes them as a file does;
// an input script saved with a byte-order mark plays as without, and a large one takes no more
// memory than its size; the tools say so when the data folder stops taking the progress.

#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <thread>

#include "program.h"

namespace {

using program::readFile;
using program::writeFile;
namespace fs = std::filesystem;

class CommandLineFiles : public program::ProgramTest {
protected:
    void TearDown() override {
        if (!mounted_.empty()) {
            ::umount2(mounted_.c_str(), MNT_DETACH);
        }
        ProgramTest::TearDown();
    }

    fs::path data() const { return dir / "data"; }

    // A folder on a disk of one page (4 KiB) that only this test and the games it starts see: the data
    // folder's probe and the first save fit, and every later save, which needs a page beside the stored
    // file, finds the disk full. Empty when this machine does not let the test mount one.
    fs::path tinyDisk(std::string& whyNot) {
        fs::path at = dir / "disk";
        fs::create_directories(at);
        // a mount of this process's own, which the machine's other processes never see
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=4k") != 0) {
            whyNot = std::string("a tmpfs cannot be mounted here (") + std::strerror(errno) +
                     "); it takes root or a user namespace";
            return {};
        }
        mounted_ = at;
        return at;
    }

private:
    fs::path mounted_;
};

TEST_F(CommandLineFiles, AStateOrTraceThatDoesNotReachItsFileIsOneMessageAndExitOne) {
    // /dev/full takes the open and fails every write: the state's only write comes at the end, after
    // the last frame, and used to be lost without a word
    for (const char* option : {"--state", "--trace"}) {
        SCOPED_TRACE(option);
        program::Ended e =
            run({"--headless", "--data-dir", data().string(), "--frames", "30", option, "/dev/full"});
        EXPECT_EQ(e.exitCode, 1);
        const std::string what = std::string(option) == "--state" ? "the state file" : "the trace file";
        EXPECT_EQ(e.err, "plinthar-rails: cannot write " + what + " /dev/full: No space left on device\n");
    }
    // a name that cannot be opened stops the run before it starts, as a wrong option does
    program::Ended e = run({"--headless", "--data-dir", data().string(), "--frames", "30", "--trace",
                            (dir / "t.jsonl").string(), "--state", (dir / "no" / "state.json").string()});
    EXPECT_EQ(e.exitCode, 2);
    EXPECT_EQ(e.err, "plinthar-rails: cannot write the state file " + (dir / "no" / "state.json").string() +
                         ": No such file or directory\n");
}

TEST_F(CommandLineFiles, APipeTakesTheStateAndTheTraceAsAFileDoes) {
    const fs::path state = dir / "state.fifo", trace = dir / "trace.fifo";
    ASSERT_EQ(::mkfifo(state.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(trace.c_str(), 0644), 0);
    // each pipe is read to its end by a reader of its own, as a shell's `| tool` would
    std::string got[2];
    std::vector<std::thread> readers;
    readers.reserve(2);
    const fs::path pipes[2] = {trace, state};
    for (int i = 0; i < 2; ++i) {
        readers.emplace_back([&, i] {
            const int fd = ::open(pipes[i].c_str(), O_RDONLY | O_CLOEXEC);
            char buf[4096];
            for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) {
                got[i].append(buf, static_cast<size_t>(n));
            }
            ::close(fd);
        });
    }
    program::Ended e = run({"--headless", "--data-dir", data().string(), "--frames", "30", "--trace",
                            trace.string(), "--state", state.string()},
                           30);
    for (const fs::path& p : pipes) {
        // a reader the game never met would wait for ever: a writer of the test's own lets it go
        ::close(::open(p.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    }
    for (std::thread& t : readers) {
        t.join();
    }
    EXPECT_EQ(e.exitCode, 0) << e.err;
    EXPECT_NE(got[0].find("\"kind\":\"scene\""), std::string::npos) << got[0];
    EXPECT_EQ(got[1].rfind("{\"t\":0.5,\"frame\":30,", 0), 0u) << got[1];
}

TEST_F(CommandLineFiles, AnInputScriptWithAByteOrderMarkPlaysAsWithout) {
    const std::string script = program::swipingScript(20);
    writeFile(dir / "plain.txt", script);
    writeFile(dir / "marked.txt", "\xEF\xBB\xBF" + script); // as some editors save it
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path folder = data() / std::to_string(i), trace = dir / ("trace" + std::to_string(i));
        program::Ended e =
            run({"--headless", "--data-dir", folder.string(), "--input",
                 (dir / (i == 0 ? "plain.txt" : "marked.txt")).string(), "--trace", trace.string()});
        ASSERT_EQ(e.exitCode, 0) << e.err;
        traces[i] = readFile(trace);
    }
    EXPECT_NE(traces[0].find("GO "), std::string::npos) << "the swipes turned the train";
    EXPECT_EQ(traces[1], traces[0]);
}

TEST_F(CommandLineFiles, ALargeInputScriptTakesAboutItsOwnSizeInMemory) {
    // 16 MiB of drags, as an hour of recorded play would give; written line by line, so that this test's
    // own memory stays small. A list of parsed events took six times the script's size.
    const fs::path big = dir / "big.txt";
    {
        std::ofstream out(big, std::ios::binary);
        char line[64];
        for (long i = 0, written = 0; written < 16L * 1024 * 1024; ++i) {
            const int n =
                std::snprintf(line, sizeof line, "%.4f move %ld %ld\n",
                              static_cast<double>(i - i % 1000) / 1000 / 60, 540 + i % 200, 960 + i % 300);
            out.write(line, n);
            written += n;
        }
    }
    const long scriptKiB = static_cast<long>(fs::file_size(big) / 1024);
    program::Ended without = run({"--headless", "--data-dir", (data() / "a").string(), "--frames", "1"});
    program::Ended with =
        run({"--headless", "--data-dir", (data() / "b").string(), "--input", big.string(), "--frames", "1"});
    ASSERT_EQ(without.exitCode, 0) << without.err;
    ASSERT_EQ(with.exitCode, 0) << with.err;
    ASSERT_GT(without.peakKiB, 0);
    // the text is held once; twice its size leaves room for the sanitizers' bookkeeping
    EXPECT_LT(with.peakKiB - without.peakKiB, 2 * scriptKiB)
        << "peak " << with.peakKiB << " KiB with the script, " << without.peakKiB << " KiB without";
}

TEST_F(CommandLineFiles, TheToolsExitOneWhenTheDataFolderStopsTakingTheProgress) {
    std::string whyNot;
    const fs::path disk = tinyDisk(whyNot);
    if (disk.empty()) {
        GTEST_SKIP() << whyNot;
    }
    // the bot's first save fits, the later ones do not: it plays on, and says so at the end
    program::Ended bot = run({"bot", "--levels", "2", "--seed", "2", "--data-dir", disk.string()});
    EXPECT_EQ(bot.exitCode, 1) << bot.err;
    EXPECT_NE(bot.err.find("\nplinthar-rails: the progress of this run is not saved: cannot write "),
              std::string::npos)
        << bot.err;
    EXPECT_NE(bot.err.find("No space left on device\n"), std::string::npos) << bot.err;

    // the checker's games keep their folders on the same disk: a game whose folder did not take the
    // record to play, or its progress, is no result
    fs::remove_all(disk / "prefs.json");
    writeFile(
        dir / "res" / "LevelsData" / "LevelsData.json",
        "{\"levelsData\": [{\"TrainSpawnLocationXY\": \"0,-3\", \"TrainInitValue\": \"2\", "
        "\"PickUpDistance\": "
        "\"0.7\", \"RotateSpeed\": \"20\", \"LevelTarget\": \"4\"}, {\"TrainSpawnLocationXY\": \"0,-3\", "
        "\"TrainInitValue\": \"2\", \"PickUpDistance\": \"0.7\", \"RotateSpeed\": \"20\", \"LevelTarget\": "
        "\"4\"}]}");
    const char* tmp = std::getenv("TMPDIR");
    const std::string before = tmp != nullptr ? tmp : "";
    ::setenv("TMPDIR", disk.c_str(), 1);
    program::Ended check =
        run({"check-levels", "--resources", (dir / "res").string(), "--seeds", "1", "--jobs", "1"});
    tmp != nullptr ? ::setenv("TMPDIR", before.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_EQ(check.exitCode, 1) << check.err;
    EXPECT_EQ(check.err.rfind("plinthar-rails: the progress of a game is not saved: cannot ", 0), 0u)
        << check.err;
}

} // namespace
