#include "app/headless/state.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/board/FoodManager.h"
#include "game/board/Obstacle.h"
#include "game/board/VQBlock.h"
#include "game/flow/GameManager.h"
#include "game/framework/VQLevelManager.h"
#include "game/framework/VQResource.h"
#include "game/passengers/RidersManager.h"
#include "game/scene/looks.h"
#include "game/shell/OnboardingManager.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/ScreenStack.h"
#include "game/shell/VQSettings.h"
#include "game/train/SnakeManager.h"
#include "game/train/VQWagon.h"
#include "platform/interface.h"
#include "platform/lang.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace app {

namespace {
using Json = nlohmann::ordered_json;

// Rounded to 4 decimals so that the file reads the same on every machine.
double tidy(double v) {
    return std::round(v * 10000.0) / 10000.0;
}
Json point(eng::Vec3 p) {
    return Json::array({tidy(p.x), tidy(p.y)});
}

const char* stateName(Plinthar::GameManager::GameState s) {
    using S = Plinthar::GameManager::GameState;
    switch (s) {
    case S::Paused:
        return "Paused";
    case S::Started:
        return "Started";
    case S::Idle:
        return "Idle";
    case S::GameOver:
        return "GameOver";
    case S::GameWin:
        return "GameWin";
    }
    return "Paused";
}

// A loss's cause as the state names it; none while the level was not lost.
Json lossCause(Plinthar::GameManager::LossCause cause) {
    using C = Plinthar::GameManager::LossCause;
    switch (cause) {
    case C::Board:
        return "board";
    case C::Obstacle:
        return "obstacle";
    case C::Train:
        return "train";
    case C::None:
        break;
    }
    return nullptr;
}

Json controller(const Plinthar::GameManager& gm) {
    return {{"level", gm.level},
            {"levelIndex", gm.levelIndex},
            {"levelTarget", gm.levelTarget},
            {"gameState", stateName(gm.gameState)},
            {"matchEnded", gm.matchEnded},
            {"lossCause", lossCause(gm.lossCause)},
            {"highestNum", gm.highestNum},
            {"limitX", tidy(gm.limitX)},
            {"limitY", tidy(gm.limitY)}};
}

Json train(const Plinthar::SnakeManager& sm) {
    Json body = Json::array();
    for (const auto& part : sm.snakeBody) {
        if (const eng::GameObject* o = part.get()) {
            const auto* w = o->getComponent<Plinthar::VQWagon>();
            body.push_back(w != nullptr ? w->value : 0);
        }
    }
    Json position = Json::array({0.0, 0.0});
    if (!sm.snakeBody.empty() && sm.snakeBody.front()) {
        position = point(sm.snakeBody.front()->transform().position());
    }
    return {{"position", position},
            {"rotateTarget", tidy(sm.rotateTarget)},
            {"currentDirection", Plinthar::SnakeManager::directionName(sm.currentDirection)},
            {"body", body},
            {"queued", sm.partsToSpawn.size()},
            {"recordedPoses", sm.markerList.size()}};
}

Json blocks(eng::Engine& engine) {
    Json list = Json::array();
    // every block of the scene, also those the win has hidden
    for (eng::GameObject* o : engine.allObjects()) {
        const auto* f = o->isTemplate() ? nullptr : o->getComponent<Plinthar::FoodManager>();
        const auto* v = o->getComponent<Plinthar::VQBlock>();
        if (f == nullptr || v == nullptr) {
            continue;
        }
        list.push_back({{"index", f->index},
                        {"position", point(o->transform().position())},
                        {"value", v->value},
                        {"eaten", f->eaten},
                        {"active", o->activeInHierarchy()}});
    }
    return list;
}

Json obstacles(eng::Engine& engine) {
    Json list = Json::array();
    // every obstacle of the scene, also those the win has hidden; "on" when it can be seen and hit
    for (eng::GameObject* o : engine.allObjects()) {
        const auto* obstacle = o->isTemplate() ? nullptr : o->getComponent<Obstacle>();
        if (obstacle == nullptr) {
            continue;
        }
        const auto* collider = o->getComponent<eng::BoxCollider2D>();
        list.push_back({{"index", obstacle->index},
                        {"position", point(o->transform().position())},
                        {"on", collider != nullptr && collider->enabled()},
                        {"active", o->activeInHierarchy()}});
    }
    return list;
}

// The waiting riders (where they stand), the riders on the train's seats, those dropped off, and
// those who got off at the station in this level.
Json riders(eng::Engine& engine, const RidersManager& seats) {
    Json waitingAt = Json::array();
    engine.forEachObject([&](eng::GameObject& o) {
        if (o.isLive() && o.compareTag("Person")) {
            waitingAt.push_back(point(o.transform().position()));
        }
    });
    int seated = 0, dropped = 0;
    for (const eng::ObjectRef& r : seats.allRiders) {
        if (const eng::GameObject* o = r.get()) {
            (o->transform().parent() != nullptr ? seated : dropped)++;
        }
    }
    return {{"waiting", waitingAt.size()},
            {"seated", seated},
            {"dropped", dropped},
            {"delivered", seats.delivered},
            {"waitingAt", waitingAt}};
}

// The open screens by their short names, in the order they are drawn.
Json screens(const eng::Engine& engine) {
    std::vector<const eng::Canvas*> canvases;
    eng::canvasesInDrawOrder(engine, canvases);
    Json list = Json::array();
    for (const eng::Canvas* c : canvases) {
        if (!c->screenName.empty()) {
            list.push_back(c->screenName);
        }
    }
    return list;
}

// Every label the player can see, in the order of the scene: what it holds in English (its id in the
// catalogue) and the text shown in the language in force.
Json labels(eng::Engine& engine) {
    Json list = Json::array();
    for (eng::GameObject* o : engine.allObjects()) {
        const auto* t =
            o->isTemplate() || !o->activeInHierarchy() ? nullptr : o->getEnabledComponent<eng::Text>();
        if (t == nullptr || t->text.empty()) {
            continue;
        }
        // a label shown as it is in every language (a coin figure, a language's own name) has no id
        const std::string_view id = t->messageId();
        list.push_back(
            {{"name", o->name()}, {"id", id.empty() ? std::string_view(t->text) : id}, {"text", t->shown()}});
    }
    return list;
}

// The effects showing now, by their look: "Confetti" while a win's burst is out.
Json effects(eng::Engine& engine) {
    Json list = Json::array();
    engine.forEachObject([&](eng::GameObject& o) {
        const auto* r = o.isLive() ? o.getEnabledComponent<eng::MeshRenderer>() : nullptr;
        if (r != nullptr && r->look == scene::looks::kConfetti) {
            list.push_back(r->look.name());
        }
    });
    return list;
}
} // namespace

