#include "game/passengers/VQRiders.h"

#include "game/passengers/RidersManager.h"
#include "game/train/SnakeManager.h"
#include "platform/engine.h"
#include "platform/physics.h"

void VQRiders::start() {
    snakeManager = engine().FindObjectOfType<Plinthar::SnakeManager>();
    ridersManager = engine().FindObjectOfType<RidersManager>();
}

bool VQRiders::hasFreeAnchor() const {
    return currentSeat >= 0 && static_cast<size_t>(currentSeat) < ridersSeats.size();
}

void VQRiders::onTrigger(eng::Collider2D& other) {
    eng::GameObject& rider = other.gameObject();
    RidersManager* riders = ridersManager.get();
    // a rider that another part took in this same step has gone already: it boards once
    if (!rider.compareTag("Person") || !rider.activeInHierarchy() || riders == nullptr) {
        return;
    }
    if (!riders->freeWagons.empty() && !riders->freeWagons.front()) {
        riders->CheckSeats(); // the first free part was merged away since the last count
    }
    if (riders->freeWagons.empty()) {
        return; // the rider keeps waiting
    }
    rider.setActive(false);
    VQRiders& first = *riders->freeWagons.front();
    if (first.currentRiders > 3 || !first.hasFreeAnchor()) {
        riders->CheckSeats(); // nobody is seated for this rider
        return;
    }
    riders->SpawnRiderOnSeat();
}
