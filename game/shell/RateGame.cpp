/*
 * Picks the store address and runs the rating prompt: ShowRateApp opens it unless the stored flag
 * or laterThisRun forbids it, and RateUs sets that flag, opens the address if there is one, and
 * closes the prompt.
 */
#include "game/shell/RateGame.h"

#include <cstdlib>

#include "game/shell/HintLabel.h"
#include "platform/engine.h"
#include "platform/instance_slot.h"
#include "platform/object.h"

#ifndef PLINTHAR_STORE_URL
#define PLINTHAR_STORE_URL ""
#endif

std::string storeAddress(const char* environment, std::string_view built, std::string& problem) {
    // A variable that is set but empty still wins over the built value, which is how it turns the
    // address off; problem then stays untouched.
    const std::string_view chosen = environment != nullptr ? std::string_view(environment) : built;
    if (chosen.empty()) {
        return {};
    }
    // The prefix is 8 characters and case-sensitive; a shorter string simply fails the comparison.
    if (chosen.substr(0, 8) != "https://") {
        problem = "The store address is not an https:// address; the rate button will not open it";
        return {};
    }
    return std::string(chosen);
}

std::string storeAddress(std::string& problem) {
    return storeAddress(std::getenv("PLINTHAR_STORE_URL"), PLINTHAR_STORE_URL, problem);
}

void RateGame::awake() {
    eng::claimInstanceSlot(Instance, *this);
}

void RateGame::ShowRateApp() {
    if (engine().prefs().GetInt(kRatedKey, 0) == 1 || laterThisRun) {
        return; // asked already: a player who rated, or said later in this run, is not asked again
    }
    eng::SetActive(rateAppCanvas, true);
}

void RateGame::RateUs() {
    engine().prefs().SetInt(kRatedKey, 1);
    if (!android_URL.empty()) {
        engine().services().url->open(android_URL);
    }
    eng::SetActive(rateAppCanvas, false);
    if (HintLabel* n = notice.get()) {
        n->ShowNotice(kThanks, kThanksSeconds);
    }
}
