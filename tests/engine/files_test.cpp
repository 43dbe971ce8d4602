// Reading a file that may have been replaced with anything: only a regular file within its size is
// read, and whatever else stands there is named without being opened or waited on. Writing one in the
// game's own folder: never through a link, never into a pipe or a device.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;
using Outcome = eng::FileText::Outcome;

// Gives each test an empty folder. The process id in its name keeps test programs running side by
// side apart, and SetUp clears what an earlier run with the same id may have left.
class ReadFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("plinthar-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream closes at the end of its statement, so the whole text is written before the path
    // is returned. Binary mode keeps the size equal to the text's length, which the cases at the
    // size limit count on.
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(ReadFile, OnlyARegularFileWithinItsSizeIsRead) {
    // Opening a pipe to read waits for a writer, and none comes here: a reader that opened it
    // would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    fs::create_symlink("/dev/zero", dir / "endless"); // would never end if it were read
    fs::create_symlink(dir / "gone", dir / "dangling");
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = (dir / "socket").string();
    // The path must leave room for a closing zero. The copy below adds none; it is there because
    // addr starts zeroed.
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    sockPath.copy(addr.sun_path, sockPath.size());
    // Binding is what makes the socket's entry in the folder; nothing has to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        fs::path file;
        Outcome outcome;
        std::string problem;
        std::string text;
    };
    // The limit itself still counts as within: 100 bytes are read, 101 are too large. A path that
    // goes on below a regular file is reported as missing, like a name that is not there. Links
    // are followed here, so "endless" is named for the device it leads to and "dangling" is
    // missing.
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
    // One byte over a limit of a whole MiB; the message then gives the limit in MiB instead of
    // bytes.
    EXPECT_EQ(eng::readFile(write("mib", std::string(eng::kMiB + 1, ' ')), eng::kMiB).problem,
              "it is larger than 1 MiB");
    ::close(sock);
}

TEST_F(ReadFile, AFileThatCannotBeOpenedSaysWhy) {
    const fs::path f = write("locked", "{}");
    // TearDown can still remove the file, because deleting needs rights on the folder, not on the
    // file.
    fs::permissions(f, fs::perms::none);
    // Root may read a file whatever its permissions, so the case cannot be made for such a user.
    if (::access(f.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "this user reads any file (root)";
    }
    eng::FileText r = eng::readFile(f, 100);
    EXPECT_EQ(r.outcome, Outcome::Unreadable);
    EXPECT_EQ(r.problem, "Permission denied");
}

// What may stand at a name the game writes in its folder, put there by anyone: each kind with what
// it points to outside the folder, which must never change.
class ForeignEntries : public ReadFile {
protected:
    struct Kind {
        const char* what;
        std::function<bool(const fs::path&)> make; // false: this machine cannot make it
        const char* reason;                        // why openOwnFile refuses it
    };
    // Lies under the test's folder only so that TearDown removes it; to the tests it is the place
    // elsewhere that must not change.
    fs::path outside() const { return dir / "outside"; }
    // A file that cannot be opened reads as empty text, so comparing with some text fails for a
    // missing file too.
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The outside file and the target of the dangling link are as they were.
    void expectOutsideUntouched() const {
        EXPECT_EQ(read(outside() / "file"), "someone's own text");
        // Writing through the dangling link would create this file. symlink_status looks at the
        // name itself, so even a link left there would count as existing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside() / "nothing-yet")));
    }
    // Makes the outside folder and file first, since the links point there and the hard link needs
    // its target to exist. The calls that make links return nothing and throw on failure, hence
    // the comma and true; mkfifo and mknod return false instead and leave the reason in errno. The
    // callables that hold this must not outlive the fixture.
    std::vector<Kind> kinds() {
        fs::create_directories(outside());
        write("outside/file", "someone's own text");
        return {
            {"a link to a file elsewhere",
             [this](const fs::path& p) { return fs::create_symlink(outside() / "file", p), true; },
             "it is a link, not a file"},
            {"a dangling link",
             [this](const fs::path& p) { return fs::create_symlink(outside() / "nothing-yet", p), true; },
             "it is a link, not a file"},
            {"a hard link to a file elsewhere",
             [this](const fs::path& p) { return fs::create_hard_link(outside() / "file", p), true; },
             "it is a hard link, a second name of a file that may be kept elsewhere"},
            {"a pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
             "it is a pipe, not a file"},
            {"a device",
             [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 7)) == 0; },
             "it is a device, not a file"},
            {"a folder", [](const fs::path& p) { return fs::create_directories(p); },
             "it is a folder, not a file"},
        };
    }
};

