#pragma once
// The seats of one train part (the locomotive too): up to four riders sit on its seat anchors, in
// order. A waiting rider that the part drives through is told to the seat bookkeeping, which boards
// it on the first part with a free seat.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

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

    // Told of a waiting rider that this part drives through; set by the scene on the templates, so
    // every part spawned from them tells the same seat bookkeeping.
    std::function<void(eng::GameObject& rider)> onRiderReached;

    // A part seats at most this many riders.
    static constexpr int32_t kSeatsOnAPart = 4;

    void start() override;
    void onTrigger(eng::Collider2D& other) override;

    // Whether the part has a seat anchor left for the next rider.
    bool hasFreeAnchor() const;
    // The seating rule: the part takes another rider while fewer than four sit on it and a seat
    // anchor is left.
    bool hasRoom() const { return currentRiders < kSeatsOnAPart && hasFreeAnchor(); }

    void visitRefs(eng::RefVisitor& v) override {
        v(ridersSeats);
        v(ridersTransform);
        v(snakeManager);
    }

private:
    eng::Ref<Plinthar::SnakeManager> snakeManager;
};
