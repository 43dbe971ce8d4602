#pragma once
// Plays the real game scene headless: a fresh data folder (optionally with stored preferences), the
// game's frames, and helpers to read what the player would see and what the trace recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/headless/headless.h"
#include "game/board/FoodManager.h"
#include "game/board/VQBlock.h"
#include "game/flow/GameManager.h"
#include "game/scene/anim_states.h"
#include "game/train/EatingSnakeManager.h"
#include "game/train/SnakeManager.h"
#include "game/train/VQTrain.h"
#include "game/train/VQWagon.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"

// Every value of the number ladder.
inline const std::set<int32_t> kLadder{2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};

// One board unit along a heading.
inline eng::Vec2 unit(Plinthar::SnakeManager::Direction d) {
    using D = Plinthar::SnakeManager::Direction;
    switch (d) {
    case D::Up:
        return {0, 1};
    case D::Down:
        return {0, -1};
    case D::Left:
        return {-1, 0};
    case D::Right:
        return {1, 0};
    case D::Idle:
        break;
    }
    return {0, 0};
}
// The swipe that turns the train to d: 100 pixels, well past the game's 65.
inline eng::Vec2 swipeFor(Plinthar::SnakeManager::Direction d) {
    return unit(d) * 100.0f;
}

// The scene object of this name (templates left out), or nullptr.
inline eng::GameObject* findObject(eng::Engine& e, const std::string& name) {
    eng::GameObject* found = nullptr;
    e.forEachObject([&](eng::GameObject& o) {
        if (found == nullptr && !o.isTemplate() && o.name() == name) {
            found = &o;
        }
    });
    return found;
}

// Where an interface element's centre is on a 1080 x 1920 screen (screen pixels, y upward), read
// from the rects the scene declares: what a player aims at.
inline eng::Vec2 uiCentre(const eng::GameObject& o) {
    eng::Vec2 c{540, 960};
    float scale = 1;
    for (const eng::GameObject* p = &o; p != nullptr; p = p->transform().parent()) {
        if (auto* canvas = p->getComponent<eng::Canvas>()) {
            scale = canvas->scaleFactor;
            break;
        }
    }
    for (const eng::GameObject* p = &o; p != nullptr && p->getComponent<eng::Canvas>() == nullptr;
         p = p->transform().parent()) {
        const eng::UiRect* r = nullptr;
        if (auto* i = p->getComponent<eng::Image>()) {
            r = &i->rect;
        } else if (auto* b = p->getComponent<eng::Button>()) {
            r = &b->rect;
        } else if (auto* s = p->getComponent<eng::Slider>()) {
            r = &s->rect;
        }
        if (r != nullptr) {
            c = c + r->center * scale;
        }
    }
    return c;
}

class SceneTest : public ::testing::Test {
protected:
    using D = Plinthar::SnakeManager::Direction;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // one folder a test and a process: other checkouts on the machine run the same tests at once
        dir_ = std::filesystem::temp_directory_path() / "plinthar-scene-tests" /
               (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(dir_);
    }

    // Starts the game with these stored preferences and runs its first frames (scene load, wake, start).
    void start(std::map<std::string, int32_t> prefs = {}, app::GameConfig config = {}) {
        if (!prefs.empty()) {
            std::ofstream(dir_ / "prefs.json") << eng::Prefs::toJson(prefs);
        }
        config.dataDir = dir_;
        game = std::make_unique<app::HeadlessGame>(config);
        game->runFrames(3); // load, wake; the first fixed step binds the controller; the level starts
    }
    // A level past the tutorial with a small target, where the candidate lists place the blocks.
    void startPlaying(int32_t level = 3) { start({{"LEVEL", level}, {"LEVELINDEX", level - 1}}); }

    Plinthar::GameManager& gm() { return *Plinthar::GameManager::_instance.get(); }
    Plinthar::SnakeManager& follower() { return *game->engine().FindObjectOfType<Plinthar::SnakeManager>(); }
    Plinthar::EatingSnakeManager& eating() {
        return *game->engine().FindObjectOfType<Plinthar::EatingSnakeManager>();
    }
    eng::GameObject& locomotive() { return *follower().snakeBody.front().get(); }
    // The riders waiting on the board now.
    std::vector<eng::GameObject*> waiting() {
        std::vector<eng::GameObject*> out;
        game->engine().forEachObject([&](eng::GameObject& o) {
            if (o.isLive() && o.compareTag("Person")) {
                out.push_back(&o);
            }
        });
        return out;
    }
    eng::Vec3 locoPosition() { return locomotive().transform().position(); }
    std::vector<int32_t> body() {
        std::vector<int32_t> out;
        for (auto& part : follower().snakeBody) {
            if (eng::GameObject* o = part.get()) {
                out.push_back(o->getComponent<Plinthar::VQWagon>()->value);
            }
        }
        return out;
    }
    std::vector<Plinthar::FoodManager*> blocks() {
        return game->engine().FindObjectsOfType<Plinthar::FoodManager>();
    }
    // The block that uses candidate list `index` (0 or 1).
    Plinthar::FoodManager& blockAt(int index) {
        for (Plinthar::FoodManager* f : blocks()) {
            if (f->index == index) {
                return *f;
            }
        }
        ADD_FAILURE() << "no block with index " << index;
        return *blocks().front();
    }
    const std::string& label(const eng::Ref<eng::Text>& t) { return t->text; }

