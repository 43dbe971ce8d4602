/*
 * Puts the game's service calls into effect on the desktop: log lines, controller rumble, event
 * records and browser links. Analytics and attribution calls become fields passed to record, which
 * adds the time and hands them to events_; its stream callback writes each as one JSON line to
 * eventsFile_. When a mirror was given, the calls are repeated to it, whether or not the real
 * action succeeded. Construction order matters, because the audio logs through this object while
 * it is being built.
 */
#include "platform/sdl/sdl_services.h"

#include <algorithm>
#include <array>

#include "platform/assert.h"

namespace eng::sdl {

namespace fs = std::filesystem;

namespace {

// Strengths of the low and high frequency motors, each from 0 to 0xFFFF, and a duration in
// milliseconds.
struct Rumble {
    Uint16 low, high;
    Uint32 ms;
};

// Weight is set by both strength and length: HeavyImpact runs both motors at 0xC000, about three
// quarters of full, for 90 ms. A value outside the listed cases falls through to the medium pulse
// at the end.
Rumble rumbleOf(HapticType t) {
    switch (t) {
    case HapticType::LightImpact:
        return {0x1800, 0x5000, 40};
    case HapticType::MediumImpact:
        return {0x5000, 0x8000, 60};
    case HapticType::HeavyImpact:
        return {0xC000, 0xC000, 90};
    case HapticType::SoftImpact:
        return {0x3000, 0x2000, 70};
    case HapticType::Success:
        return {0x4000, 0x9000, 140};
    case HapticType::Failure:
        return {0xFFFF, 0x8000, 260};
    }
    return {0x4000, 0x4000, 50};
}

} // namespace

SdlServices::SdlServices(const fs::path& dataDir, bool muteSound, RecordingServices* mirror,
                         ConsoleLog console)
    : mirror_(mirror), console_(console), logFile_(dataDir),
      eventsFile_(dataDir, kEventsFile,
                  "{\"kind\":\"cut\",\"text\":\"events cut short: this run's events reached their cap of " +
                      std::to_string(RunFile::kDefaultCap) + " bytes\"}\n") {
    // the game plays on without either file
    if (!logFile_.isOpen()) {
        SdlServices::log(LogLevel::Warning, logFile_.problem() + "; this run keeps no log file");
    }
    if (!eventsFile_.isOpen()) {
        SdlServices::log(LogLevel::Warning, eventsFile_.problem() + "; this run keeps no events file");
    }
    // The callback keeps a bare this, which holds because the class cannot be copied. eventsFile_
    // is declared before events_, so it is destroyed after the trace that writes to it.
    events_.streamTo([this](const TraceEvent& e) { eventsFile_.put(Trace::toJsonLine(e) + "\n"); });
    audio_ = std::make_unique<SdlAudio>(*this, muteSound);
    // Holds a reference to *audio_, so it is made second and released first in the destructor.
    audioOut_ = std::make_unique<MirroredAudio>(*audio_, mirror_);
    openFirstController();
}

SdlServices::~SdlServices() {
    audioOut_.reset();
    audio_.reset();
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
    }
}

// The pointers stay owned by this object and are good only while it lives. Sound goes out through
// audioOut_, so it reaches the mirror as well.
Services SdlServices::services() {
    return {this, audioOut_.get(), this, this, this, this, this};
}

void SdlServices::record(std::string_view kind, TraceFields::Given fields) {
    // the event's own fields, then the wall clock's time
    const std::string at = wallClock();
    std::array<TraceFields::View, TraceFields::kMost> all{};
    // The time needs a slot of its own: start gives one field, so "at" lands in all[1] and add
    // receives two. With kMost fields, that write would fall past the array's end.
    PLINTHAR_ASSERT(fields.size() < all.size(), "an event with no room for its time");
    std::copy(fields.begin(), fields.end(), all.begin());
    all[fields.size()] = {"at", at};
    events_.add(kind, all.data(), fields.size() + 1);
}

// ---------------------------------------------------------------- log

