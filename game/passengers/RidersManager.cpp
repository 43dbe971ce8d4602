#include "game/passengers/RidersManager.h"

#include "game/flow/GameManager.h"
#include "game/passengers/VQRiders.h"
#include "game/shell/feedback.h"
#include "game/train/SnakeManager.h"
#include "platform/assert.h"
#include "platform/engine.h"

namespace {
// A part seats at most this many riders.
constexpr int32_t kSeatsOnAPart = 4;
// Seat size of a rider on a part.
constexpr float kSeatedScale = 0.3f;
// The first count of free seats waits this long after the level's start.
constexpr float kFirstCheckSeconds = 0.1f;
} // namespace

void RidersManager::start() {
    snakeManager = engine().FindObjectOfType<Plinthar::SnakeManager>();
    Invoke("CheckSeats", kFirstCheckSeconds);
}

void RidersManager::CheckSeats() {
    freeWagons.clear();
    Plinthar::SnakeManager* sm = snakeManager.get();
    if (sm == nullptr) {
        return;
    }
    for (const eng::ObjectRef& part : sm->snakeBody) {
        VQRiders* seats = part ? part->getComponent<VQRiders>() : nullptr;
        if (seats == nullptr) {
            continue;
        }
        if (!seats->hasFreeAnchor()) {
            seats->isFull = true; // a part with fewer anchors than four is full once they are used
        }
        if (!seats->isFull) {
            freeWagons.emplace_back(seats);
        }
    }
}

void RidersManager::SpawnRiderOnSeat() {
    if (Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get()) {
        feedback::playOneShot(gm->soundPop);
    }
    VQRiders* part = freeWagons.empty() ? nullptr : freeWagons.front().get();
    if (part == nullptr || part->ridersTransform.empty() || !part->hasFreeAnchor()) {
        return;
    }
    const int drawn = engine().random().range(0, static_cast<int>(part->ridersTransform.size()));
    eng::GameObject* templ = part->ridersTransform[static_cast<size_t>(drawn)].get();
    eng::GameObject* seat = part->ridersSeats[static_cast<size_t>(part->currentSeat)].get();
    if (templ == nullptr || seat == nullptr) {
        return;
    }
    eng::GameObject& rider = engine().Instantiate(*templ, seat);
    rider.transform().setLocalScale({kSeatedScale, kSeatedScale, kSeatedScale});
    allRiders.emplace_back(rider);
    ++part->currentSeat;
    ++part->currentRiders;
    PLINTHAR_ASSERT(part->currentRiders <= kSeatsOnAPart,
                    "'" + part->gameObject().name() + "' now seats " + std::to_string(part->currentRiders) +
                        " riders; a part seats at most four, and a full one is never handed another");
    if (part->currentRiders > 3 || !part->hasFreeAnchor()) {
        part->isFull = true;
        CheckSeats();
    }
}

void RidersManager::registerCalls(eng::CallTable& t) {
    t.add("CheckSeats", &RidersManager::CheckSeats);
}
