// A file named for the program's results: what is written arrives whole and in order, however the
// writes fall around the buffer, and a failure at a write, at the flush or at the close is the one
// problem reported, with the file named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/output_file.h"

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("plinthar-output-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(OutputFileTest, WritesOfAnySizeArriveWholeAndInOrder) {
    // sizes around the buffer's 8 KiB: texts that fill it, overflow it, or bypass it
    const std::vector<std::vector<size_t>> cases = {
        {},
        {1},
        {8191, 1},
        {8192},
        {8193},
        {100, 8192, 100},
        {5000, 5000, 5000},
        {3, 300000, 3},
        {8191, 2, 8191},
    };
    for (const std::vector<size_t>& sizes : cases) {
        SCOPED_TRACE(::testing::PrintToString(sizes));
        const fs::path file = dir / "out.txt";
        std::ofstream(file) << "old content to be replaced";
        eng::OutputFile out(file, "the test file");
        std::string want;
        char fill = 'a';
        for (size_t n : sizes) {
            const std::string text(n, fill++);
            out.write(text);
            want += text;
        }
        EXPECT_EQ(out.close(), "");
        EXPECT_EQ(read(file), want);
    }
}

TEST_F(OutputFileTest, AFailureIsOneProblemNamingTheFileWhereverItComes) {
    const std::string full = "cannot write the test file /dev/full: No space left on device";
    {
        eng::OutputFile out("/dev/full", "the test file");
        out.write("a line that waits in the buffer\n");
        EXPECT_EQ(out.problem(), "") << "nothing has gone out yet";
        EXPECT_EQ(out.close(), full) << "it fails as the close flushes";
    }
    {
        eng::OutputFile out("/dev/full", "the test file");
        out.write("a line\n");
        out.flush();
        EXPECT_EQ(out.problem(), full);
        out.write(std::string(100000, 'x')); // nothing more is tried
        EXPECT_EQ(out.close(), full);
    }
    const fs::path missing = dir / "no" / "such.txt";
    eng::OutputFile out(missing, "the test file");
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(out.problem(),
              "cannot write the test file " + missing.string() + ": No such file or directory");
    out.write("ignored");
    EXPECT_EQ(out.close(), out.problem());
    EXPECT_EQ(eng::writeOutput(dir, "the test file", "x"),
              "cannot write the test file " + dir.string() + ": Is a directory");
    EXPECT_EQ(eng::OutputFile().close(), "") << "a file never asked for is no failure";
}

} // namespace
