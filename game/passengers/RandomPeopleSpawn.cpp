#include "game/passengers/RandomPeopleSpawn.h"

#include <algorithm>

#include "platform/engine.h"

void RandomPeopleSpawn::start() {
    if (spawnPoints.empty()) {
        return; // nowhere to stand: nobody comes
    }
    // 1 up to one fewer than the spawn points (1 with a single point): the last point stays free
    const int drawn = engine().random().range(1, static_cast<int>(spawnPoints.size()));
    const size_t n = std::min(static_cast<size_t>(drawn), PeopleTemplates.size());
    for (size_t i = 0; i < n; ++i) {
        eng::GameObject* templ = PeopleTemplates[i].get();
        eng::GameObject* point = spawnPoints[i].get();
        if (templ != nullptr && point != nullptr) {
            engine().Instantiate(*templ, point->transform().position(), eng::Quat{});
        }
    }
}

void RandomPeopleSpawn::update() {}
