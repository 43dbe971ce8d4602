// Reading a file that may have been replaced with anything: only a regular file within its size is
// read, and whatever else stands there is named without being opened or waited on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using Outcome = eng::FileText::Outcome;

// Gives each test an empty folder of its own and removes it afterwards. The process id in the name
// keeps test processes running side by side apart.
class ReadFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("plinthar-files-" + std::to_string(::getpid()));
        // A run that was cut short may have left a folder of the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(ReadFile, OnlyARegularFileWithinItsSizeIsRead) {
    // Nobody writes to this pipe, so a blocking open for reading would hang the test here.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    fs::create_symlink("/dev/zero", dir / "endless"); // would never end if it were read
    fs::create_symlink(dir / "gone", dir / "dangling");
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = (dir / "socket").string();
    // Strictly less, so that the zeroed address keeps a terminating zero after the copied path.
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    sockPath.copy(addr.sun_path, sockPath.size());
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        fs::path file;
        Outcome outcome;
        std::string problem;
        std::string text;
    };
    // The write calls create their files while the table is being filled, in order, so "ok" exists
    // by the time a path below it is tried. The limit is inclusive: 100 bytes are read, 101 are
    // refused. Links are judged by their target, so a dangling one is missing and one to /dev/zero
    // is a device.
    const Case cases[] = {
        {write("ok", "{\"LEVEL\": 3}"), Outcome::Read, "", "{\"LEVEL\": 3}"},
        {write("empty", ""), Outcome::Read, "", ""},
        {write("at-the-limit", std::string(100, 'x')), Outcome::Read, "", std::string(100, 'x')},
        {write("past-the-limit", std::string(101, 'x')), Outcome::TooLarge, "it is larger than 100 bytes",
         ""},
        {dir / "missing", Outcome::Missing, "it does not exist", ""},
        {dir / "ok" / "below-a-file", Outcome::Missing, "it does not exist", ""},
        {dir / "dangling", Outcome::Missing, "it does not exist", ""},
        {dir / "folder", Outcome::NotAFile, "it is a folder, not a file", ""},
        {dir / "pipe", Outcome::NotAFile, "it is a pipe, not a file", ""},
        {dir / "endless", Outcome::NotAFile, "it is a device, not a file", ""},
        {dir / "socket", Outcome::NotAFile, "it is a socket, not a file", ""},
    };
    for (const Case& c : cases) {
        eng::FileText r = eng::readFile(c.file, 100);
        EXPECT_EQ(r.outcome, c.outcome) << c.file;
        EXPECT_EQ(r.problem, c.problem) << c.file;
        EXPECT_EQ(r.text, c.text) << c.file;
        EXPECT_EQ(r.file, c.file);
    }
    // One byte over the limit; the message gives this limit in MiB, where the one of 100 is given
    // in bytes.
    EXPECT_EQ(eng::readFile(write("mib", std::string(eng::kMiB + 1, ' ')), eng::kMiB).problem,
              "it is larger than 1 MiB");
    ::close(sock);
}

TEST_F(ReadFile, AFileThatCannotBeOpenedSaysWhy) {
    const fs::path f = write("locked", "{}");
    // TearDown can still remove the file, since deleting needs write permission on the folder, not
    // on the file.
    fs::permissions(f, fs::perms::none);
    // A privileged user gets past the cleared permission bits, and then the failure under test
    // cannot occur.
    if (::access(f.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this user reads any file (root)";
    }
    eng::FileText r = eng::readFile(f, 100);
    EXPECT_EQ(r.outcome, Outcome::Unreadable);
    EXPECT_EQ(r.problem, "Permission denied");
}

} // namespace
