#pragma once
// What the window face's tests share: SDL's offscreen drivers, a fresh folder for each test, and
// events pushed into SDL's queue as a player's keys would come.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace window_fixture {

// The same drivers CTest sets, for a run of the test program by hand.
inline void useOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
}

// One folder a test and a process (other checkouts on the machine run the same tests at once),
// removed first when a run before left it.
inline std::filesystem::path testFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "plinthar-window-tests" /
                                (std::string(info->name()) + "." + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

inline void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

inline void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    push(e);
}

inline void pushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    push(e);
}

} // namespace window_fixture
