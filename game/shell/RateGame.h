#pragma once
// The prompt that asks the player to rate the game. The level start decides when it shows
// (GameManager::LoadLevel), but it does not come back to a player who rated, nor, in the same run, to
// one who chose LATER. The prompt's rate button calls RateUs, which thanks the player. The store's
// address is a build setting (see storeAddress); without one the rate button only remembers the
// choice and closes.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/lang.h"
#include "platform/ref.h"

class HintLabel;

// The store page the rate button opens: PLINTHAR_STORE_URL from the environment when it is set (empty
// turns it off), else the build's value of the same name. Only an https:// address counts; anything
// else gives "" (and `problem` says why).
std::string storeAddress(const char* environment, std::string_view built, std::string& problem);
std::string storeAddress(std::string& problem);

class RateGame : public eng::ComponentOf<RateGame> {
public:
    static inline eng::InstanceSlot<RateGame> Instance;
    static constexpr const char* kRatedKey = "AlreadyRated";
    static constexpr const char* kThanks = eng::N_("Thanks!");
    static constexpr double kThanksSeconds = 2;
    // LATER was chosen in this run (its button or Escape): the schedule leaves the prompt alone until
    // the game is started again. Across scene loads, so a restart of the level does not bring it back.
    static inline bool laterThisRun = false;

    std::string iOS_URL;
    std::string android_URL;
    eng::ObjectRef rateAppCanvas;
    eng::Ref<HintLabel> notice; // where the thanks show
    int32_t firstShowIndex = 20;
    int32_t showFrequency = 10;

    void awake() override;
    void ShowRateApp();
    void RateUs();
    void visitRefs(eng::RefVisitor& v) override {
        v(rateAppCanvas);
        v(notice);
    }
};