TEST_F(ForeignEntries, AFileOfTheGamesOwnIsOpenedAndAnythingElseIsRefusedUntouched) {
    const fs::path name = dir / "plinthar-rails.log";
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.what);
        // Removes a link itself, not what it points to, so the outside file survives from one kind
        // to the next.
        fs::remove_all(name);
        if (!k.make(name)) {
            std::printf("this machine cannot make %s (%s): not tried\n", k.what, std::strerror(errno));
            continue;
        }
        // Taken without following links: for a link, the type compared below is that of the link,
        // not of its target.
        const auto type = fs::symlink_status(name).type();
        std::string problem;
        // These flags do harm if the name is opened as it stands: O_TRUNC would empty the file
        // behind a link, O_CREAT would make the dangling link's target, and O_WRONLY would wait on
        // a pipe without a reader.
        const int fd = eng::openOwnFile(name, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, problem);
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(problem, k.reason);
        EXPECT_EQ(fs::symlink_status(name).type(), type) << "left as it was";
        expectOutsideUntouched();
    }
    // The last kind leaves a folder at the name, which would keep the file from being written.
    fs::remove_all(name);
    write("plinthar-rails.log", "the last run's lines");
    std::string problem;
    const int fd = eng::openOwnFile(name, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, problem);
    ASSERT_GE(fd, 0) << problem;
    EXPECT_EQ(::write(fd, "new\n", 4), 4);
    ::close(fd);
    // With O_APPEND alone the new line would stand after the old ones.
    EXPECT_EQ(read(name), "new\n") << "emptied, once it was known to be the game's";
}

TEST_F(ForeignEntries, WhateverStandsAtTheTemporaryNameIsReplacedNeverWrittenThrough) {
    const fs::path file = dir / "prefs.json";
    const fs::path tmp = eng::temporaryFileOf(file);
    EXPECT_EQ(tmp.filename(), "prefs.json." + std::to_string(::getpid()) + ".tmp");
    EXPECT_TRUE(eng::isTemporaryFileName(tmp.filename().string()));
    // Each misses one part of the pattern: no process id, an empty one, one with a letter in it,
    // no file name before it, no ending.
    for (const char* name :
         {"prefs.json.tmp", "prefs.json..tmp", "prefs.json.12a.tmp", ".12.tmp", "prefs.json"}) {
        EXPECT_FALSE(eng::isTemporaryFileName(name)) << name;
    }

    std::vector<Kind> all = kinds();
    // An ordinary file, cut off in the middle of its text. Its reason is empty because this test
    // does not compare reasons.
    all.push_back({"a file a killed run of this process id left",
                   [this](const fs::path& p) { return std::ofstream(p) << R"({"LEVEL": 5, "LEV)", true; },
                   ""});
    for (const Kind& k : all) {
        SCOPED_TRACE(k.what);
        fs::remove_all(tmp);
        if (!k.make(tmp)) {
            std::printf("this machine cannot make %s (%s): not tried\n", k.what, std::strerror(errno));
            continue;
        }
        // An empty result means success; otherwise it is the message that says what failed.
        EXPECT_EQ(eng::writeFileAtomically(file, "{\"LEVEL\":4}\n"), "");
        EXPECT_EQ(read(file), "{\"LEVEL\":4}\n");
        // The temporary name is gone after a successful write, whatever stood there before.
        EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        expectOutsideUntouched();
    }

    // a folder that holds something is not the game's to remove: the write fails and says why
    fs::create_directories(tmp / "inside");
    // An empty folder, one of the kinds above, is replaced; this one has a folder inside.
    EXPECT_EQ(eng::writeFileAtomically(file, "{\"LEVEL\":5}\n"),
              "cannot write " + tmp.string() + ": it is a folder, not a file");
    // The failed write leaves the file with the text of the last one that succeeded, level 4 and
    // not 5.
    EXPECT_EQ(read(file), "{\"LEVEL\":4}\n");
    EXPECT_TRUE(fs::exists(tmp / "inside"));
}

} // namespace