void SdlServices::log(LogLevel level, std::string_view text) {
    console_.write(level, text);
    logFile_.write(level, text);
    if (mirror_ != nullptr) {
        mirror_->log(level, text);
    }
}

// ---------------------------------------------------------------- haptics

void SdlServices::openFirstController() {
    // Keeps the controller already held, so plugging in a second one changes nothing.
    if (controller_ != nullptr || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            controller_ = SDL_GameControllerOpen(i);
            // One that fails to open is passed over and the search goes on.
            if (controller_ != nullptr) {
                controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
                log(LogLevel::Info, std::string("Game controller: ") + SDL_GameControllerName(controller_));
                return;
            }
        }
    }
}

void SdlServices::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // The event's which is a device index here but an instance id on removal, so the devices
        // are scanned afresh and only the removal compares it with controllerId_.
        openFirstController();
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED && controller_ != nullptr &&
               e.cdevice.which == controllerId_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        controllerId_ = -1;
        openFirstController(); // another one may still be plugged in
    }
}

void SdlServices::pulse(HapticType type) {
    if (controller_ != nullptr) {
        Rumble r = rumbleOf(type);
        SDL_GameControllerRumble(controller_, r.low, r.high, r.ms);
    }
    if (mirror_ != nullptr) {
        mirror_->pulse(type);
    }
}

// ---------------------------------------------------------------- analytics and attribution

void SdlServices::initialize() {
    record("analytics", {{"type", "init"}});
    if (mirror_ != nullptr) {
        mirror_->initialize();
    }
}

void SdlServices::progression(ProgressionStatus status, std::string_view name) {
    record("analytics",
           {{"type", "progression"}, {"status", progressionName(status)}, {"name", std::string(name)}});
    if (mirror_ != nullptr) {
        mirror_->progression(status, name);
    }
}

void SdlServices::design(std::string_view eventName) {
    record("analytics", {{"type", "design"}, {"name", std::string(eventName)}});
    if (mirror_ != nullptr) {
        mirror_->design(eventName);
    }
}

void SdlServices::configure(std::string_view appToken, std::string_view environment, bool allowSuppressLog) {
    // the app token is handed over but never written down
    record("attribution", {{"step", "configure"},
                           {"environment", std::string(environment)},
                           {"allowSuppressLog", allowSuppressLog ? "true" : "false"}});
    if (mirror_ != nullptr) {
        mirror_->configure(appToken, environment, allowSuppressLog);
    }
}

void SdlServices::setLogLevel(std::string_view level) {
    record("attribution", {{"step", "logLevel"}, {"level", std::string(level)}});
    if (mirror_ != nullptr) {
        mirror_->setLogLevel(level);
    }
}

void SdlServices::setSendInBackground(bool on) {
    record("attribution", {{"step", "sendInBackground"}, {"on", on ? "true" : "false"}});
    if (mirror_ != nullptr) {
        mirror_->setSendInBackground(on);
    }
}

void SdlServices::start() {
    record("attribution", {{"step", "start"}});
    if (mirror_ != nullptr) {
        mirror_->start();
    }
}

// ---------------------------------------------------------------- web addresses and scenes

void SdlServices::open(std::string_view address) {
    // Told before the check, so the mirror also receives addresses that are refused.
    if (mirror_ != nullptr) {
        mirror_->open(address);
    }
    // only a secure web address goes to the browser; anything else (a file, a script) is refused
    if (address.substr(0, 8) != "https://") {
        log(LogLevel::Warning, "Refused to open an address that is not https://: " + std::string(address));
        return;
    }
    // SDL needs a terminated string, which a string_view does not promise.
    std::string a(address);
    if (SDL_OpenURL(a.c_str()) != 0) {
        log(LogLevel::Warning, "Cannot open " + a + ": " + SDL_GetError());
    }
}

void SdlServices::sceneLoaded(std::string_view name) {
    if (mirror_ != nullptr) {
        mirror_->sceneLoaded(name);
    }
}

} // namespace eng::sdl
