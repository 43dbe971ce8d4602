#include "game/passengers/VQRiders.h"

#include "game/train/SnakeManager.h"
#include "platform/engine.h"
#include "platform/physics.h"

void VQRiders::start() {
    snakeManager = engine().FindObjectOfType<Plinthar::SnakeManager>();
}

bool VQRiders::hasFreeAnchor() const {
    return currentSeat >= 0 && static_cast<size_t>(currentSeat) < ridersSeats.size();
}

void VQRiders::onTrigger(eng::Collider2D& other) {
    eng::GameObject& rider = other.gameObject();
    // a rider that another part took in this same step has gone already: it boards once
    if (rider.compareTag("Person") && rider.activeInHierarchy() && onRiderReached) {
        onRiderReached(rider);
    }
}
