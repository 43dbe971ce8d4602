// The game killed with SIGKILL while it writes its preferences, at many moments of the write: the
// file afterwards is the old one or a new one, whole, and the next start reads it without a word.

#include <poll.h>
#include <sys/inotify.h>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/prefs.h"
#include "program.h"

namespace {

namespace fs = std::filesystem;

// The preferences' temporary files in a folder (one a process: NAME.PID.tmp).
bool isPrefsTemporary(const std::string& name) {
    return name.rfind("prefs.json.", 0) == 0 && eng::isTemporaryFileName(name);
}

std::vector<fs::path> temporaries(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (isPrefsTemporary(entry.path().filename().string())) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Opens of the preferences' temporary file in a folder: each is the start of one write.
class WriteWatch {
public:
    explicit WriteWatch(const fs::path& dir) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) {
            ::inotify_add_watch(fd_, dir.c_str(), IN_OPEN);
        }
    }
    ~WriteWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;
    bool ok() const { return fd_ >= 0; }

    // Waits until `n` writes have begun since the watch started; false if none came in `ms`.
    bool waitForWrites(int n, int ms) {
        alignas(inotify_event) char buf[4096];
        while (seen_ < n) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, ms) <= 0) {
                return false;
            }
            ssize_t len = ::read(fd_, buf, sizeof buf);
            for (ssize_t at = 0; at < len;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->len > 0 && isPrefsTemporary(e->name)) {
                    ++seen_;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return true;
    }

private:
    int fd_ = -1;
    int seen_ = 0;
};

void spin(std::chrono::microseconds d) {
    const auto until = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < until) {
    }
}

class KillSafety : public program::ProgramTest {};

TEST_F(KillSafety, AGameKilledWhileItWritesItsPreferencesLeavesTheOldFileOrTheNewAndTheNextStartReadsIt) {
    const fs::path data = dir / "data";
    program::writeFile(dir / "play.txt", program::swipingScript(600));
    constexpr int kKills = 150;
    int killedMidWrite = 0, foundOld = 0, foundNew = 0;
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        // The old file as a person would write it, with a mark of this round the game keeps: every
        // write of the game is a new text, and no other round's. It holds no catalogue index, which
        // the game stores as it starts: a write at once (the game writes only values that change).
        const int levelBefore = 5 + i / 10;
        const std::string before =
            "{\"LEVEL\": " + std::to_string(levelBefore) + ", \"round\": " + std::to_string(i) + "}";
        program::writeFile(data / "prefs.json", before);
        WriteWatch watch(data);
        ASSERT_TRUE(watch.ok()) << "inotify: " << std::strerror(errno);
        {
            program::Game game(
                {"--headless", "--data-dir", data.string(), "--input", (dir / "play.txt").string()},
                dir / "stderr.txt");
            // the first write of the run, from the moment it began to 2 ms on (a write with its two
            // fsyncs takes about a third of a millisecond here): before, during and after it
            ASSERT_TRUE(watch.waitForWrites(1, 10'000)) << "the game wrote no preferences";
            spin(std::chrono::microseconds((i * 97) % 2000));
            game.kill();
            program::Ended e = game.wait(10);
            ASSERT_EQ(e.signal, SIGKILL) << e.err;
        }
        killedMidWrite += temporaries(data).empty() ? 0 : 1;

        // the old text, or a whole new one: exactly what the store writes for the values it holds
        const std::string after = program::readFile(data / "prefs.json");
        const auto values = eng::Prefs::parse(after);
        ASSERT_TRUE(values.has_value()) << "a broken file: " << after;
        if (after == before) {
            ++foundOld;
        } else {
            ++foundNew;
            ASSERT_EQ(after, eng::Prefs::toJson(*values)) << "not a whole file of the store's";
            EXPECT_EQ(values->at("round"), i) << "a file of another round";
            EXPECT_GE(values->at("LEVEL"), levelBefore) << "a level the game never went back to";
        }

        // the next start reads it as it is, without a warning
        program::Ended next = run({"--headless", "--data-dir", data.string(), "--frames", "1", "--state",
                                   (dir / "state.json").string()});
        ASSERT_EQ(next.exitCode, 0);
        ASSERT_EQ(next.err, "");
        EXPECT_EQ(temporaries(data), std::vector<fs::path>{}) << "the killed game's temporary file stays";
        const auto state = nlohmann::json::parse(program::readFile(dir / "state.json"));
        EXPECT_EQ(state["prefs"]["LEVEL"], values->at("LEVEL"));
        EXPECT_EQ(state["prefs"]["LEVELINDEX"],
                  values->count("LEVELINDEX") != 0 ? values->at("LEVELINDEX") : 0);
    }
    // what the kills met, for the record (the log of the test run shows it)
    RecordProperty("killedMidWrite", killedMidWrite);
    RecordProperty("foundOld", foundOld);
    RecordProperty("foundNew", foundNew);
    std::printf("%d kills: %d left a temporary file (killed before the rename), %d found the old file, %d a "
                "new one\n",
                kKills, killedMidWrite, foundOld, foundNew);
    EXPECT_GT(killedMidWrite, 0) << "no kill fell inside a write";
    EXPECT_GT(foundNew, 0) << "no kill came after a write";
}

} // namespace
