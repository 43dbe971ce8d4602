#pragma once
// The controller of the game scene: level number and catalogue index, the level's parameters, the
// play state every other component consults, the win and loss sequences, and moving on to the next
// level or restarting by reloading the scene.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace eng {
class Text;
class Image;
class Button;
class Animator;
} // namespace eng

class Obstacle;
class RidersManager;

namespace Plinthar {

class VQTrain;
class SnakeManager;
class FoodManager;

class GameManager : public eng::ComponentOf<GameManager> {
public:
    enum class GameState { Paused = 0, Started = 1, Idle = 2, GameOver = 3, GameWin = 4 };
    // What ended the level, said under the loss panel's title; None while no loss has happened.
    enum class LossCause { None, Board, Obstacle, Train };
    // The line of the loss panel that says why, for each cause.
    static const char* lossText(LossCause cause);

    static inline eng::InstanceSlot<GameManager> _instance;

    eng::Ref<VQTrain> train;
    int32_t trainInitValue = 2;
    int32_t levelTarget = 16;
    int32_t level = 1;
    int32_t levelIndex = 0;
    float limitX = 0;
    float limitY = 0;
    float rotateSpeed = 20;
    float pickUpDistance = 0.7f;
    eng::Vec2 trainSpawnLocation;
    eng::Ref<eng::Text> levelTargetText;
    eng::Ref<eng::Image> levelTargetIcon;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Button> shiftButton;
    eng::ObjectRef canvasGame;
    eng::ObjectRef canvasLose;
    eng::Ref<eng::Text> loseReason;    // the loss panel's line under its title
    eng::Ref<eng::Animator> boardEdge; // flashes when the train leaves the board
    eng::ObjectRef canvasWin;
    eng::ObjectRef winEffect;
    eng::ClipRef soundWin;
    eng::ClipRef soundLose;
    eng::ClipRef soundPickup;
    eng::ClipRef soundGrow;
    eng::ClipRef soundMerge;
    eng::ClipRef soundRotate;
    eng::ClipRef soundCrash;
    eng::ClipRef soundPop;
    eng::ClipRef soundCoinPickup;
    eng::Ref<SnakeManager> snakeManager;
    bool matchEnded = false;
    GameState gameState = GameState::Paused;
    LossCause lossCause = LossCause::None;
    std::vector<eng::Ref<FoodManager>> blocksList;
    int32_t highestNum = 2;
    std::vector<eng::ObjectRef> obstaclesAndBlocks;
    // The candidate places of each kind of obstacle, by the obstacle's index: the first two entries
    // are obstacle1Pos and obstacle2Pos, and a further kind of obstacle is one more entry.
    std::vector<std::vector<eng::Vec2>> obstaclePlaces{2};
    std::vector<eng::Vec2> food1Pos;
    eng::Vec2 prevPosFood1;
    std::vector<eng::Vec2> food2Pos;
    eng::Vec2 prevPosFood2;
    eng::ObjectRef directionArrow;
    bool DropPassengers = false;
    eng::Ref<RidersManager> ridersManager;
    eng::ObjectRef RidersToSpawn;
    bool moveTrainToStation = false;
    std::vector<eng::Ref<Obstacle>> obstacles;
    std::vector<eng::Ref<FoodManager>> food;
    int32_t ridersToSpawnPerLevel = 0;
    std::vector<eng::ObjectRef> ridersWaypoints;
    eng::ObjectRef TrainGame;
    bool isDroppingPassengers = false;
    eng::ObjectRef settingsCanvas;
    eng::ObjectRef rateAppCanvas;
    bool MovePassengers = false;
    int32_t counter = 0;
    // Told as the win sequence shows its win effect, and as the loss sequence stops the game, each in
    // the frame the level ends: what else a finished level sets off is wired by the scene.
    std::vector<std::function<void()>> onWin;
    std::vector<std::function<void()>> onLose;
    // Told as a rider gets off at the station, with where it gets off (the rider's coin flies from there).
    std::vector<std::function<void(eng::Vec3 where)>> onRiderOff;

    void awake() override;
    void start() override;

    std::vector<eng::Vec2>& obstacle1Pos() { return obstaclePlaces.at(0); }
    std::vector<eng::Vec2>& obstacle2Pos() { return obstaclePlaces.at(1); }

    void LoadLevelsData();
    void UpdateLevel(int32_t newLevel, int32_t newLevelIndex);
    void LoadLevel();
    void SetLevelParam();
    void UpdateLevelText(int32_t newLevel);
    void SetLevelTarget(int32_t newLevelTarget);
    void RestartLevel();
    void NextLevel();
    void Skip();
    void PauseGame();
    void ContinueGame();
    void HideObjects();
    // Kept interface: nothing calls it, and it does nothing.
    void ValidateObstaclePos(eng::ObjectRef obj);

    // The end-of-level sequences; the caller starts them on its own component.
    eng::Routine Win();
    // A loss says why, and the thing the train hit (when it has an animator) flashes once.
    eng::Routine Lose(LossCause cause, eng::Animator* hit = nullptr);
    eng::Routine dropAllPassengers();

    void registerCalls(eng::CallTable& t) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    // Hands the board's obstacles and blocks their places from this controller's lists, and plays
    // the seat bookkeeping's pops.
    void listenToParts();
    // The next place of a number block: block 0 draws from food1Pos, block 1 from food2Pos, each a
    // place other than its previous one; any other block, or a list with no other place, stays.
    std::optional<eng::Vec2> drawFoodPlace(int32_t blockIndex);
    // Places every number block of blocksList, as the locomotive spawns.
    void placeBlocks();
    void spawnRiders();
    void storeWin();
    // The level number as the player sees it, the progression name of analytics events.
    std::string levelText_() const;
};

} // namespace Plinthar
