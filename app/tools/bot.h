#pragma once
// The autoplay bot: plays the real scene headless through the input a player gives, swipes and taps
// at screen pixels, built as an input script's events would be (never by writing the game's state).
// It reads the board to decide (app/bot_planner.h says how it steers), answers the tutorial (a swipe
// up, then the tap on row 5), and tells how each level ended and why, from the game's own trace.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/headless/headless.h"
#include "app/tools/bot_planner.h"
#include "app/tools/input_recorder.h"

namespace app {

struct LevelResult {
    enum class Outcome { Won, Lost, OutOfTime };
    // why a level was lost
    enum class Loss { None, LeftTheBoard, OwnTrain, Obstacle };

    int32_t level = 0;  // as the player sees it
    int32_t record = 0; // the catalogue record it plays
    int32_t target = 0;
    Outcome outcome = Outcome::OutOfTime;
    Loss loss = Loss::None;
    std::string why;
    double seconds = 0; // game seconds from the level's start to its end
};

const char* outcomeName(LevelResult::Outcome o);

class Bot {
public:
    // Plays `game` from where it stands (a new game: from its first frame). Every frame's input also
    // goes to `recorder` when there is one.
    explicit Bot(HeadlessGame& game, InputRecorder* recorder = nullptr);

    // Plays the level under way, or the next one to start, to its win or loss, or until `budget` seconds
    // of real (frame) time have passed since it started.
    LevelResult playLevel(double budget);
    // One frame: reads the board, decides, and plays the frame with its input.
    void step();

    // The bot's view of the board now (what the planner decides from).
    const bot::Sight& look();

private:
    // The view without the way behind the locomotive (`path`, `straightFor`), and that way.
    const bot::Sight& glance();
    void lookBehind();
    void decide();
    void swipe(bot::Heading h);
    void tap();
    std::string whyLost(LevelResult& r);

    HeadlessGame& game_;
    InputRecorder* recorder_;
    bot::Planner planner_;
    bot::Sight sight_;
    std::deque<eng::PointerState> gesture_; // the pointer of the coming frames of a swipe or a tap
    eng::Vec2 pointer_;                     // where the pointer is, held or not
    size_t seen_ = 0;                       // trace events looked at
    bool levelUnderWay_ = false;
    LevelResult current_;              // the level under way, as it started
    std::optional<LevelResult> ended_; // the level that has just ended
    double startedAt_ = 0;             // game time of the level's start
    double startedAtReal_ = 0; // and real (frame) time: the budget counts it, as the level clock may stand
    bool escape_ = false;      // Escape in the next frame
    double despawnSince_[2] = {-1, -1}; // when each block began to blink out, or -1
    bool sized_ = false;                // the locomotive's and the wagons' sizes read this level
    bool blockSized_ = false;           // the blocks' size read this level
    // A frame of 1/60 s runs a fixed step of 0.02 s in five frames of six: the last frame seen to run
    // none while the train drove, which tells the others.
    int64_t steplessFrame_ = -1;

    static constexpr eng::Vec2 kPressAt{540, 960}; // the middle of the screen, where no button is
};

struct BotOptions {
    int levels = 20;
    uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir; // none: a first run, preferences in memory only
    std::optional<std::filesystem::path> resources;
    std::optional<std::filesystem::path> inputOut;
    double budget = 600; // game seconds a level may take before the run stops
};

// Plays `levels` levels (a lost level is played again, as the game does; each try is a line) and
// prints a line per level and a summary. The exit code: 0; 1 when the input script could not be
// written whole or the progress in the data folder is not saved at the end; 2 for a data folder or
// output file that cannot be written at the start.
int runBot(const BotOptions& options, std::ostream& out, std::ostream& err);

} // namespace app