    std::vector<std::string> logs() const { return game->trace().logLines(); }
    int logCount(const std::string& text) const { return game->trace().count("log", "text", text); }
    int soundCount(const std::string& clip) const { return game->trace().count("sound", "clip", clip); }
    int hapticCount(const std::string& type) const { return game->trace().count("haptic", "type", type); }
    // Frame of the first event of `kind` whose `field` is `value`, at or after `fromFrame`; -1 if none.
    int64_t frameOf(const std::string& kind, const std::string& field, const std::string& value,
                    int64_t fromFrame = 0) {
        for (const auto& e : game->trace().events()) {
            if (e.frame >= fromFrame && e.kind == kind && e.field(field) == value) {
                return e.frame;
            }
        }
        return -1;
    }
    int64_t frame() const { return game->engine().time().frameCount; }
    int32_t stored(const std::string& key, int32_t def = -999) {
        return game->engine().prefs().GetInt(key, def);
    }

    // The centre of the named interface element on the screen.
    eng::Vec2 at(const std::string& element) {
        eng::GameObject* o = findObject(game->engine(), element);
        EXPECT_NE(o, nullptr) << "no " << element << " in the scene";
        return o != nullptr ? uiCentre(*o) : eng::Vec2{};
    }
    // A press and a release in the next frame at the same place.
    void tap(eng::Vec2 where) {
        game->press(where);
        game->release(where);
    }

    // Swipes by (dx, dy) screen pixels from the middle of the screen (press, move, release).
    void swipe(float dx, float dy) { game->swipe({540, 960}, {dx, dy}); }
    void steer(D d) { game->swipe({540, 960}, swipeFor(d)); }
    eng::Vec2 heading() { return unit(follower().currentDirection); }

    // Queues one wagon per value, one at a time (a queued copy carries the value written last), and
    // drives on until each has spawned. The train must be moving.
    void grow(std::initializer_list<int32_t> values) {
        for (int32_t v : values) {
            const size_t want = follower().snakeBody.size() + 1;
            follower().AddBodyParts(eating().snakeBodyObj, v);
            ASSERT_TRUE(game->runUntil([&] { return follower().snakeBody.size() == want; }, 2));
        }
    }
    // Puts block 0 this far ahead of the locomotive with this value and drives until it is eaten: the
    // block is placed anew in the frame of the contact, unless that meal won and the block is hidden.
    void eatAhead(int32_t value, float ahead = 1.0f) {
        eng::Vec3 p = locoPosition();
        eng::Vec2 h = heading();
        Plinthar::FoodManager& f = blockAt(0);
        const int before = f.thisAnimatior->playCount(scene::anim::kSpawn);
        feed(0, {p.x + h.x * ahead, p.y + h.y * ahead}, value);
        ASSERT_TRUE(game->runUntil(
            [&] { return f.thisAnimatior->playCount(scene::anim::kSpawn) > before || f.eaten; }, 2))
            << "the block was not eaten";
    }
    // Puts a block where the locomotive will drive into it, with this value.
    void feed(int index, eng::Vec2 at, int32_t value) {
        for (auto* f : blocks()) {
            if (f->index == index) {
                f->transform().setPosition({at.x, at.y, 0});
                f->gameObject().getComponent<Plinthar::VQBlock>()->value = value;
                f->timeLeftDespawn = 100; // stays while the test needs it
            }
        }
    }
    // Both blocks far off the board, where no drive of a test passes, for good.
    void parkBlocksAway() {
        float x = -20;
        for (auto* f : blocks()) {
            f->transform().setPosition({x, -20, 0});
            f->timeLeftDespawn = 10000;
            x += 40;
        }
    }
    // Puts both blocks out of the train's way.
    void parkBlocks() {
        float x = -4;
        for (auto* f : blocks()) {
            f->transform().setPosition({x, -7, 0});
            f->timeLeftDespawn = 1000;
            x += 8;
        }
    }

    std::unique_ptr<app::HeadlessGame> game;
    std::filesystem::path dir_;
};
