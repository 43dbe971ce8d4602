#include "game/train/SnakeManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "game/flow/GameManager.h"
#include "game/scene/anim_states.h"
#include "game/shell/KeyBindings.h"
#include "game/shell/OnboardingManager.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/ScreenStack.h"
#include "game/shell/feedback.h"
#include "game/train/VQTrain.h"
#include "game/train/VQWagon.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace Plinthar {

namespace {
// The tutorial restricts steering on the first level; without a tutorial manager it reads as
// inactive and at its first part.
bool tutorialActive() {
    const OnboardingManager* t = OnboardingManager::_instance.get();
    return t != nullptr && t->isOnboardingActive;
}
int tutorialPart() {
    const OnboardingManager* t = OnboardingManager::_instance.get();
    return t != nullptr ? t->currentPart : 1;
}
void setTutorialPart(int part) {
    if (OnboardingManager* t = OnboardingManager::_instance.get()) {
        t->currentPart = part;
    }
}

// A modal screen stands the level still. The level clock stops every fixed step from the next frame
// on; this also holds the train in the frame a tap opened the screen, and keeps taps on the screen
// from being read as swipes.
bool levelPaused() {
    return ScreenStack::AnyOpen();
}

bool opposite(SnakeManager::Direction a, SnakeManager::Direction b) {
    using D = SnakeManager::Direction;
    return (a == D::Left && b == D::Right) || (a == D::Right && b == D::Left) ||
           (a == D::Up && b == D::Down) || (a == D::Down && b == D::Up);
}

eng::Rigidbody2D& ensureBody(eng::GameObject& obj) {
    if (eng::Rigidbody2D* rb = obj.getComponent<eng::Rigidbody2D>()) {
        return *rb;
    }
    auto& rb = obj.addComponent<eng::Rigidbody2D>();
    rb.gravityScale = 0;
    return rb;
}

void playRotate(const GameManager& gm) {
    if (VQTrain* t = gm.train.get()) {
        eng::PlayState(t->thisAnimator, scene::anim::kRotate);
    }
}
} // namespace

const char* SnakeManager::directionName(Direction d) {
    switch (d) {
    case Direction::Up:
        return "Up";
    case Direction::Down:
        return "Down";
    case Direction::Left:
        return "Left";
    case Direction::Right:
        return "Right";
    case Direction::Idle:
        return "Idle";
    }
    return "Idle";
}

void SnakeManager::start() {
    if (GameManager* gm = GameManager::_instance.get()) {
        gm->isDroppingPassengers = false;
    }
    if (GameManager* gm = gameManager.get()) {
        gm->DropPassengers = false;
    }
    if (!partsToSpawn.empty()) {
        if (eng::GameObject* templ = partsToSpawn.front().get()) {
            eng::GameObject& head =
                engine().Instantiate(*templ, transform().position(), transform().rotation(), &gameObject());
            ensureBody(head);
            snakeBody.emplace_back(head);
        }
        partsToSpawn.erase(partsToSpawn.begin());
    }
    if (!snakeBody.empty()) {
        snakeHead = snakeBody.front()->getComponent<eng::Rigidbody2D>();
    }
    eng::SetActive(directionArrow, false);
}

