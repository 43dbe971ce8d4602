/*
 * Picks an app token, checks its form and, if it passes, configures and starts the attribution
 * tracker. The component's start() resolves the token and hands it to InitAttribution, which
 * checks it again because callers can pass it any string. A failed check leaves the tracker
 * untouched.
 */
#include "game/shell/AttributionManager.h"

#include <algorithm>
#include <cstdlib>

#include "game/shell/AttributionTrackerObject.h"
#include "platform/engine.h"

#ifndef PLINTHAR_ATTRIBUTION_TOKEN
#define PLINTHAR_ATTRIBUTION_TOKEN ""
#endif

namespace {
constexpr std::string_view kBuiltToken = PLINTHAR_ATTRIBUTION_TOKEN;
constexpr size_t kTokenLength = 12;
} // namespace

bool isValidAttributionToken(std::string_view token) {
    // The length is tested first: "abc123def456" passes, while "abc123" or "ABC123def456" fails.
    return token.size() == kTokenLength && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::optional<std::string> attributionToken(const char* environment, std::string_view built) {
    // A set variable wins even when malformed; the built value is then not tried as a fallback.
    std::string_view chosen = environment != nullptr ? std::string_view(environment) : built;
    if (!isValidAttributionToken(chosen)) {
        return std::nullopt;
    }
    return std::string(chosen);
}

std::optional<std::string> attributionToken() {
    return attributionToken(std::getenv("PLINTHAR_ATTRIBUTION_TOKEN"), kBuiltToken);
}

void AttributionManager::start() {
    // No token becomes an empty string, which fails the length check and takes the logging path.
    InitAttribution(attributionToken().value_or(std::string{}));
}

void AttributionManager::InitAttribution(const std::string& appToken) {
    // The token is a credential of the app: it goes to the tracker and nowhere else.
    if (!isValidAttributionToken(appToken)) {
        // A build without a token is an ordinary one (a developer's, a test's): no warning for it.
        engine().Log("Attribution tracker not started: no valid app token is configured "
                     "(PLINTHAR_ATTRIBUTION_TOKEN takes 12 lowercase letters and digits)",
                     eng::LogLevel::Info);
        return;
    }
    eng::AttributionTracker& tracker = *engine().services().attribution;
    tracker.configure(appToken, "production", true);
    tracker.setLogLevel("info");
    tracker.setSendInBackground(true);
    // The options are set and this object exists before the tracker starts.
    engine().CreateObject(AttributionTrackerObject::kObjectName).addComponent<AttributionTrackerObject>();
    tracker.start();
}
