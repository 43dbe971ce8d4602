#pragma once
// The record of what happened, in order: log lines, analytics events, sounds, haptic pulses,
// attribution steps, scene loads and opened addresses. The headless face writes it as JSON lines;
// tests read it directly.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct TraceEvent {
    double t = 0;      // game seconds since start
    int64_t frame = 0; // frames since start
    std::string kind;  // log, analytics, attribution, sound, haptic, scene, url
    std::vector<std::pair<std::string, std::string>> fields; // values as plain text

    const std::string& field(std::string_view name) const;
};

class Trace {
public:
    using Clock = std::function<std::pair<double, int64_t>()>;
    void setClock(Clock c) { clock_ = std::move(c); }
    void add(std::string kind, std::vector<std::pair<std::string, std::string>> fields);

    const std::vector<TraceEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    // Convenience for tests: the events of one kind, and the main field of each.
    std::vector<const TraceEvent*> ofKind(std::string_view kind) const;
    std::vector<std::string> texts(std::string_view kind, std::string_view field) const;
    std::vector<std::string> logLines() const { return texts("log", "text"); }
    int count(std::string_view kind, std::string_view field, std::string_view value) const;

    // One JSON object per line, as the headless contract describes.
    static std::string toJsonLine(const TraceEvent& e);
    // From now on every event goes to `listener` (none: nowhere) and none is kept; the events kept so
    // far go to it first. For a trace written out as it happens, which would pile up in memory.
    void streamTo(std::function<void(const TraceEvent&)> listener);

private:
    Clock clock_;
    std::vector<TraceEvent> events_;
    std::function<void(const TraceEvent&)> listener_;
    bool streaming_ = false;
};

} // namespace eng
