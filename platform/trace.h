#pragma once
// The record of what happened, in order: log lines, analytics events, sounds, haptic pulses,
// attribution steps, scene loads and opened addresses. The headless face writes it as JSON lines;
// tests read it directly.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// An event's names and values (plain text), at most four, held in the event itself: recording an
// event allocates nothing but what a text longer than a string holds in place needs.
class TraceFields {
public:
    using Field = std::pair<std::string, std::string>;
    using View = std::pair<std::string_view, std::string_view>; // a field as it is given
    using Given = std::initializer_list<View>;
    static constexpr size_t kMost = 4;

    TraceFields() = default;
    TraceFields(Given fields) { assign(fields); } // NOLINT(google-explicit-constructor): a list of fields
    // The fields given, in their order, in place of the ones held (whose strings' storage is kept).
    void assign(Given fields) { assign(fields.begin(), fields.size()); }
    void assign(const View* fields, size_t count);
    const Field* begin() const { return items_.data(); }
    const Field* end() const { return items_.data() + count_; }
    size_t size() const { return count_; }

private:
    std::array<Field, kMost> items_;
    size_t count_ = 0;
};

struct TraceEvent {
    double t = 0;      // game seconds since start
    int64_t frame = 0; // frames since start
    std::string kind;  // log, analytics, attribution, sound, haptic, scene, url
    TraceFields fields;

    const std::string& field(std::string_view name) const;
};

class Trace {
public:
    using Clock = std::function<std::pair<double, int64_t>()>;
    void setClock(Clock c) { clock_ = std::move(c); }
    void add(std::string_view kind, TraceFields::Given fields) { add(kind, fields.begin(), fields.size()); }
    void add(std::string_view kind, const TraceFields::View* fields, size_t count);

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
    // Room for this many kept events is made with the first: a game's frames record theirs without
    // allocating until a long run has kept as many.
    static constexpr size_t kRoom = 4096;
    Clock clock_;
    std::vector<TraceEvent> events_;
    TraceEvent passing_; // an event streamed, its storage kept for the next
    std::function<void(const TraceEvent&)> listener_;
    bool streaming_ = false;
};

} // namespace eng
