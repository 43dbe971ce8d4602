#pragma once
// The seats of one train part (the locomotive too): up to four riders sit on its seat anchors, in
// order. A waiting rider that the part drives through boards the first part with a free seat.

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

class RidersManager;

namespace Plinthar {
class SnakeManager;
}

class VQRiders : public eng::ComponentOf<VQRiders> {
public:
    int32_t minRiders = 0; // kept: the game does not read it
    int32_t maxRiders = 4; // kept: the game does not read it
    int32_t currentRiders = 0;
    bool isFull = false;
    std::vector<eng::ObjectRef> ridersSeats;     // seat anchors, used in order
    std::vector<eng::ObjectRef> ridersTransform; // rider templates, one drawn for each seating
    int32_t currentSeat = 0;

    void start() override;
    void onTrigger(eng::Collider2D& other) override;

    // Whether the part has a seat anchor left for the next rider.
    bool hasFreeAnchor() const;

    void visitRefs(eng::RefVisitor& v) override {
        v(ridersSeats);
        v(ridersTransform);
        v(snakeManager);
        v(ridersManager);
    }

private:
    eng::Ref<Plinthar::SnakeManager> snakeManager;
    eng::Ref<RidersManager> ridersManager;
};
