/*
 * Plays the game on its own, frame by frame, and reports how each level went. Each step sends one
 * frame of input: it takes the next piece of a queued gesture, or, with none queued, first reads
 * the board into a shared sight and lets the planner choose a turn. After the game has run that
 * frame, the step reads the new trace events to learn whether a level began, was won or was lost.
 * Playing a level repeats steps until a result or the time budget is reached, and the run around
 * it sets up the data folder, recorder and game, prints a line per level and turns failures into
 * an exit code.
 */
#include "app/tools/bot.h"

#include <cmath>
#include <optional>
#include <ostream>

#include <fmt/format.h>

#include "app/headless/game_setup.h"
#include "game/board/FoodManager.h"
#include "game/board/Obstacle.h"
#include "game/board/VQBlock.h"
#include "game/flow/GameManager.h"
#include "game/shell/OnboardingManager.h"
#include "game/shell/ScreenStack.h"
#include "game/train/EatingSnakeManager.h"
#include "game/train/SnakeManager.h"
#include "game/train/VQWagon.h"
#include "platform/physics.h"
#include "platform/prefs.h"

namespace app {

namespace {

using bot::Heading;
using Plinthar::GameManager;
using Plinthar::SnakeManager;

// A swipe: well past the game's 65 pixels, and short enough to stay on the screen.
constexpr float kSwipePixels = 100;

// A train that is idle has no heading, which the rest of the bot reads as None.
Heading headingOf(SnakeManager::Direction d) {
    switch (d) {
    case SnakeManager::Direction::Up:
        return Heading::Up;
    case SnakeManager::Direction::Down:
        return Heading::Down;
    case SnakeManager::Direction::Left:
        return Heading::Left;
    case SnakeManager::Direction::Right:
        return Heading::Right;
    case SnakeManager::Direction::Idle:
        break;
    }
    return Heading::None;
}

eng::Vec2 swipeOf(Heading h) {
    switch (h) {
    case Heading::Up:
        return {0, kSwipePixels};
    case Heading::Down:
        return {0, -kSwipePixels};
    case Heading::Left:
        return {-kSwipePixels, 0};
    case Heading::Right:
        return {kSwipePixels, 0};
    case Heading::None:
        break;
    }
    return {};
}

// The train's manager, or null unless the train has a live front part. The callers rely on this
// check when they use the front of snakeBody directly.
SnakeManager* followerOf(const GameManager& gm) {
    SnakeManager* sm = gm.snakeManager.get();
    return sm != nullptr && !sm->snakeBody.empty() && sm->snakeBody.front() ? sm : nullptr;
}

std::string place(eng::Vec2 p) {
    return fmt::format("({:.2f}, {:.2f})", p.x, p.y);
}

// A collider's half size along x, or `fallback` when the object has none.
float halfOf(const eng::GameObject* o, float fallback) {
    if (o == nullptr) {
        return fallback;
    }
    // A circle is preferred over a box if an object has both. A box gives half its width, so a
    // size of 1.0 yields 0.5.
    if (const auto* c = o->getComponent<eng::CircleCollider2D>()) {
        return c->radius;
    }
    if (const auto* b = o->getComponent<eng::BoxCollider2D>()) {
        return b->size.x * 0.5f;
    }
    return fallback;
}

} // namespace

const char* outcomeName(LevelResult::Outcome o) {
    switch (o) {
    case LevelResult::Outcome::Won:
        return "won";
    case LevelResult::Outcome::Lost:
        return "lost";
    case LevelResult::Outcome::OutOfTime:
        break;
    }
    return "out of time";
}

Bot::Bot(HeadlessGame& game, InputRecorder* recorder) : game_(game), recorder_(recorder) {}

// The order matters: lookBehind works from the heading, spacing, step and part values that glance
// has just written.
const bot::Sight& Bot::look() {
    glance();
    lookBehind();
    return sight_;
}

void Bot::lookBehind() {
    bot::Sight& s = sight_;
    const GameManager* gm = GameManager::_instance.get();
    const SnakeManager* sm = gm != nullptr ? followerOf(*gm) : nullptr;
    if (sm == nullptr) {
        return;
    }
    // Keeps enough markers for the whole train and three parts more: with a spacing of 10 and 4
    // parts that is 70, or fewer if the list is shorter.
    const size_t keep =
        std::min(sm->markerList.size(), static_cast<size_t>(s.spacing) * (s.values.size() + 3));
    s.path.clear();
    for (size_t i = 0; i < keep; ++i) {
        s.path.push_back(sm->markerList[i].position.xy());
    }
    // the way driven since the last turn, from the path: where it last bent (never, for a train that
    // set off straight from where it stood)
    s.straightFor = 1e9f;
    // Index 0 is the marker nearest the locomotive. The first pair that differs across the heading
    // by more than 0.001 marks the bend, and the distance is the gap to the first marker plus one
    // step per marker: at i = 12 with a step of 0.04, the gap plus 0.48.
    for (size_t i = 0; i + 1 < s.path.size(); ++i) {
        const eng::Vec2 d = s.path[i] - s.path[i + 1];
        if (std::fabs(bot::horizontal(s.heading) ? d.y : d.x) > 1e-3f) {
            s.straightFor = (s.locomotive - s.path[0]).length() + static_cast<float>(i) * s.step;
            break;
        }
    }
}

// Refreshes the parts of the sight that are cheap to read, leaving the path behind to lookBehind.
// Without a live train the previous sight is returned unchanged.
const bot::Sight& Bot::glance() {
    bot::Sight& s = sight_;
    const GameManager* gm = GameManager::_instance.get();
    const SnakeManager* sm = gm != nullptr ? followerOf(*gm) : nullptr;
    if (sm == nullptr) {
        return s;
    }
    const eng::GameObject& locomotive = *sm->snakeBody.front();
    s.locomotive = locomotive.transform().position().xy();
    s.heading = headingOf(sm->currentDirection);
    s.stepSeconds = eng::Time::kFixedStep;
    // Speed times the step length is the velocity, and times the step length again the distance
    // covered in one step: a speed of 100 with 0.02 s steps would give 0.04.
    s.step = sm->speed * s.stepSeconds * s.stepSeconds; // the follower's velocity is speed x step
    s.spacing = sm->distanceBetweenBodyParts;
    // the swipe is pressed in the next frame and turns the train in the one after; the fixed steps of
    // those two frames and the first one after still drive it on as it was heading
    if (steplessFrame_ >= 0) {
        const int64_t press = game_.engine().time().frameCount + 1;
        // One frame in six is taken to run no fixed step, counted from the last such frame seen.
        // If that was frame 100 and the press falls in 106, the sum is 0 + 1 + 1 = 2; with a press
        // in 107 it is 3.
        auto steps = [&](int64_t frame) {
            return (frame - steplessFrame_) % 6 == 0 ? 0 : 1;
        };
        s.turnDelay = steps(press) + steps(press + 1) + 1;
    }
    s.values.clear();
    for (const eng::ObjectRef& part : sm->snakeBody) {
        if (const eng::GameObject* o = part.get()) {
            s.values.push_back(o->getComponent<Plinthar::VQWagon>()->value);
        }
    }
    s.queued = static_cast<int>(sm->partsToSpawn.size());
    s.leaving.clear();
    // Parts already marked for destruction but still among the children are noted apart from the
    // train's own values.
    for (const eng::ObjectRef& child : sm->transform().children()) {
        const eng::GameObject* o = child.get();
        if (o != nullptr && o->destroyRequested() && o->getComponent<Plinthar::VQWagon>() != nullptr) {
            s.leaving.push_back(o->transform().position().xy());
        }
    }
    s.highest = gm->highestNum;
    s.limits = {gm->limitX, gm->limitY};
    // the colliders' sizes are the templates' own: read once a level, the wagons' once there is one
    if (!sized_) {
        s.locomotiveRadius = halfOf(&locomotive, s.locomotiveRadius);
        if (sm->snakeBody.size() > 1) {
            s.wagonRadius = halfOf(sm->snakeBody[1].get(), s.wagonRadius);
            sized_ = true;
        }
    }

    const double now = game_.engine().time().time;
    // a block blinks this long after its lifetime before it moves, and can be eaten all the while
    const double blink = Plinthar::FoodManager::kDespawnSeconds;
    s.blocks.clear();
    for (const auto& ref : gm->blocksList) {
        const Plinthar::FoodManager* f = ref.get();
        // Only indexes 0 and 1 have a slot in despawnSince_, so other blocks are passed over
        // before it is used.
        if (f == nullptr || f->index < 0 || f->index > 1) {
            continue;
        }
        // When the blink was first noticed, or -1 while the block is not blinking. It is updated
        // before the eaten and inactive blocks are dropped, so that a stale start does not linger.
        double& since = despawnSince_[f->index];
        if (!f->isDespawning) {
            since = -1;
        } else if (since < 0) {
            since = now;
        }
        if (f->eaten || !f->gameObject().activeInHierarchy()) {
            continue;
        }
        if (!blockSized_) {
            s.blockHalf = halfOf(&f->gameObject(), s.blockHalf);
            blockSized_ = true;
        }
        // Seconds left to eat the block. With a 3 s blink, a block with 4 s of lifetime left has
        // 7, and one seen blinking for 1 s has 2.
        const double left = f->isDespawning ? blink - (now - since) : f->timeLeftDespawn + blink;
        s.blocks.push_back(
            {f->transform().position().xy(), f->gameObject().getComponent<Plinthar::VQBlock>()->value, left});
    }
    s.obstacles.clear();
    for (const auto& ref : gm->obstacles) {
        const Obstacle* o = ref.get();
        const auto* box = o != nullptr ? o->gameObject().getComponent<eng::BoxCollider2D>() : nullptr;
        if (box != nullptr && box->enabled() && o->gameObject().activeInHierarchy()) {
            s.obstacleHalf = box->size.x * 0.5f;
            s.obstacles.push_back(o->transform().position().xy());
        }
    }
    return s;
}

// Queues three frames: press, move while held, release. No new decision is made until the queue is
// empty, so the gestures never overlap.
void Bot::swipe(Heading h) {
    const eng::Vec2 to = kPressAt + swipeOf(h);
    gesture_.push_back({true, true, false, kPressAt});
    gesture_.push_back({false, true, false, to}); // the train turns in this frame
    gesture_.push_back({false, false, true, to});
}

void Bot::tap() {
    gesture_.push_back({true, true, false, kPressAt});
    gesture_.push_back({false, false, true, kPressAt});
}

// Chooses what to do next, and may leave the queue empty. The checks run from what blocks play to
// normal driving: an open screen, no train or passengers getting off, the guided level, a level
// not started, and only then the planner.
void Bot::decide() {
    const GameManager* gm = GameManager::_instance.get();
    const SnakeManager* sm = gm != nullptr ? followerOf(*gm) : nullptr;
    if (ScreenStack::AnyOpen()) {
        escape_ = true; // the rating prompt of a level start: LATER, as a player in a hurry says
        return;
    }
    if (sm == nullptr || gm->isDroppingPassengers) {
        return;
    }
    // the guided first level takes only a swipe up, and on row 5 it waits for a tap
    if (const OnboardingManager* t = OnboardingManager::_instance.get();
        t != nullptr && t->isOnboardingActive) {
        if (t->currentPart == 2) {
            tap();
        } else if (gm->gameState == GameManager::GameState::Started &&
                   sm->currentDirection == SnakeManager::Direction::Idle) {
            swipe(Heading::Up);
        }
        return;
    }
    if (gm->gameState != GameManager::GameState::Started) {
        return;
    }
    // a path found is mostly followed on: only a fresh one needs the way behind the locomotive
    const bot::Sight& s = glance();
    std::optional<bot::Decision> kept = planner_.keepOn(s);
    if (!kept) {
        // s refers to the same sight that lookBehind fills, so the planner's fresh search below
        // sees the new path.
        lookBehind();
    }
    const bot::Decision d = kept ? *kept : planner_.decide(s);
    // A swipe is spent only on a real change of heading.
    if (d.turn != s.heading && d.turn != Heading::None) {
        swipe(d.turn);
    }
}

// Runs exactly one game frame. Input is settled and recorded before it, and the movement check and
// trace reading follow it.
void Bot::step() {
    if (gesture_.empty()) {
        decide();
    }
    eng::InputFrame f;
    if (escape_) {
        f.keysPressed.emplace_back("Escape");
        escape_ = false;
    }
    if (!gesture_.empty()) {
        f.pointer = gesture_.front();
        gesture_.pop_front();
        pointer_ = f.pointer.position;
    } else {
        // Between gestures the pointer rests where the last one left it.
        f.pointer.position = pointer_;
    }
    if (recorder_ != nullptr) {
        recorder_->frame(game_.engine().time().frameCount, f);
    }
    // a locomotive that drives and stands still through a frame ran no fixed step in it
    const GameManager* gm = GameManager::_instance.get();
    SnakeManager* sm = gm != nullptr ? followerOf(*gm) : nullptr;
    const bool driving = sm != nullptr && gm->gameState == GameManager::GameState::Started &&
                         sm->rotateTarget != -1 && !ScreenStack::AnyOpen();
    // Held as a reference, not a plain pointer, because the frame may remove the locomotive. It is
    // looked up again afterwards, and an empty one skips the check.
    const eng::ObjectRef locomotive = driving ? sm->snakeBody.front() : eng::ObjectRef();
    const eng::Vec3 before = driving ? locomotive->transform().position() : eng::Vec3{};
    game_.frame(f);
    if (const eng::GameObject* still = locomotive.get();
        still != nullptr && still->transform().position() == before) {
        steplessFrame_ = game_.engine().time().frameCount;
    }

    // how the level goes, from the game's own trace: a scene load starts one, its win or loss ends it
    const auto& events = game_.trace().events();
    seen_ = std::min(seen_, events.size()); // a trace cleared meanwhile starts afresh
    for (; seen_ < events.size(); ++seen_) {
        const eng::TraceEvent& e = events[seen_];
        if (e.kind == "scene") {
            const GameManager* loaded = GameManager::_instance.get();
            // A scene load drops what was known of the last level, including the blink starts and
            // measured sizes, so that nothing carries over to the new board.
            current_ = {};
            if (loaded != nullptr) {
                current_.level = loaded->level;
                current_.record = loaded->levelIndex;
                current_.target = loaded->levelTarget;
            }
            startedAt_ = e.t;
            startedAtReal_ = game_.engine().time().realtimeSinceStartup;
            levelUnderWay_ = true;
            despawnSince_[0] = despawnSince_[1] = -1;
            sized_ = blockSized_ = false;
        } else if (levelUnderWay_ && e.kind == "log" &&
                   (e.field("text") == "WIN!" || e.field("text") == "LOSE!")) {
            LevelResult r = current_;
            r.seconds = e.t - startedAt_;
            if (e.field("text") == "WIN!") {
                r.outcome = LevelResult::Outcome::Won;
                std::string train;
                for (int32_t v : look().values) {
                    train += " " + std::to_string(v);
                }
                r.why = "reached " + std::to_string(r.target) + " (train" + train + ")";
            } else {
                r.outcome = LevelResult::Outcome::Lost;
                r.why = whyLost(r);
            }
            ended_ = r;
            levelUnderWay_ = false;
        }
    }
}

// Works out the cause from where things stand after the loss, sets r.loss and returns the wording.
// The edge is tested first, then obstacles, and the train's own body is what remains.
std::string Bot::whyLost(LevelResult& r) {
    const bot::Sight& s = look();
    const eng::Vec2 p = s.locomotive;
    // Half a unit inside the limit already counts: with a limit of 5, a locomotive at 4.6 has left
    // the board.
    if (std::fabs(p.x) > s.limits.x - 0.5f || std::fabs(p.y) > s.limits.y - 0.5f) {
        r.loss = LevelResult::Loss::LeftTheBoard;
        return "left the board at " + place(p);
    }
    // a wagon can meet an obstacle too, where the way round it was too tight
    const GameManager* gm = GameManager::_instance.get();
    const SnakeManager* sm = gm != nullptr ? followerOf(*gm) : nullptr;
    // A part touches an obstacle when it is nearer than this along both axes: halves of 0.5 and
    // 0.3 give 0.85 with the margin.
    const float reach = s.obstacleHalf + s.locomotiveRadius + 0.05f;
    for (size_t i = 0; sm != nullptr && i < sm->snakeBody.size(); ++i) {
        const eng::GameObject* part = sm->snakeBody[i].get();
        for (eng::Vec2 o : s.obstacles) {
            // A part that is gone is put far away, so it matches no obstacle.
            const eng::Vec2 q = part != nullptr ? part->transform().position().xy() : eng::Vec2{1e9f, 1e9f};
            if (std::fabs(q.x - o.x) < reach && std::fabs(q.y - o.y) < reach) {
                r.loss = LevelResult::Loss::Obstacle;
                return "ran into the obstacle at " + place(o);
            }
        }
    }
    r.loss = LevelResult::Loss::OwnTrain;
    return "ran into its own train (" + std::to_string(s.values.size()) + " parts) at " + place(p);
}

LevelResult Bot::playLevel(double budget) {
    ended_.reset();
    // the budget counts real (frame) time: the level clock stands still behind a screen
    const double began = game_.engine().time().realtimeSinceStartup;
    while (!ended_) {
        const double real = game_.engine().time().realtimeSinceStartup;
        // With a level under way the budget runs from its start, otherwise from this call. With a
        // budget of 300, a level begun at 12 s is given up once real time passes 312 s, and the
        // wait for a level to load is bounded as well.
        if ((levelUnderWay_ && real - startedAtReal_ > budget) ||
            (!levelUnderWay_ && real - began > budget)) {
            LevelResult r = current_;
            r.outcome = LevelResult::Outcome::OutOfTime;
            r.seconds = levelUnderWay_ ? game_.engine().time().time - startedAt_ : 0;
            r.why = levelUnderWay_ ? fmt::format("not won within {:.0f} s", budget) : "no level started";
            return r;
        }
        step();
    }
    return *ended_;
}

// Returns 0 when the run and its files went well, whatever the levels' results, 2 when the input
// file cannot be opened, 1 when saving fails at the end, or the code from a refused data folder.
int runBot(const BotOptions& o, std::ostream& out, std::ostream& err) {
    std::optional<eng::DataFolder> folder; // held to the end of the run, past the game's last write
    if (o.dataDir) {
        folder.emplace(*o.dataDir);
        if (folder->status() != eng::DataFolder::Status::Ready) {
            return refuseDataFolder(*folder, err);
        }
    }
    std::unique_ptr<InputRecorder> recorder;
    if (o.inputOut) {
        std::string problem;
        recorder = InputRecorder::open(*o.inputOut, problem);
        if (!recorder) {
            err << "plinthar-rails: " << problem << "\n";
            return 2;
        }
    }
    GameConfig config;
    config.dataDir = o.dataDir;
    config.resources = o.resources;
    config.seed = o.seed;
    HeadlessGame game(config, eng::ConsoleLog::standard(false));
    if (folder && !folder->warning().empty()) {
        game.engine().Log(folder->warning(), eng::LogLevel::Warning);
    }
    // The header needs the game's preferences and speed, so it is written after the game is built
    // but before its first frame.
    if (recorder) {
        recorder->header("what the bot played", o.seed, startingGameSpeed(game.engine().prefs(), {}),
                         game.engine().prefs().all());
    }
    Bot player(game, recorder.get());

    out << "level  record  target  result        seconds  seed  why\n";
    int won = 0, played = 0;
    // Counted by the number of the loss. The summary reads slots 1, 2 and 3 as board, own train
    // and obstacle, and leaves slot 0 out.
    int losses[4] = {};
    double seconds = 0;
    for (int i = 0; i < o.levels; ++i) {
        const LevelResult r = player.playLevel(o.budget);
        out << fmt::format("{:>5}  {:>6}  {:>6}  {:<11}  {:>7.1f}  {:>4}  {}\n", r.level, r.record, r.target,
                           outcomeName(r.outcome), r.seconds, o.seed, r.why);
        out.flush();
        game.trace().clear(); // nothing reads it again: a long run keeps no more than a level of it
        ++played;
        seconds += r.seconds;
        won += r.outcome == LevelResult::Outcome::Won ? 1 : 0;
        losses[static_cast<int>(r.loss)]++;
        // The level is still unfinished at this point, so the run ends here instead of counting it
        // again as the next one.
        if (r.outcome == LevelResult::Outcome::OutOfTime) {
            break;
        }
    }
    out << fmt::format("{} levels: {} won, {} lost ({} left the board, {} ran into the train, {} into an "
                       "obstacle); {:.1f} game seconds in the levels, {:.1f} in all; seed {}\n",
                       played, won, losses[1] + losses[2] + losses[3], losses[1], losses[2], losses[3],
                       seconds, game.engine().time().time, o.seed);
    int code = 0;
    if (recorder) {
        if (std::string problem = recorder->end(game.engine().time().frameCount); !problem.empty()) {
            err << "plinthar-rails: " << problem << "\n";
            code = 1;
        }
    }
    // Checked even if the recorder has failed, so both problems are reported.
    if (reportUnsaved(game.engine().prefs(), err)) { // as headless
        code = 1;
    }
    return code;
}

} // namespace app
