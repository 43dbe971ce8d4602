// plinthar-rails: the game. Without --headless it plays in a window: the window face is a program of
// its own beside this one (plinthar-rails-window), started in this one's place, so that the headless
// face never loads the window's libraries. With --headless it runs the same scene without a window,
// driven by an input script, writing a trace and a state file.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/cli.h"

namespace {

constexpr const char* kWindowProgram = "plinthar-rails-window";

// The window program sits beside this one, wherever both were built or installed.
std::filesystem::path windowProgram() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(kWindowProgram) : self.parent_path() / kWindowProgram;
}

} // namespace

int main(int argc, char** argv) {
    return app::runCommandLine(argc, argv, [argv](const app::WindowedOptions&) {
        const std::filesystem::path program = windowProgram();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(program, ec)) {
            std::cerr << "plinthar-rails: this build has no window (" << program.string()
                      << " is missing); run it with --headless\n";
            return 2;
        }
        // the same arguments: the window program reads and checks them as this one just did
        execv(program.c_str(), argv);
        std::cerr << "plinthar-rails: cannot start " << program.string() << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    });
}
