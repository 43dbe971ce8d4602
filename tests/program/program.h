#pragma once
// Runs the game program (plinthar-rails) as a player, a tool or a crash would: its exit code, what
// it wrote on standard error, its peak memory, and a kill at the moment a test chooses.

#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace program {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

struct Ended {
    int exitCode = -1; // -1 when it did not exit by itself
    int signal = 0;    // the signal that ended it, if one did
    bool timedOut = false;
    std::string err;  // standard error
    long peakKiB = 0; // its peak resident memory
};

// One run of the program, started at once; standard output is dropped, standard error kept.
class Game {
public:
    explicit Game(const std::vector<std::string>& args, const fs::path& errFile) : errFile_(errFile) {
        std::vector<std::string> argv{PLINTHAR_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw; // made before the fork: the child only calls what is safe there
        raw.reserve(argv.size() + 1);
        for (auto& a : argv) {
            raw.push_back(a.data());
        }
        raw.push_back(nullptr);
        // closed by the exec: until it is, the child is still a copy of this test, whose memory is not
        // the program's
        int started[2];
        if (::pipe2(started, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(err, 2);
            ::execv(raw[0], raw.data());
            ::_exit(127);
        }
        ::close(started[1]);
        char ignored = 0;
        while (::read(started[0], &ignored, 1) < 0 && errno == EINTR) {
        }
        ::close(started[0]);
    }
    ~Game() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait(0);
        }
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    pid_t pid() const { return pid_; }
    void kill() { ::kill(pid_, SIGKILL); }
    // Waits for the end, at most `seconds` (then it is killed and counts as timed out).
    Ended wait(double seconds) {
        Ended e;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int polls = 0;; ++polls) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                e.timedOut = true;
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            if (polls % 10 == 0) {
                e.peakKiB = std::max(e.peakKiB, highWaterKiB());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        waited_ = true;
        e.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        e.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        e.err = readFile(errFile_);
        return e;
    }

private:
    // The program's own peak memory so far, as the kernel keeps it for its address space. (The peak
    // that wait4 reports would count the copy of this test's memory the fork made before the exec.)
    long highWaterKiB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmHWM:", 0) == 0) {
                return std::stol(line.substr(6));
            }
        }
        return 0;
    }

    fs::path errFile_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

// Runs the program to its end (at most `seconds`).
inline Ended run(const std::vector<std::string>& args, const fs::path& errFile, double seconds = 60) {
    Game g(args, errFile);
    return g.wait(seconds);
}

// An input script of swipes from the middle of the screen in every direction, one every 0.4 to 1.6
// seconds for `seconds`: the train turns, eats, crashes and wins now and then. The same every time.
inline std::string swipingScript(double seconds, uint32_t seed = 1) {
    std::ostringstream out;
    uint32_t state = seed;
    auto next = [&] { // xorshift: a fixed sequence on every machine
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    const int dx[] = {0, 0, -100, 100}, dy[] = {100, -100, 0, 0};
    double t = 0.5;
    while (t < seconds) {
        const uint32_t d = next() % 4;
        out << t << " down 540 960\n"
            << t + 0.02 << " move " << 540 + dx[d] << " " << 960 + dy[d] << "\n"
            << t + 0.04 << " up " << 540 + dx[d] << " " << 960 + dy[d] << "\n";
        t += 0.4 + static_cast<double>(next() % 1201) / 1000.0;
    }
    return out.str();
}

// A fresh folder for one test, removed after it.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / "plinthar-program-tests" /
              (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Ended run(const std::vector<std::string>& args, double seconds = 60) {
        return program::run(args, dir / "stderr.txt", seconds);
    }

    fs::path dir;
};

} // namespace program