void SnakeManager::update() {
    GameManager* gm = gameManager.get();
    GameManager* slot = GameManager::_instance.get();
    if (gm == nullptr || slot == nullptr) {
        return;
    }
    const eng::Input& input = engine().input();
    const eng::Vec2 pointer = input.mousePosition();
    swipeThreshold = static_cast<float>(CurrentOptions.swipeDistance);
    if (levelPaused()) {
        // taps on the screen in front are not swipes; a press let go meanwhile ends here
        if (input.GetMouseButtonUp()) {
            sawPress_ = false;
        }
        return;
    }

    if (input.GetMouseButtonDown() && !gm->DropPassengers) {
        previousMousePosition = pointer;
        sawPress_ = true;
        if (!slot->isDroppingPassengers) {
            eng::SetActive(directionArrow, true);
        }
    }

    // A pointer held since before this scene loaded has no start point here: it is no swipe.
    const bool held = input.GetMouseButton() && sawPress_;
    if ((slot->gameState != GameManager::GameState::Paused || tutorialPart() == 2) &&
        !slot->isDroppingPassengers) {
        if (held) {
            swipe(previousMousePosition - pointer, *slot);
        }
        // a steering key is a swipe longer than any swipe distance, in its direction
        constexpr float kFar = std::numeric_limits<float>::infinity();
        constexpr std::array<std::pair<KeyBindings::Action, eng::Vec2>, 4> kSteerKeys{{
            {KeyBindings::Action::SteerUp, {0, -kFar}},
            {KeyBindings::Action::SteerDown, {0, kFar}},
            {KeyBindings::Action::SteerLeft, {kFar, 0}},
            {KeyBindings::Action::SteerRight, {-kFar, 0}},
        }};
        for (const auto& [action, delta] : kSteerKeys) {
            if (input.GetActionDown(KeyBindings::Info(action).name)) {
                swipe(delta, *slot);
            }
        }
    }

    if (input.GetMouseButton()) {
        if (eng::Rigidbody2D* head = snakeHead.get()) {
            if (eng::GameObject* arrow = directionArrow.get()) {
                eng::Vec2 p = head->position();
                arrow->transform().setPosition({p.x, p.y, 0});
            }
        }
    }

    if (input.GetMouseButtonUp()) {
        sawPress_ = false;
        if (!gm->DropPassengers && !slot->isDroppingPassengers) {
            eng::SetActive(directionArrow, false);
        }
    }
}

// `delta` runs from where the pointer is back to where the swipe began: x positive when the pointer
// moved left, y positive when it moved down.
void SnakeManager::swipe(eng::Vec2 delta, GameManager& slot) {
    const float threshold = swipeThreshold;
    const float dx = delta.x;
    const float dy = delta.y;
    const bool tutorial = tutorialActive();
    Direction chosen = Direction::Idle;
    if (dx > threshold && !tutorial) {
        chosen = Direction::Left;
    } else if ((dx < -threshold && !tutorial) || tutorialPart() == 2) {
        chosen = Direction::Right;
    } else if (dy > threshold && !tutorial) {
        chosen = Direction::Down;
    } else if (dy < -threshold) {
        chosen = Direction::Up;
    }
    if (chosen != Direction::Idle && !opposite(currentDirection, chosen)) {
        turn(chosen);
    }
    if (tutorialActive() && tutorialPart() == 2 && dx < -threshold) {
        setTutorialPart(3);
        rotateTarget = 0;
        playRotate(slot);
        feedback::playOneShot(slot.soundRotate);
        previousMousePosition = engine().input().mousePosition();
    }
}

void SnakeManager::turn(Direction d) {
    struct Look {
        float arrow;  // the arrow's angle about its own up axis
        float target; // heading in degrees
    };
    Look look = d == Direction::Right  ? Look{0, 0}
                : d == Direction::Up   ? Look{270, 90}
                : d == Direction::Left ? Look{180, 180}
                                       : Look{90, 270};
    currentDirection = d;
    if (eng::GameObject* arrow = directionArrow.get()) {
        arrow->transform().setLocalEulerAngles({0, look.arrow, 0});
    }
    rotateTarget = look.target;
    if (GameManager* slot = GameManager::_instance.get()) {
        playRotate(*slot);
        feedback::playOneShot(slot->soundRotate);
    }
    previousMousePosition = engine().input().mousePosition();
    if (d == Direction::Right) {
        setTutorialPart(3);
    }
    LogDirection(d);
}

void SnakeManager::LogDirection(Direction direction) {
    engine().Log(std::string("GO ") + directionName(direction), eng::LogLevel::Info);
    if (last3Directions.size() <= 2) {
        last3Directions.push_back(direction);
    } else {
        last3Directions[2] = last3Directions[1];
        last3Directions[1] = last3Directions[0];
        last3Directions[0] = direction;
    }
}

void SnakeManager::fixedUpdate() {
    GameManager* gm = gameManager.get();
    if (gm == nullptr) {
        return;
    }
    if (gm->matchEnded || tutorialPart() == 2 || gm->DropPassengers) {
        if (eng::Rigidbody2D* head = snakeHead.get()) {
            head->setVelocity({0, 0});
        }
        return;
    }
    if (levelPaused()) {
        // the train stands where it is while a screen is open, and drives on when it closes
        if (eng::Rigidbody2D* head = snakeHead.get()) {
            head->setVelocity({0, 0});
        }
        return;
    }
    if (ManageBody()) {
        SnakeMovement();
    }
}

