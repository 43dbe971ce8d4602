#include "app/state.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace app {

namespace {
// Rounded to 4 decimals so that the file reads the same on every machine.
double tidy(double v) {
    return std::round(v * 10000.0) / 10000.0;
}
} // namespace

std::string stateJson(eng::Engine& engine) {
    nlohmann::ordered_json j;
    j["t"] = tidy(engine.time().time);
    j["frame"] = engine.time().frameCount;
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const auto& [k, v] : engine.prefs().all()) {
        prefs[k] = v;
    }
    j["prefs"] = prefs;
    j["audio"] = {{"volume", tidy(engine.audioVolume())}};
    return j.dump();
}

} // namespace app
