#pragma once
// What the scene's builders share: the board's size, the colours and looks every part uses, the
// bundle of sound clips, and the pieces each builder makes for the others. Only game/scene/ reads it;
// game_scene.cpp puts the pieces together in the order the scene needs.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

class HintLabel;
class LevelPause;
class OnboardingManager;
class ProgressKeeper;
class UIManager;
class VQAudioManager;
namespace Plinthar {
class FoodManager;
class GameManager;
class SnakeManager;
class VQBlock;
class VQResource;
class VQSwitchToggle;
class VQTrain;
} // namespace Plinthar

namespace scene::parts {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

// A board for a phone held upright: 10 units wide and 15 tall. The locomotive crashes when its
// centre passes half a unit inside the edge, that is when its nose reaches the edge.
constexpr float kLimitX = 5.0f;
constexpr float kLimitY = 7.5f;

const Color kBackground{0.10f, 0.12f, 0.16f, 1};
const Color kWhite{1, 1, 1, 1};

inline eng::MaterialRef material(std::string name, Color c, eng::Finish f = eng::Finish::Matte) {
    return std::make_shared<const eng::Material>(eng::Material{std::move(name), c, f});
}

inline eng::MeshRenderer& addLook(GameObject& o, eng::Shape shape, Vec2 size, eng::MaterialRef mat,
                                  int layer = 0) {
    auto& r = o.addComponent<eng::MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.sharedMaterial = std::move(mat);
    r.layer = layer;
    return r;
}

// A label in the world, centred on its object; its font size is in hundredths of a board unit.
inline eng::Text& worldLabel(eng::Engine& e, GameObject& parent, std::string name, float fontSize,
                             Color color) {
    GameObject& o = e.CreateObject(std::move(name), &parent);
    o.transform().setLocalPosition({0, 0, -0.1f});
    auto& t = o.addComponent<eng::Text>();
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

// ---------------------------------------------------------------- sounds (sounds.cpp)

// The one bundle of the scene's clips. Every clip is made here and listed in `all` as it is made, so
// that soundClips() names them all; a component that plays clips is handed the bundle and takes its
// own from it (handClips).
struct Sounds {
    std::vector<eng::ClipRef> all;
    eng::ClipRef win = make("win");
    eng::ClipRef lose = make("lose");
    eng::ClipRef pickup = make("pickup");
    eng::ClipRef grow = make("grow");
    eng::ClipRef merge = make("merge");
    eng::ClipRef rotate = make("rotate");
    eng::ClipRef crash = make("crash");
    eng::ClipRef pop = make("pop");
    eng::ClipRef coin = make("coin");
    eng::ClipRef spawn = make("spawn");
    eng::ClipRef shift = make("shift");
    eng::ClipRef blockSpawn = make("block-spawn");
    // the coins: a chime for the payout of a win that climbs with the streak, and a tick for every coin
    // that reaches the counter
    std::vector<eng::ClipRef> clearRow =
        makeAll({"clear-row-1", "clear-row-2", "clear-row-3", "clear-row-4", "clear-row-5"});
    std::vector<eng::ClipRef> collect = makeAll({"collect-1", "collect-2", "collect-3"});

private:
    eng::ClipRef make(std::string name) { return all.emplace_back(eng::makeClip(std::move(name))); }
    std::vector<eng::ClipRef> makeAll(std::initializer_list<const char*> names) {
        std::vector<eng::ClipRef> clips;
        for (const char* n : names) {
            clips.push_back(make(n));
        }
        return clips;
    }
};

void handClips(const Sounds& s, VQAudioManager& bank);
void handClips(const Sounds& s, Plinthar::GameManager& gm);
void handClips(const Sounds& s, Plinthar::VQTrain& train);
void handClips(const Sounds& s, Plinthar::VQBlock& block);
void handClips(const Sounds& s, Plinthar::VQResource& coins);

// ---------------------------------------------------------------- the board (board.cpp)

GameObject& buildCamera(eng::Engine& e);
// The board and its edges; the animator the edges flash on when the train leaves the board.
eng::Animator& buildBoard(eng::Engine& e);
void buildStation(eng::Engine& e);
// The two number blocks, in the order of their index.
std::vector<eng::Ref<Plinthar::FoodManager>> buildBlocks(eng::Engine& e, const Sounds& s);
// The two obstacles, each with the spots where its riders wait.
std::vector<eng::ObjectRef> buildObstacles(eng::Engine& e);
// The board's edges and the places the level start may put the blocks and the obstacles on.
void giveBoardPlaces(Plinthar::GameManager& gm);

// ---------------------------------------------------------------- people (people.cpp)

// The riders that sit on the seats, one template a look.
std::vector<eng::ObjectRef> buildSeatedRiderTemplates(eng::Engine& e);
GameObject& buildWaitingRiderTemplate(eng::Engine& e);
// The townsfolk that stroll beside the station.
void buildTown(eng::Engine& e);
// Where riders get off the train, and the places they run to from there.
GameObject& buildDropPoint(eng::Engine& e);
std::vector<eng::ObjectRef> buildRiderWaypoints(eng::Engine& e);

// ---------------------------------------------------------------- the train (train.cpp)

GameObject& buildArrow(eng::Engine& e);
GameObject& buildWagonTemplate(eng::Engine& e, const std::vector<eng::ObjectRef>& riders);
GameObject& buildLocomotiveTemplate(eng::Engine& e, const Sounds& s, GameObject& wagonTemplate,
                                    const eng::ObjectRef& arrow, const std::vector<eng::ObjectRef>& riders);
// The train's root, which spawns the locomotive from its template and moves the train.
Plinthar::SnakeManager& buildTrain(eng::Engine& e, Plinthar::GameManager& gm, GameObject& locoTemplate,
                                   GameObject& wagonTemplate, const eng::ObjectRef& arrow,
                                   GameObject& dropPoint);

// ---------------------------------------------------------------- the interface (interface.cpp)

// The interface's parts that other builders wire up.
struct Interface {
    eng::Text* level = nullptr;
    eng::Text* target = nullptr;
    eng::Image* targetIcon = nullptr;
    eng::Button* shift = nullptr;
    GameObject* game = nullptr;
    GameObject* win = nullptr;
    GameObject* lose = nullptr;
    eng::Text* loseReason = nullptr;
    GameObject* settings = nullptr;
    GameObject* rate = nullptr;
    GameObject* selector = nullptr;
    GameObject* paused = nullptr;
    Plinthar::VQSwitchToggle* soundSwitch = nullptr;
    HintLabel* hint = nullptr;
    UIManager* screens = nullptr;
    LevelPause* pause = nullptr;
};

Interface buildInterface(eng::Engine& e);
ProgressKeeper& buildProgress(eng::Engine& e, const Sounds& s, const Interface& ui);
// The confetti of a win, shown by the controller.
GameObject& buildWinEffect(eng::Engine& e);
// The controller's texts, buttons and canvases.
void giveInterface(Plinthar::GameManager& gm, const Interface& ui);
OnboardingManager& buildTutorial(eng::Engine& e);
// The keys that open the settings and flip the sound.
void buildKeys(eng::Engine& e, const Interface& ui);

} // namespace scene::parts
