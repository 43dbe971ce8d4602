#pragma once
// The body follower: owns the train's body (locomotive first, then the wagons front to tail), reads
// the player's swipes, turns and drives the locomotive, records its path and puts every wagon on the
// pose recorded a fixed number of steps earlier. It also binds the game controller to the locomotive.

#include <cstdint>
#include <functional>
#include <vector>

#include "game/train/MarkerList.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace eng {
class Rigidbody2D;
}

namespace Plinthar {

class GameManager;

class SnakeManager : public eng::ComponentOf<SnakeManager> {
public:
    enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3, Idle = 4 };
    using Marker = Plinthar::Marker;
    static const char* directionName(Direction d);

    MarkerList markerList;
    int32_t distanceBetweenBodyParts = 20;
    float speed = 280;
    float turnSpeed = 180;
    std::vector<eng::ObjectRef> partsToSpawn;
    std::vector<eng::ObjectRef> snakeBody;
    eng::Ref<eng::Rigidbody2D> snakeHead;
    eng::Ref<GameManager> gameManager;
    bool firstRun = true;
    eng::Vec2 previousMousePosition;
    float rotateTarget = -1;
    float swipeThreshold = 65; // the player's swipe distance, set from the options every frame
    eng::ObjectRef directionArrow;
    eng::ObjectRef DropTransform;
    eng::ObjectRef EndPoint;
    Direction currentDirection = Direction::Idle;
    std::vector<Direction> last3Directions;
    // Told as a body part is queued, for the seat bookkeeping to count the free seats again; set by
    // the scene.
    std::function<void()> onPartQueued;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    void LogDirection(Direction direction);
    bool ValidateDirection(Direction /*direction*/) { return true; } // every heading is allowed
    // Returns false when the body has become empty and this component is on its way out.
    bool ManageBody();
    void SnakeMovement();
    void CreateBodyParts();
    void AddBodyParts(eng::ObjectRef obj, int32_t value);

    void visitRefs(eng::RefVisitor& v) override {
        v(partsToSpawn);
        v(snakeBody);
        v(snakeHead);
        v(gameManager);
        v(directionArrow);
        v(DropTransform);
        v(EndPoint);
    }

private:
    // The turn a swipe asks for, by how far it went; the steering keys come here too.
    void swipe(eng::Vec2 delta, GameManager& slot);
    void turn(Direction d);
    void keepPathBounded();
    bool sawPress_ = false; // the press of the pointer now held happened in this scene
    size_t pathToKeep_ = 0;
};

} // namespace Plinthar
