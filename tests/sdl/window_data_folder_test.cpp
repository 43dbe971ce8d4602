// The window face and its data folder: a folder that takes no file at the start or in the middle of
// play does not stop the game, which shows its notice, tries the save again every 5 s of real time
// and at the end, and says at the end when progress was lost; a folder another game is using is
// refused. Real disks that fill up or turn read-only (a small tmpfs of the test's own).

#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/headless/headless.h"
#include "app/window/windowed.h"
#include "game/scene_fixture.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/sdl/log_file.h"
#include "platform/sdl/sdl_services.h"
#include "tests/small_disk.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

using window_fixture::pushKey;

namespace {

class WindowFolder : public ::testing::Test {
protected:
    void SetUp() override {
        window_fixture::useOffscreenDrivers();
        dir_ = window_fixture::testFolder();
        fs::create_directories(dir_);
    }
    void TearDown() override {
        game.reset();
        disk.reset();
        fs::remove_all(dir_);
    }

    // The data folder on a disk of the test's own; false (and the test skipped) where none can be had.
    bool onSmallDisk() {
        disk = std::make_unique<testing_disk::SmallDisk>(dir_ / "disk");
        if (!disk->ok()) {
            return false;
        }
        data_ = disk->path() / "data";
        return true;
    }
    // Past the tutorial, at level 3: what a returning player's folder holds.
    void storeLevelThree() {
        fs::create_directories(data_);
        std::ofstream(data_ / "prefs.json") << "{\"LEVEL\": 3, \"LEVELINDEX\": 2}";
    }
    app::WindowedOptions options() {
        app::WindowedOptions o;
        o.dataDir = data_;
        o.seed = 7;
        o.record = true;
        o.logToConsole = false;
        o.frames = 1000000; // frames of exactly 1/60 s: real time is the frames' time
        return o;
    }
    void open() {
        std::ostringstream err;
        int code = -1;
        game = app::WindowedGame::create(options(), err, code);
        ASSERT_TRUE(game) << err.str();
        EXPECT_EQ(code, 0);
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            ASSERT_TRUE(game->step());
        }
    }
    bool noticeShown() { return findObject(game->engine(), "SaveNoticePanel")->activeSelf(); }
    eng::Prefs& prefs() { return game->engine().prefs(); }
    int saidStartingWith(const std::string& text) {
        int n = 0;
        for (const std::string& l : game->trace().logLines()) {
            n += l.rfind(text, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // A change of the settings, as a player makes it: M flips the sound switch, which is stored.
    void changeSomething() {
        const int32_t before = prefs().GetInt("SettingsSoundFx", 1);
        pushKey(SDLK_m);
        seconds(0.1);
        ASSERT_NE(prefs().GetInt("SettingsSoundFx", 1), before);
    }

    fs::path dir_;
    fs::path data_;
    std::unique_ptr<testing_disk::SmallDisk> disk;
    std::unique_ptr<app::WindowedGame> game;
};

TEST_F(WindowFolder, AFullOrReadOnlyFolderAtTheStartOpensTheWindowAndSavesOnceRoomComesBack) {
    if (!onSmallDisk()) {
        GTEST_SKIP() << disk->why();
    }
    struct Case {
        const char* what;
        std::function<void()> take, giveBack;
        const char* why;
    };
    const Case cases[] = {
        {"a full disk", [&] { disk->fill(); }, [&] { disk->makeRoom(); }, "No space left on device"},
        {"a read-only disk", [&] { ASSERT_TRUE(disk->setReadOnly(true)) << std::strerror(errno); },
         [&] { ASSERT_TRUE(disk->setReadOnly(false)) << std::strerror(errno); }, "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data_);
        storeLevelThree();
        c.take();
        open();
        seconds(0.1);
        EXPECT_TRUE(noticeShown()) << "at once, not at the first change";
        EXPECT_EQ(prefs().GetInt("LEVEL", 1), 3) << "it plays on from what it could read";
        EXPECT_TRUE(prefs().pending());
        const std::string warning = "Progress cannot be saved: cannot write " +
                                    eng::temporaryFileOf(data_ / "prefs.json").string() + ": " + c.why;
        EXPECT_EQ(saidStartingWith(warning), 1);
        // where no file can be made, the log and the events are one warning each, and the game goes on
        const int refused = std::string(c.why) == "Read-only file system" ? 1 : 0;
        for (const char* file : {eng::sdl::kLogFile, eng::sdl::kEventsFile}) {
            EXPECT_EQ(saidStartingWith("cannot write " + (data_ / file).string() + ": Read-only file system"),
                      refused)
                << file;
        }

        c.giveBack();
        seconds(4.5); // the next try comes 5 s after the last
        EXPECT_TRUE(prefs().pending());
        seconds(1);
        EXPECT_FALSE(prefs().pending());
        EXPECT_FALSE(noticeShown());
        EXPECT_EQ(saidStartingWith(warning), 1) << "one warning for the spell";
        EXPECT_EQ(saidStartingWith("Progress is saved again in " + (data_ / "prefs.json").string()), 1);
        EXPECT_EQ(eng::Prefs(data_).GetInt("LEVEL", 1), 3);
        game.reset();
    }
}

TEST_F(WindowFolder, ADiskThatFillsUpInPlayShowsTheNoticeAndEachFiveSecondsTriesAgain) {
    if (!onSmallDisk()) {
        GTEST_SKIP() << disk->why();
    }
    storeLevelThree();
    open();
    seconds(0.2);
    EXPECT_FALSE(noticeShown());
    disk->fill();
    changeSomething();
    const int32_t sound = prefs().GetInt("SettingsSoundFx", 1);
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(saidStartingWith("Progress cannot be saved: "), 1);
    seconds(12); // two tries that fail again: the same spell
    EXPECT_EQ(saidStartingWith("Progress cannot be saved: "), 1);
    EXPECT_TRUE(noticeShown());

    disk->makeRoom(); // and nothing changes: only the retry can save
    seconds(5.1);
    EXPECT_FALSE(prefs().pending());
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(eng::Prefs(data_).GetInt("SettingsSoundFx", 1), sound);
    EXPECT_EQ(saidStartingWith("Progress is saved again in "), 1);
}

TEST_F(WindowFolder, TheEndTriesTheLastSaveAndSaysWhenProgressIsLost) {
    if (!onSmallDisk()) {
        GTEST_SKIP() << disk->why();
    }
    struct End {
        const char* what;
        std::function<void()> ask;
    };
    const End ends[] = {
        {"a closed window",
         [] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             SDL_PushEvent(&e);
         }},
        {"SIGTERM",
         [] {
             std::raise(SIGTERM);
         }},
        {"SIGINT",
         [] {
             std::raise(SIGINT);
         }},
    };
    for (const End& end : ends) {
        for (const bool roomBack : {true, false}) {
            SCOPED_TRACE(std::string(end.what) + (roomBack ? ", room back" : ", still full"));
            fs::remove_all(data_);
            disk->makeRoom();
            storeLevelThree();
            open();
            seconds(0.2);
            disk->fill();
            changeSomething();
            const int32_t sound = prefs().GetInt("SettingsSoundFx", 1);
            ASSERT_TRUE(prefs().pending());
            if (roomBack) {
                disk->makeRoom();
            }
            end.ask();
            std::ostringstream err;
            const int code = game->run(err);
            game.reset();
            disk->makeRoom();
            if (roomBack) {
                EXPECT_EQ(code, 0) << err.str();
                EXPECT_EQ(err.str(), "");
                EXPECT_EQ(eng::Prefs(data_).GetInt("SettingsSoundFx", 1), sound);
            } else {
                EXPECT_EQ(code, 1);
                EXPECT_EQ(err.str().rfind("plinthar-rails: the progress of this run is not saved in " +
                                              data_.string() + ": cannot write ",
                                          0),
                          0u)
                    << err.str();
                EXPECT_NE(eng::Prefs(data_).GetInt("SettingsSoundFx", 1), sound);
            }
        }
    }
    EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL) << "the game's handlers went with it";
}

TEST_F(WindowFolder, ASecondGameOnTheFolderIsRefusedWithOneMessage) {
    data_ = dir_ / "data";
    storeLevelThree();
    open();
    seconds(0.1);
    const std::string message = "plinthar-rails: another game is using " + data_.string() + "\n";
    std::ostringstream err;
    int code = -1;
    EXPECT_EQ(app::WindowedGame::create(options(), err, code), nullptr);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.str(), message);

    app::HeadlessOptions headless;
    headless.dataDir = data_;
    headless.frames = 1;
    std::ostringstream headlessErr;
    EXPECT_EQ(app::runHeadless(headless, headlessErr), 1);
    EXPECT_EQ(headlessErr.str(), message);

    game.reset(); // the folder is free again
    open();
}

} // namespace
