#include "game/scene/game_scene.h"

namespace scene {

namespace {
void build(eng::Engine& engine) {
    eng::GameObject& camera = engine.CreateObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 0, -10});
    camera.addComponent<eng::Camera>();
}
} // namespace

void registerGameScene(eng::Engine& engine) {
    engine.registerScene(kGameScene, build);
}

void resetClassWideState() {}

} // namespace scene
