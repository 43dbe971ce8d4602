#pragma once
// The riders on board, shown beside the coins: it rises as riders board and counts them out as they
// get off at the station.

#include "platform/component.h"
#include "platform/ref.h"

namespace eng {
class Text;
}
class RidersManager;

class RiderCounter : public eng::ComponentOf<RiderCounter> {
public:
    eng::Ref<eng::Text> label;

    void start() override;
    void update() override;

    void visitRefs(eng::RefVisitor& v) override {
        v(label);
        v(riders);
    }

private:
    eng::Ref<RidersManager> riders;
};