std::string stateJson(eng::Engine& engine) {
    Json j;
    j["t"] = tidy(engine.time().time);
    j["frame"] = engine.time().frameCount;
    Json prefs = Json::object();
    for (const auto& [k, v] : engine.prefs().all()) {
        prefs[k] = v;
    }
    j["prefs"] = prefs;
    if (const auto* gm = Plinthar::GameManager::_instance.get()) {
        j["controller"] = controller(*gm);
    }
    if (const auto* sm = engine.FindObjectOfType<Plinthar::SnakeManager>()) {
        j["train"] = train(*sm);
    }
    Json b = blocks(engine);
    if (!b.empty()) {
        j["blocks"] = b;
    }
    Json o = obstacles(engine);
    if (!o.empty()) {
        j["obstacles"] = o;
    }
    if (const auto* seats = engine.FindObjectOfType<RidersManager>()) {
        j["riders"] = riders(engine, *seats);
    }
    if (const auto* t = OnboardingManager::_instance.get()) {
        j["tutorial"] = {{"currentPart", t->currentPart}, {"isOnboardingActive", t->isOnboardingActive}};
    }
    j["screens"] = screens(engine);
    j["effects"] = effects(engine);
    // the modal screen in front, which takes the keys first, by its short name
    const eng::GameObject* front = ScreenStack::FrontScreen();
    const auto* frontCanvas = front != nullptr ? front->getComponent<eng::Canvas>() : nullptr;
    j["frontScreen"] = frontCanvas != nullptr && !frontCanvas->screenName.empty()
                           ? Json(frontCanvas->screenName)
                           : Json(nullptr);
    // the control the keys and a controller work, by its name
    const eng::GameObject* focused = engine.ui().focused(engine);
    j["focus"] = focused != nullptr ? Json(focused->name()) : Json(nullptr);
    if (const auto* manager = Plinthar::VQLevelManager::Instance.get()) {
        if (const auto* coins = manager->coinResource.get()) {
            j["coins"] = {{"value", coins->value}, {"total", coins->TotalEarned}};
        }
        j["progress"] = tidy(manager->progressValue);
    }
    j["audio"] = {{"volume", tidy(engine.audioVolume())}, {"effectsGain", tidy(engine.effectsGain())}};
    j["vibrationsEnabled"] = Plinthar::VQSettings::VibrationsEnabled;
    // the options in force (an option set for this run included) and the two switches as stored
    const Plinthar::PlayerOptions& options = Plinthar::CurrentOptions;
    j["settings"] = {{"gameSpeed", options.gameSpeed},
                     {"reducedMotion", options.reducedMotion},
                     {"textSize", options.textSize},
                     {"sfxVolume", options.sfxVolume},
                     {"swipeDistance", options.swipeDistance},
                     {"sound", engine.prefs().GetInt(Plinthar::VQSettings::kSoundFxKey, 1) != 0},
                     {"vibrations", engine.prefs().GetInt(Plinthar::VQSettings::kVibrationsKey, 1) != 0}};
    // every key name that does each action, once the settings have put the player's keys in force
    if (!engine.input().bindings().empty()) {
        Json bindings = Json::object();
        for (const eng::KeyBinding& binding : engine.input().bindings()) {
            bindings[binding.action] = binding.keys;
        }
        j["settings"]["bindings"] = bindings;
    }
    j["language"] = eng::languageInForce().code;
    j["labels"] = labels(engine);
    return j.dump();
}

} // namespace app
