#include "game/scene/game_scene.h"

// The scene's wiring: the services, the controller and the order the pieces are made in. What each
// piece is lives beside this file: the board (board.cpp), the train (train.cpp), the people
// (people.cpp), the interface (interface.cpp) and who plays which sound (sounds.cpp).

#include <string>
#include <vector>

#include "game/board/FoodManager.h"
#include "game/board/VQThemeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsData.h"
#include "game/flow/Numbers2048.h"
#include "game/flow/ProgressKeeper.h"
#include "game/framework/VQResource.h"
#include "game/scene/palette.h"
#include "game/scene/scene_parts.h"
#include "game/shell/AttributionManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/HintLabel.h"
#include "game/shell/LevelSelector.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/RateGame.h"
#include "game/shell/TextSize.h"
#include "game/shell/VQAudioManager.h"
#include "game/shell/VQAudioPlayer.h"
#include "game/shell/VQSettings.h"
#include "game/shell/WinScreen.h"
#include "game/train/SnakeManager.h"
#include "platform/animator.h"
#include "platform/audio.h"

namespace scene {

namespace {

using namespace parts;

void buildServices(eng::Engine& e, const Sounds& s) {
    e.CreateObject("Numbers").addComponent<Numbers2048>();
    auto& themes = e.CreateObject("Themes").addComponent<Plinthar::VQThemeManager>();
    themes.colorSets = valuePalette();
    // Two looks of the train: the classic steam engine and a sleek night express.
    for (const char* look : {"Classic", "Express"}) {
        GameObject& train = e.CreateTemplate(std::string(look) + "Locomotive");
        train.addComponent<eng::MeshFilter>().mesh = std::string(look) + "Locomotive";
        GameObject& wagon = e.CreateTemplate(std::string(look) + "Wagon");
        wagon.addComponent<eng::MeshFilter>().mesh = std::string(look) + "Wagon";
        themes.trainSets.push_back({eng::ObjectRef(train), eng::ObjectRef(wagon)});
    }
    GameObject& sound = e.CreateObject("SoundPlayer");
    sound.addComponent<eng::AudioSource>();
    sound.addComponent<Plinthar::VQAudioPlayer>();
    e.CreateObject("Settings").addComponent<Plinthar::VQSettings>();
    GameObject& bank = e.CreateObject("AudioManager");
    bank.addComponent<eng::AudioSource>();
    auto& audioManager = bank.addComponent<VQAudioManager>();
    handClips(s, audioManager);
    e.CreateObject("Analytics").addComponent<EventManager>();
    e.CreateObject("Attribution").addComponent<AttributionManager>();
}

void build(eng::Engine& e) {
    Sounds sounds;
    buildServices(e, sounds);
    buildCamera(e);
    eng::Animator& boardEdge = buildBoard(e);
    buildStation(e);
    Interface ui = buildInterface(e);
    ProgressKeeper& progress = buildProgress(e, sounds, ui);
    ui.selector->getComponent<LevelSelector>()->coins =
        progress.gameObject().getComponentInChildren<Plinthar::VQResource>();

    GameObject& winEffect = buildWinEffect(e);

    GameObject& arrow = buildArrow(e);
    std::vector<eng::Ref<Plinthar::FoodManager>> blocks = buildBlocks(e, sounds);
    // Made before the controller: the obstacles take this load's places in their start steps, which
    // run in creation order, before the level start places the riders beside them.
    std::vector<eng::ObjectRef> obstacles = buildObstacles(e);
    std::vector<eng::ObjectRef> seatedRiders = buildSeatedRiderTemplates(e);
    GameObject& waitingRider = buildWaitingRiderTemplate(e);
    GameObject& wagonTemplate = buildWagonTemplate(e, seatedRiders);
    GameObject& locoTemplate = buildLocomotiveTemplate(e, sounds, wagonTemplate, arrow, seatedRiders);
    buildTown(e);
    GameObject& dropPoint = buildDropPoint(e);

    // The controller starts disabled: the body follower enables it once the locomotive exists, and
    // its start step then begins the level on the live locomotive.
    GameObject& controllerObject = e.CreateObject("GameManager");
    auto& gm = controllerObject.addComponent<Plinthar::GameManager>();
    gm.setEnabled(false);
    Plinthar::SnakeManager& follower = buildTrain(e, gm, locoTemplate, wagonTemplate, arrow, dropPoint);

    giveBoardPlaces(gm);
    giveInterface(gm, ui);
    gm.boardEdge = &boardEdge;
    gm.winEffect = winEffect;
    handClips(sounds, gm);
    gm.snakeManager = &follower;
    gm.blocksList = blocks;
    gm.directionArrow = arrow;
    gm.TrainGame = follower.gameObject();
    gm.RidersToSpawn = waitingRider;
    gm.ridersWaypoints = buildRiderWaypoints(e);
    // the obstacles, then the blocks: the tutorial moves the entry at position 2, the first block
    gm.obstaclesAndBlocks = obstacles;
    for (auto& b : blocks) {
        gm.obstaclesAndBlocks.emplace_back(&b->gameObject());
    }

    gm.onWin.emplace_back([p = eng::Ref<ProgressKeeper>(&progress)] {
        if (ProgressKeeper* keeper = p.get()) {
            keeper->LevelWon();
        }
    });
    gm.onWin.emplace_back([w = eng::Ref<WinScreen>(ui.win->getComponent<WinScreen>())] {
        if (WinScreen* screen = w.get()) {
            screen->LevelWon();
        }
    });
    gm.onRiderOff.emplace_back([p = eng::Ref<ProgressKeeper>(&progress)](eng::Vec3 where) {
        if (ProgressKeeper* keeper = p.get()) {
            keeper->RiderOff(where);
        }
    });
    gm.onLose.emplace_back([p = eng::Ref<ProgressKeeper>(&progress)] {
        if (ProgressKeeper* keeper = p.get()) {
            keeper->LevelLost();
        }
    });

    ui.hint->follower = &follower;
    buildTutorial(e);
    buildKeys(e, ui);
    // last: it lays out everything above for the player's text size before the first frame is drawn
    e.CreateObject("TextSize").addComponent<TextSize>();
}

} // namespace

void registerGameScene(eng::Engine& engine) {
    engine.registerScene(kGameScene, build);
}

std::vector<std::string> soundClips() {
    std::vector<std::string> names;
    for (const eng::ClipRef& clip : Sounds{}.all) {
        names.push_back(clip->name);
    }
    return names;
}

void resetClassWideState() {
    Plinthar::VQSettings::VibrationsEnabled = false;
    Plinthar::CurrentOptions = {};
    Plinthar::RunOverrides = {};
    RateGame::laterThisRun = false; // a new game may ask again
    LevelsData::ForgetKept();       // a new game logs the catalogue it reads
}

} // namespace scene