bool SnakeManager::ManageBody() {
    if (distanceBetweenBodyParts <= 0) {
        distanceBetweenBodyParts = 1;
    }
    if (!partsToSpawn.empty()) {
        CreateBodyParts();
    }
    for (size_t i = 0; i < snakeBody.size();) {
        if (snakeBody[i]) {
            ++i;
            continue;
        }
        snakeBody.erase(snakeBody.begin() + static_cast<std::ptrdiff_t>(i));
        if (!snakeBody.empty() && !snakeHead) {
            // the locomotive is gone: the first remaining part leads, and the newest poses go
            snakeHead = snakeBody.front()->getComponent<eng::Rigidbody2D>();
            if (eng::Rigidbody2D* head = snakeHead.get()) {
                head->bodyType = eng::BodyType::Dynamic; // a wagon rides on the path; the lead is driven
            }
            markerList.dropNewest(static_cast<size_t>(distanceBetweenBodyParts));
        }
    }
    if (snakeBody.empty()) {
        engine().Destroy(*this);
        return false;
    }
    const eng::Transform& lead = snakeBody.front()->transform();
    markerList.pushFront(Marker(lead.position(), lead.rotation()));
    keepPathBounded();
    return true;
}

void SnakeManager::keepPathBounded() {
    // Only the entries up to spacing x (parts + queued) - 1 are ever read. The kept length never
    // shrinks, so trimming changes nothing about what the wagons read or when a queued part spawns.
    size_t spacing = static_cast<size_t>(distanceBetweenBodyParts);
    size_t needed = spacing * (snakeBody.size() + partsToSpawn.size() + 1) + 1;
    pathToKeep_ = std::max(pathToKeep_, needed);
    markerList.keepNewest(pathToKeep_);
}

void SnakeManager::SnakeMovement() {
    eng::GameObject* lead = snakeBody.front().get();
    if (lead == nullptr) {
        return;
    }
    eng::Rigidbody2D* head = snakeHead.get();
    if (head != nullptr) {
        if (rotateTarget != -1) {
            // the heading from before this step's turn: a turn drives the train from the next step on
            eng::Vec3 facing = lead->transform().right();
            float step = speed * engine().time().deltaTime;
            head->setVelocity({facing.x * step, facing.y * step});
        } else {
            head->setVelocity({0, 0});
        }
    }
    lead->transform().setEulerAngles({0, 0, rotateTarget});
    const size_t spacing = static_cast<size_t>(distanceBetweenBodyParts);
    for (size_t i = 1; i < snakeBody.size(); ++i) {
        size_t k = i * spacing - 1;
        eng::GameObject* part = snakeBody[i].get();
        if (part == nullptr || k >= markerList.size()) {
            continue; // a gap closes at the next step; a path cut short waits to grow again
        }
        part->transform().setPosition(markerList[k].position);
        part->transform().setRotation(markerList[k].rotation);
    }
    if (firstRun) {
        if (GameManager* slot = GameManager::_instance.get()) {
            slot->train = lead->getComponent<VQTrain>();
        }
        if (GameManager* gm = gameManager.get()) {
            gm->setEnabled(true);
        }
    }
}

void SnakeManager::CreateBodyParts() {
    if (partsToSpawn.empty() || snakeBody.empty()) {
        return;
    }
    size_t k = static_cast<size_t>(distanceBetweenBodyParts) * snakeBody.size() - 1;
    if (k >= markerList.size()) {
        return; // the path is not long enough yet: the part stays queued
    }
    if (eng::GameObject* templ = partsToSpawn.front().get()) {
        eng::GameObject& part =
            engine().Instantiate(*templ, markerList[k].position, markerList[k].rotation, &gameObject());
        ensureBody(part);
        snakeBody.emplace_back(part);
    }
    partsToSpawn.erase(partsToSpawn.begin());
}

void SnakeManager::AddBodyParts(eng::ObjectRef obj, int32_t value) {
    partsToSpawn.push_back(obj);
    if (eng::GameObject* o = obj.get()) {
        if (VQWagon* w = o->getComponent<VQWagon>()) {
            w->UpdateValue(value); // written into the template, so the copy spawned later carries it
        }
    }
    if (onPartQueued) {
        onPartQueued();
    }
}

} // namespace Plinthar
