#pragma once
// The seat bookkeeping beside the body follower: which train parts still have a free seat, in body
// order, and every rider seated in this level, in the order they sat down.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

class VQRiders;

namespace Plinthar {
class SnakeManager;
}

class RidersManager : public eng::ComponentOf<RidersManager> {
public:
    std::vector<eng::Ref<VQRiders>> freeWagons;
    std::vector<eng::ObjectRef> allRiders;
    // Riders who got off at the station in this level.
    int32_t delivered = 0;
    // Open until the level is won: from the win on, waiting riders stay where they are.
    bool boardingOpen = true;
    // Told as a rider is about to be seated (the pop of a seating); set by the controller.
    std::function<void()> onSeating;

    void start() override;
    // Lists the parts of the body that are not full, locomotive first.
    void CheckSeats();
    // Seats one rider on the first free part, with a pop.
    void SpawnRiderOnSeat();
    // A waiting rider reached a part of the train: it boards the first part with room, or keeps
    // waiting when none has any.
    void Board(eng::GameObject& rider);
    // Has the seats of a part (a template's, so every copy of it too) tell this bookkeeping of the
    // riders it reaches.
    void ListenTo(VQRiders& part);
    // The riders on the seats now: seated and not yet off at the station.
    int32_t OnBoard() const;

    void registerCalls(eng::CallTable& t) override;
    void visitRefs(eng::RefVisitor& v) override {
        v(freeWagons);
        v(snakeManager);
        v(allRiders);
    }

private:
    eng::Ref<Plinthar::SnakeManager> snakeManager;
};
