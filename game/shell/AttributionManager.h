#pragma once
// Starts the install-attribution tracker once per scene load, with the app token from the build (or
// the environment) and fixed start-up options.

#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"

// The app token is exactly 12 characters, lowercase letters and digits.
bool isValidAttributionToken(std::string_view token);

// The token to start the tracker with: the environment variable PLINTHAR_ATTRIBUTION_TOKEN when it
// is set (even to nothing, which turns the tracker off), else the value built in. Nothing when that
// token is not a valid one.
std::optional<std::string> attributionToken();
// The same choice with both sources given: `environment` is null when the variable is unset.
std::optional<std::string> attributionToken(const char* environment, std::string_view built);

class AttributionManager : public eng::ComponentOf<AttributionManager> {
public:
    void start() override;

    // Configures and starts the tracker; an invalid token logs one line (without the token) and
    // starts nothing.
    void InitAttribution(const std::string& appToken);
};
