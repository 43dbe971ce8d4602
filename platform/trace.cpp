/*
 * Records events with their time and frame, finds them again, writes them as JSON, and implements
 * services that turn each call into such an event. Everything goes through Trace::add(), which
 * either keeps the event in events_ or, after streamTo(), fills one reused event and hands it to
 * the listener. The searches look only at kept events, so they find nothing recorded while
 * streaming. They match kinds and field names as plain text, so renaming one in a recording
 * service changes what they find.
 */
#include "platform/trace.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/assert.h"
#include "platform/assets.h"
#include "platform/numbers.h"
#include "platform/recording.h"

namespace eng {

// A missing field gives the shared empty string, so the reference stays valid but cannot be told
// from a field that is empty. With duplicate names the first wins.
const std::string& TraceEvent::field(std::string_view name) const {
    static const std::string empty;
    for (const auto& [k, v] : fields) {
        if (k == name) {
            return v;
        }
    }
    return empty;
}

void TraceFields::assign(const View* fields, size_t count) {
    PLINTHAR_ASSERT(count <= kMost, "a trace event of more than four fields");
    // count_ is itself the loop counter and ends equal to count. Strings left beyond it from a
    // longer event stay in the array, but end() hides them.
    for (count_ = 0; count_ < count; ++count_) {
        items_[count_].first.assign(fields[count_].first);
        items_[count_].second.assign(fields[count_].second);
    }
}

void Trace::add(std::string_view kind, const TraceFields::View* fields, size_t count) {
    if (streaming_ && !listener_) {
        return; // to nowhere
    }
    // Capacity is zero only before the first kept event, as clear() leaves it in place, so the
    // room is reserved once.
    if (!streaming_ && events_.capacity() == 0) {
        events_.reserve(kRoom);
    }
    TraceEvent& e = streaming_ ? passing_ : events_.emplace_back();
    // The reused event still holds the last one's values; without a clock both stay 0.
    e.t = 0;
    e.frame = 0;
    if (clock_) {
        auto [t, frame] = clock_();
        e.t = t;
        e.frame = frame;
    }
    e.kind.assign(kind);
    e.fields.assign(fields, count);
    if (streaming_) {
        // The listener sees the reused event, which the next add() overwrites, so it must copy
        // whatever it wants to keep.
        listener_(e);
    }
}

void Trace::streamTo(std::function<void(const TraceEvent&)> listener) {
    listener_ = std::move(listener);
    // Set before the replay, so that a listener which records an event itself does not grow
    // events_ while the loop walks it.
    streaming_ = true;
    if (listener_) {
        for (const TraceEvent& e : events_) {
            listener_(e);
        }
    }
    events_.clear();
    // clear() alone would keep the reserved memory, which streaming no longer needs.
    events_.shrink_to_fit();
}

// The pointers lead into events_, so they are good only until the next add(), clear() or
// streamTo().
std::vector<const TraceEvent*> Trace::ofKind(std::string_view kind) const {
    std::vector<const TraceEvent*> out;
    for (const auto& e : events_) {
        if (e.kind == kind) {
            out.push_back(&e);
        }
    }
    return out;
}

// Gives one entry per event of the kind, an empty one where the field is missing.
std::vector<std::string> Trace::texts(std::string_view kind, std::string_view field) const {
    std::vector<std::string> out;
    for (const auto& e : events_) {
        if (e.kind == kind) {
            out.push_back(e.field(field));
        }
    }
    return out;
}

// An empty value also counts the events that lack the field.
int Trace::count(std::string_view kind, std::string_view field, std::string_view value) const {
    int n = 0;
    for (const auto& e : events_) {
        if (e.kind == kind && e.field(field) == value) {
            ++n;
        }
    }
    return n;
}

// A haptic event at 1.5 seconds, frame 90, reads
// {"t":1.5000,"frame":90,"kind":"haptic","type":"Success"}. No line break is added; the caller
// must end the line.
std::string Trace::toJsonLine(const TraceEvent& e) {
    // t with four decimals, written by hand so it reads the same on every machine and in every
    // language setting (printf would follow the C locale's decimal point)
    char t[48];
    auto written = std::to_chars(t, t + sizeof t, e.t, std::chars_format::fixed, 4);
    // to_chars writes no terminator, so the string is built from the range up to written.ptr.
    std::string out = std::string("{\"t\":") + std::string(t, written.ptr) +
                      ",\"frame\":" + std::to_string(e.frame) + ",\"kind\":" + nlohmann::json(e.kind).dump();
    for (const auto& [k, v] : e.fields) {
        out += "," + nlohmann::json(k).dump() + ":";
        // The volume goes out unquoted, so its text must already be a valid JSON number;
        // playOneShot() formats it as one. Other values are written as strings, numbers and
        // booleans included.
        if (k == "volume") {
            out += v; // a number
        } else {
            // Bytes that are not valid UTF-8 are replaced here, where a plain dump() would throw.
            // Kinds and field names use the plain form and must be valid.
            out += nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    out += "}";
    return out;
}

// ---------------------------------------------------------------- recording services

const char* hapticName(HapticType t) {
    switch (t) {
    case HapticType::LightImpact:
        return "LightImpact";
    case HapticType::MediumImpact:
        return "MediumImpact";
    case HapticType::HeavyImpact:
        return "HeavyImpact";
    case HapticType::SoftImpact:
        return "SoftImpact";
    case HapticType::Success:
        return "Success";
    case HapticType::Failure:
        return "Failure";
    }
    // Reached only by a value outside the enum; leaving out a default case lets the compiler warn
    // about an enumerator not handled.
    return "?";
}

const char* progressionName(ProgressionStatus s) {
    switch (s) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    return "?";
}

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

// The level goes to the console only; the event keeps just the text.
void RecordingServices::log(LogLevel level, std::string_view text) {
    console_.write(level, text);
    trace_.add("log", {{"text", text}});
}

void RecordingServices::playOneShot(const AudioClip& clip, float volume) {
    // The views need to last only until add() returns, since the event copies their text.
    trace_.add("sound", {{"clip", clip.name}, {"volume", formatShortest(volume)}});
}

void RecordingServices::setEffectsGain(float gain) {
    // Kept as a member besides the event, so the current gain can be known without searching the
    // trace.
    effectsGain_ = gain;
    trace_.add("audio", {{"effectsGain", formatShortest(gain)}});
}

void RecordingServices::pulse(HapticType type) {
    trace_.add("haptic", {{"type", hapticName(type)}});
}
void RecordingServices::initialize() {
    trace_.add("analytics", {{"type", "init"}});
}

// Shares its kind with initialize() and design(); the type field tells the three apart.
void RecordingServices::progression(ProgressionStatus status, std::string_view name) {
    trace_.add("analytics", {{"type", "progression"}, {"status", progressionName(status)}, {"name", name}});
}

void RecordingServices::design(std::string_view eventName) {
    trace_.add("analytics", {{"type", "design"}, {"name", eventName}});
}

// The token parameter is left unnamed, so the body cannot put it into the event.
void RecordingServices::configure(std::string_view /*appToken*/, std::string_view environment,
                                  bool allowSuppressLog) {
    trace_.add("attribution", {{"step", "configure"},
                               {"environment", environment},
                               {"allowSuppressLog", allowSuppressLog ? "true" : "false"}});
}

void RecordingServices::setLogLevel(std::string_view level) {
    trace_.add("attribution", {{"step", "logLevel"}, {"level", level}});
}

void RecordingServices::setSendInBackground(bool on) {
    trace_.add("attribution", {{"step", "sendInBackground"}, {"on", on ? "true" : "false"}});
}

void RecordingServices::start() {
    trace_.add("attribution", {{"step", "start"}});
}
// Only records the address; nothing is opened.
void RecordingServices::open(std::string_view address) {
    trace_.add("url", {{"address", address}});
}
void RecordingServices::sceneLoaded(std::string_view name) {
    trace_.add("scene", {{"name", name}});
}

} // namespace eng
