#pragma once
// The prompt that asks the player to rate the game. The level start decides when it shows
// (GameManager::LoadLevel); the prompt's rate button calls RateUs.

#include <string>

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/ref.h"

class RateGame : public eng::ComponentOf<RateGame> {
public:
    static inline eng::InstanceSlot<RateGame> Instance;

    std::string iOS_URL;
    std::string android_URL;
    eng::ObjectRef rateAppCanvas;
    int32_t firstShowIndex = 20;
    int32_t showFrequency = 10;

    void awake() override;
    void ShowRateApp();
    void RateUs();
    void visitRefs(eng::RefVisitor& v) override { v(rateAppCanvas); }
};
