#include "game/passengers/RidersManager.h"

#include "game/passengers/VQRiders.h"
#include "game/train/SnakeManager.h"
#include "platform/assert.h"
#include "platform/engine.h"

namespace {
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
    // Cleared before the follower check, so without a follower the list is empty and riders keep
    // waiting.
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
    if (onSeating) {
        onSeating();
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
    PLINTHAR_ASSERT(part->currentRiders <= VQRiders::kSeatsOnAPart,
                    "'" + part->gameObject().name() + "' now seats " + std::to_string(part->currentRiders) +
                        " riders; a part seats at most four, and a full one is never handed another");
    if (!part->hasRoom()) {
        part->isFull = true;
        CheckSeats();
    }
}

void RidersManager::Board(eng::GameObject& rider) {
    if (!boardingOpen) {
        return; // the level is won: the rider keeps waiting
    }
    if (!freeWagons.empty() && !freeWagons.front()) {
        CheckSeats(); // the first free part was merged away since the last count
    }
    if (freeWagons.empty()) {
        return; // the rider keeps waiting
    }
    rider.setActive(false);
    if (!freeWagons.front()->hasRoom()) {
        CheckSeats(); // nobody is seated for this rider
        return;
    }
    SpawnRiderOnSeat();
}

int32_t RidersManager::OnBoard() const {
    int32_t n = 0;
    for (const eng::ObjectRef& r : allRiders) {
        const eng::GameObject* rider = r.get();
        n +=
            rider != nullptr && rider->transform().parent() != nullptr ? 1 : 0; // off at the station: no seat
    }
    return n;
}

void RidersManager::ListenTo(VQRiders& part) {
    part.onRiderReached = [self = eng::Ref<RidersManager>(this)](eng::GameObject& rider) {
        if (RidersManager* riders = self.get()) {
            riders->Board(rider);
        }
    };
}

void RidersManager::registerCalls(eng::CallTable& t) {
    // The name must match the string start() passes to Invoke.
    t.add("CheckSeats", &RidersManager::CheckSeats);
}
