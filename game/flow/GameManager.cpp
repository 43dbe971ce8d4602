#include "game/flow/GameManager.h"

#include <algorithm>
#include <limits>

#include "game/board/FoodManager.h"
#include "game/board/Obstacle.h"
#include "game/board/VQThemeManager.h"
#include "game/flow/LevelsData.h"
#include "game/passengers/Person.h"
#include "game/passengers/RidersManager.h"
#include "game/scene/anim_states.h"
#include "game/shell/EventManager.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/RateGame.h"
#include "game/shell/ScreenStack.h"
#include "game/shell/feedback.h"
#include "game/train/SnakeManager.h"
#include "game/train/VQTrain.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/instance_slot.h"
#include "platform/numbers.h"
#include "platform/physics.h"
#include "platform/quoted.h"
#include "platform/ui.h"

namespace Plinthar {

namespace {
constexpr const char* kLevelKey = "LEVEL";
constexpr const char* kLevelIndexKey = "LEVELINDEX";
// A rider off the train walks at about a townsperson's size, large enough to follow to its waypoint.
constexpr float kOffTrainScale = 0.5f;

// Adds one but stays at the largest int32_t, because signed overflow is undefined behaviour.
int32_t plusOne(int32_t v) {
    return v < std::numeric_limits<int32_t>::max() ? v + 1 : v;
}
} // namespace

void GameManager::awake() {
    engine().time().targetFrameRate = 60;
    eng::claimInstanceSlot(_instance, *this); // a second controller's wake step still goes on
    level = engine().prefs().GetInt(kLevelKey, 1);
    if (level < 1) {
        // no level comes before the first; UpdateLevel below stores the mended one
        engine().Log("Stored " + std::string(kLevelKey) + " " + std::to_string(level) +
                         " is below 1; the game plays level 1",
                     eng::LogLevel::Warning);
        level = 1;
    }
    levelIndex = std::max(0, engine().prefs().GetInt(kLevelIndexKey, 0));
    LoadLevelsData();
    UpdateLevel(level, levelIndex);
    ridersManager = engine().FindObjectOfType<RidersManager>();
    listenToParts();
}

void GameManager::listenToParts() {
    // Each asks the controller in the slot as it is placed, as every controller of a load wires them.
    for (Obstacle* o : engine().FindObjectsOfType<Obstacle>()) {
        o->placesFor = [](int32_t listIndex) -> const std::vector<eng::Vec2>* {
            GameManager* gm = _instance.get();
            if (gm == nullptr || listIndex < 0 ||
                static_cast<size_t>(listIndex) >= gm->obstaclePlaces.size()) {
                return nullptr;
            }
            return &gm->obstaclePlaces[static_cast<size_t>(listIndex)];
        };
        o->onPlaced = [](eng::GameObject& placed) {
            if (GameManager* gm = _instance.get()) {
                gm->ValidateObstaclePos(placed);
            }
        };
    }
    auto drawFor = [](int32_t blockIndex) -> std::optional<eng::Vec2> {
        GameManager* gm = _instance.get();
        return gm != nullptr ? gm->drawFoodPlace(blockIndex) : std::nullopt;
    };
    for (FoodManager* f : engine().FindObjectsOfType<FoodManager>()) {
        f->nextPlace = drawFor;
    }
    for (const eng::Ref<FoodManager>& b : blocksList) {
        if (FoodManager* f = b.get()) {
            f->nextPlace = drawFor; // a block that is not active at the load is placed all the same
        }
    }
    if (RidersManager* riders = ridersManager.get()) {
        riders->onSeating = [] {
            if (GameManager* gm = _instance.get()) {
                feedback::playOneShot(gm->soundPop);
            }
        };
    }
}

std::optional<eng::Vec2> GameManager::drawFoodPlace(int32_t blockIndex) {
    if (blockIndex != 0 && blockIndex != 1) {
        return std::nullopt;
    }
    const std::vector<eng::Vec2>& places = blockIndex == 0 ? food1Pos : food2Pos;
    eng::Vec2& previous = blockIndex == 0 ? prevPosFood1 : prevPosFood2;
    // a list with no place other than the previous one would draw forever
    if (std::none_of(places.begin(), places.end(), [&](eng::Vec2 p) { return !(p == previous); })) {
        return std::nullopt;
    }
    eng::Random& random = engine().random();
    const int n = static_cast<int>(places.size());
    int i = random.range(0, n);
    while (places[static_cast<size_t>(i)] == previous) {
        i = random.range(0, n);
    }
    previous = places[static_cast<size_t>(i)];
    return previous;
}

void GameManager::start() {
    // The locomotive is bound by now (the body follower enables this controller once it is): its
    // spawn at the level start places the blocks.
    if (VQTrain* t = train.get()) {
        t->onSpawned = [] {
            if (GameManager* gm = _instance.get()) {
                gm->placeBlocks();
            }
        };
    }
    LoadLevel();
}

void GameManager::placeBlocks() {
    for (const eng::Ref<FoodManager>& b : blocksList) {
        if (FoodManager* f = b.get()) {
            f->RandomPosition();
        }
    }
}

void GameManager::LoadLevelsData() {
    const eng::FileText catalogue = engine().resources().Load(kLevelsDataPath);
    if (!catalogue.read()) {
        engine().Log("Level catalogue: cannot read " + catalogue.file.string() + ": " + catalogue.problem +
                         "; the level keeps its default values",
                     eng::LogLevel::Warning);
        return; // the stored index stays as it is
    }
    std::vector<std::string> problems;
    bool parsedAnew = false;
    const LevelsData& data = LevelsData::FromJsonKept(catalogue.text, problems, &parsedAnew);
    if (parsedAnew) {
        // the whole catalogue, for a look when something is off: at a game's first load and after an edit,
        // not at every load (a large one would swamp the log)
        engine().Log(catalogue.text, eng::LogLevel::Debug);
    }
    for (const std::string& p : problems) {
        engine().Log("Level catalogue: " + p + "; the level keeps its default values",
                     eng::LogLevel::Warning);
    }
    const auto& records = data.levelsData;
    if (records.empty()) {
        if (problems.empty()) {
            engine().Log("Level catalogue: there are no records; the level keeps its default values",
                         eng::LogLevel::Warning);
        }
        return; // the stored index stays as it is
    }
    if (levelIndex > static_cast<int32_t>(records.size()) - 1) {
        // past the end the game goes on from record 1 (record 0 is the tutorial), or 0 when it is the only
        // one
        levelIndex = records.size() > 1 ? 1 : 0;
        engine().prefs().SetInt(kLevelIndexKey, levelIndex);
    }
    // the record's values as the catalogue read and checked them
    const LevelData& record = records[static_cast<size_t>(levelIndex)];
    for (const std::string& p : record.problems) {
        engine().Log("Level catalogue: record " + std::to_string(levelIndex) + ": " + p,
                     eng::LogLevel::Warning);
    }
    trainInitValue = record.values.trainInitValue;
    trainSpawnLocation = record.values.trainSpawnLocation;
    levelTarget = record.values.levelTarget;
    rotateSpeed = record.values.rotateSpeed;
    pickUpDistance = record.values.pickUpDistance;
}

// Sets and stores both numbers together, so that the next scene's awake finds a matching pair.
void GameManager::UpdateLevel(int32_t newLevel, int32_t newLevelIndex) {
    level = newLevel;
    levelIndex = newLevelIndex;
    engine().prefs().SetInt(kLevelKey, level);
    engine().prefs().SetInt(kLevelIndexKey, levelIndex);
    UpdateLevelText(level);
}

std::string GameManager::levelText_() const {
    return std::to_string(level);
}

void GameManager::LoadLevel() {
    engine().services().analytics->progression(eng::ProgressionStatus::Start, levelText_());

    // The rating prompt: at the level before its first showing, then at every multiple of its frequency,
    // and only once the game has been played for more than 30 seconds of real time. (Measured since
    // the scene loaded, as it once was, it could never pass: the level starts a moment after the load.)
    const double played = engine().time().realtimeSinceStartup;
    int32_t stored = engine().prefs().GetInt(kLevelKey, 1);
    if (RateGame* rate = RateGame::Instance.get()) {
        bool show = stored == rate->firstShowIndex - 1 && played > 30.0;
        if (!show && rate->showFrequency > 0) {
            stored = engine().prefs().GetInt(kLevelKey, 1);
            show = stored % rate->showFrequency == 0 && played > 30.0;
        }
        if (show) {
            rate->ShowRateApp();
        }
    }

    matchEnded = false;
    SetLevelParam();
    stored = engine().prefs().GetInt(kLevelKey, 1);
    eng::Vec2 spawnPoint = stored == 2 ? eng::Vec2{0, -5} : trainSpawnLocation;
    if (VQTrain* t = train.get()) {
        t->SetPlayerParams(trainInitValue, 0, spawnPoint);
        t->SpawnPlayer();
    }
    gameState = GameState::Started;
    spawnRiders();
}

void GameManager::SetLevelParam() {
    if (VQTrain* t = train.get()) {
        t->limitX = limitX;
        t->limitY = limitY;
        t->pickUpDistance = pickUpDistance;
        t->rotateSpeed = rotateSpeed;
    }
    UpdateLevelText(level);
    SetLevelTarget(levelTarget);
}

void GameManager::UpdateLevelText(int32_t newLevel) {
    level = newLevel;
    if (eng::Text* label = levelText.get()) {
        label->show(eng::tr("LEVEL {0}").number(level));
    }
}

void GameManager::SetLevelTarget(int32_t newLevelTarget) {
    levelTarget = newLevelTarget;
    // The theme manager is optional: without it the number is still written, and the label and
    // icon keep the colours they have.
    VQThemeManager* themes = VQThemeManager::_instance.get();
    if (eng::Text* label = levelTargetText.get()) {
        label->text = std::to_string(levelTarget);
        if (themes != nullptr) {
            label->color = themes->GetTextColorFromValue(levelTarget); // on the icon, in the target's colour
        }
    }
    if (eng::Image* icon = levelTargetIcon.get(); icon != nullptr && themes != nullptr) {
        icon->color = themes->GetColorFromValue(levelTarget);
    }
}

// Stores nothing: the reloaded scene reads the same level and index from the preferences and so
// plays the same level again.
void GameManager::RestartLevel() {
    engine().Log("RESTART!", eng::LogLevel::Info);
    engine().LoadScene(engine().activeSceneName());
}

void GameManager::NextLevel() {
    // The win stored the next level in its own frame; this only moves on to it.
    level = plusOne(level);
    levelIndex = plusOne(levelIndex);
    UpdateLevelText(level);
    engine().LoadScene(engine().activeSceneName()); // the next scene's controller wraps the index
}

void GameManager::storeWin() {
    // The next level, unwrapped: the next scene's controller wraps the index as it reads it. The
    // fields and labels keep the level just won until the reload.
    engine().prefs().SetInt(kLevelKey, plusOne(level));
    engine().prefs().SetInt(kLevelIndexKey, plusOne(levelIndex));
}

// Reloads the current level just as a restart does; neither the level nor the index moves on.
void GameManager::Skip() {
    engine().Log("SKIP!", eng::LogLevel::Info);
    RestartLevel();
}

// Changes the state of the controller held in the instance slot and leaves the time scale alone,
// whereas ContinueGame also sets the time scale back to 1.
void GameManager::PauseGame() {
    if (GameManager* gm = _instance.get()) {
        gm->gameState = GameState::Paused;
    }
}

void GameManager::ContinueGame() {
    engine().time().timeScale = ScreenStack::LevelClockNow(); // 0 while a screen stands the level still
    if (GameManager* gm = _instance.get()) {
        gm->gameState = GameState::Started;
    }
}

// Collects the obstacles and food found in the scene at this moment, so that ones added during
// play are included, and then switches them off. The lists stay filled afterwards.
void GameManager::HideObjects() {
    obstacles.clear();
    food.clear();
    for (Obstacle* o : engine().FindObjectsOfType<Obstacle>()) {
        obstacles.emplace_back(o);
    }
    for (FoodManager* f : engine().FindObjectsOfType<FoodManager>()) {
        food.emplace_back(f);
    }
    for (auto& o : obstacles) {
        if (Obstacle* obstacle = o.get()) {
            obstacle->gameObject().setActive(false);
        }
    }
    for (auto& f : food) {
        if (FoodManager* block = f.get()) {
            block->gameObject().setActive(false);
        }
    }
}

void GameManager::ValidateObstaclePos(eng::ObjectRef /*obj*/) {}

void GameManager::spawnRiders() {
    obstacles.clear();
    for (Obstacle* o : engine().FindObjectsOfType<Obstacle>()) {
        obstacles.emplace_back(o);
    }
    eng::Random& random = engine().random();
    // The upper bound is left out, as the index draws below rely on, so this gives 1 to 4 riders.
    ridersToSpawnPerLevel = random.range(1, 5);
    eng::GameObject* templ = RidersToSpawn.get();
    for (int32_t i = 0; i < ridersToSpawnPerLevel; ++i) {
        // with no obstacle, or one without spawn points, that rider does not come
        if (obstacles.empty()) {
            continue;
        }
        // Each rider draws its obstacle and then its point independently, so two riders can land
        // on the same point. A draw that fails is not repeated, and fewer riders than
        // ridersToSpawnPerLevel may appear.
        Obstacle* beside =
            obstacles[static_cast<size_t>(random.range(0, static_cast<int>(obstacles.size())))].get();
        if (beside == nullptr || beside->peopleSpawnPoints.empty()) {
            continue;
        }
        const auto& points = beside->peopleSpawnPoints;
        eng::GameObject* point =
            points[static_cast<size_t>(random.range(0, static_cast<int>(points.size())))].get();
        if (templ != nullptr && point != nullptr) {
            engine().Instantiate(*templ, point->transform().position(), eng::Quat{});
        }
    }
}

eng::Routine GameManager::Win() {
    if (gameState == GameState::Paused) {
        co_return;
    }
    if (EventManager* events = EventManager::_instance.get()) {
        events->LogLevelFinishEvent(levelText_());
    }
    engine().Log("WIN!", eng::LogLevel::Info);
    eng::SetActive(canvasGame, false);
    PauseGame();
    feedback::pulse(engine(), eng::HapticType::Success);
    HideObjects();
    if (!CurrentOptions.reducedMotion) {
        eng::SetActive(winEffect, true); // the confetti; with less motion the win goes without it
    }
    // The riders on board now are the ones the win pays for: nobody boards on the drive to the station.
    if (RidersManager* riders = ridersManager.get()) {
        riders->boardingOpen = false;
    }
    // Everything the win earns (the next level here; the streak, the coins and the cleared flag from
    // those told) is set in this frame, and the frame's changes reach the file in one write: a game
    // closed during the celebration keeps the whole win, and a restart does not pay it again.
    storeWin();
    for (const auto& told : onWin) {
        told();
    }
    co_await eng::WaitSeconds{0.2f};
    co_await StartRoutine(dropAllPassengers());
    eng::SetActive(canvasWin, true);
    Invoke("NextLevel", 2.0f);
    feedback::playOneShot(soundWin);
    matchEnded = true;
}

const char* GameManager::lossText(LossCause cause) {
    switch (cause) {
    case LossCause::Board:
        return eng::N_("Off the board");
    case LossCause::Obstacle:
        return eng::N_("Hit an obstacle");
    case LossCause::Train:
        return eng::N_("Ran into your train");
    case LossCause::None:
        break;
    }
    return "";
}

eng::Routine GameManager::Lose(LossCause cause, eng::Animator* hit) {
    if (gameState == GameState::Paused) {
        co_return;
    }
    // the first crash of a frame is the one the player sees: the ones after it find the game paused
    lossCause = cause;
    if (eng::Text* reason = loseReason.get()) {
        reason->text = lossText(cause);
    }
    if (hit != nullptr) {
        hit->Play(scene::anim::kHit);
    }
    if (EventManager* events = EventManager::_instance.get()) {
        events->LogLevelFailEvent(levelText_());
    }
    PauseGame();
    engine().Log("LOSE!", eng::LogLevel::Info);
    for (const auto& told : onLose) {
        told();
    }
    eng::SetActive(canvasGame, false);
    if (VQTrain* t = train.get()) {
        eng::PlayState(t->thisAnimator, scene::anim::kCrash);
    }
    if (SnakeManager* sm = engine().FindObjectOfType<SnakeManager>()) {
        sm->rotateTarget = -1;
    }
    co_await eng::WaitSeconds{0.3f};
    eng::SetActive(canvasLose, true);
    Invoke("RestartLevel", 3.0f);
    matchEnded = true;
    feedback::playOneShot(soundLose);
}

eng::Routine GameManager::dropAllPassengers() {
    isDroppingPassengers = true;
    eng::SetActive(directionArrow, false);
    if (SnakeManager* sm = snakeManager.get();
        sm != nullptr && sm->currentDirection == SnakeManager::Direction::Down) {
        eng::Rigidbody2D* head = sm->snakeHead.get();
        float x = head != nullptr ? head->position().x : 0.0f;
        if (x > 2) {
            sm->rotateTarget = 180;
            sm->currentDirection = SnakeManager::Direction::Left;
        } else {
            sm->rotateTarget = 0;
            sm->currentDirection = SnakeManager::Direction::Right;
        }
        if (VQTrain* t = train.get()) {
            eng::PlayState(t->thisAnimator, scene::anim::kRotate);
        }
        feedback::playOneShot(soundRotate);
    }
    co_await eng::WaitSeconds{0.3f};
    if (SnakeManager* sm = engine().FindObjectOfType<SnakeManager>()) {
        sm->rotateTarget = 90;
    }
    engine().Log("Start Dropping", eng::LogLevel::Info);
    while (!DropPassengers) {
        co_await eng::WaitSeconds{engine().time().deltaTime};
    }
    // The riders seated now, in seating order; a merge may yet take away a part with its riders.
    std::vector<eng::ObjectRef> seated;
    if (RidersManager* riders = ridersManager.get()) {
        seated = riders->allRiders;
    }
    for (const eng::ObjectRef& r : seated) {
        eng::GameObject* rider = r.get();
        if (rider == nullptr) {
            continue;
        }
        SnakeManager* sm = snakeManager.get();
        if (eng::GameObject* drop = sm != nullptr ? sm->DropTransform.get() : nullptr) {
            rider->transform().setPosition(drop->transform().position());
        }
        if (eng::Animator* a = rider->getComponentInChildren<eng::Animator>()) {
            a->SetBool(scene::anim::kRunning, true);
        }
        rider->transform().setParent(nullptr);
        rider->transform().setLocalScale({kOffTrainScale, kOffTrainScale, kOffTrainScale});
        if (RidersManager* riders = ridersManager.get()) {
            riders->delivered = plusOne(riders->delivered);
        }
        for (const auto& told : onRiderOff) {
            told(rider->transform().position());
        }
        eng::ObjectRef waypoint;
        if (!ridersWaypoints.empty()) {
            // more riders than waypoints: the last one takes them all
            size_t at = std::min(static_cast<size_t>(std::max(counter, 0)), ridersWaypoints.size() - 1);
            waypoint = ridersWaypoints[at];
        }
        counter = plusOne(counter);
        if (Person* person = rider->getComponentInChildren<Person>()) {
            person->targetPosition = waypoint;
        }
        feedback::playOneShot(soundCoinPickup);
        co_await eng::WaitSeconds{0.25f};
    }
    engine().Log("Stop Dropping", eng::LogLevel::Info);
}

// These names are the texts by which methods can be called later; renaming one means changing the
// matching Invoke call too.
void GameManager::registerCalls(eng::CallTable& t) {
    t.add("NextLevel", &GameManager::NextLevel);
    t.add("RestartLevel", &GameManager::RestartLevel);
    t.add("Skip", &GameManager::Skip);
}

void GameManager::visitRefs(eng::RefVisitor& v) {
    v(train);
    v(levelTargetText);
    v(levelTargetIcon);
    v(levelText);
    v(shiftButton);
    v(canvasGame);
    v(canvasLose);
    v(loseReason);
    v(boardEdge);
    v(canvasWin);
    v(winEffect);
    v(snakeManager);
    v(blocksList);
    v(obstaclesAndBlocks);
    v(directionArrow);
    v(ridersManager);
    v(RidersToSpawn);
    v(obstacles);
    v(food);
    v(ridersWaypoints);
    v(TrainGame);
    v(settingsCanvas);
    v(rateAppCanvas);
}

} // namespace Plinthar
