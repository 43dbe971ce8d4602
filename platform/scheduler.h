#pragma once
// The scheduler of one engine: routines and calls of an operation by name after a delay, kept in one
// list and resumed in the routine phase of a frame in the order they were started or scheduled.
//
// A routine ends when its body returns (finished) or when it is stopped: by its component, by its
// object being deactivated or destroyed, or by the engine going away. Its frame is freed at once, and
// its handles read how it ended. A routine that waits for another resumes in the same routine phase
// in which that one returns; if the awaited one is stopped instead, the waiter resumes in the next
// routine phase (it never hangs).

#include <cstdint>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace eng {

class Engine;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) { spareStatuses_.reserve(kSpareStatuses); }
    ~Scheduler() { clear(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait. On an object that is not live (a template, an
    // inactive or destroyed object) it does not start: one log line, and an empty handle.
    RoutineHandle start(Component& owner, Routine routine);
    void stopAll(const Component& owner);
    // A call of `name` on `target` once `delaySeconds` of game time have passed (never in this frame).
    // A name the component does not offer is one log line and nothing else.
    void invoke(Component& target, std::string_view name, float delaySeconds);
    // Removes every pending call of `name` on `target`.
    void cancel(const Component& target, std::string_view name);
    // A destroyed component's pending calls are dropped.
    void dropCallsOf(const Component& c);
    // The routine phase of a frame.
    void run();
    size_t pendingRoutines() const;
    // Stops everything that is left (the engine is going away).
    void clear();

    // For the waits of routines: where the engine's clocks stand now.
    void beginWait(WaitState& w, WaitKind kind, double seconds) const;
    RoutineHandle startNested(uint64_t parent, Routine&& child);

private:
    struct Entry {
        enum class Kind : uint8_t { Routine, Call } kind = Kind::Routine;
        uint64_t id = 0;
        Ref<Component> owner;
        Routine::Handle handle{};               // a routine's frame
        std::shared_ptr<RoutineStatus> status;  // what its handles read
        const CallTable::Entry* call = nullptr; // a scheduled call's operation, in its type's table
        double dueAt = 0;
        int64_t scheduledFrame = 0;
        bool done = false;
        bool stopRequested = false;
    };
    const CallTable& tableOf(Component& c);
    void add(Entry e);
    Entry* entryById(uint64_t id);
    // Calls `f` on every entry of `owner` not yet erased, found through the index by owner: the cost
    // is that owner's entries, not all of them.
    template <class F> void forEachOf(const Component& owner, F&& f);
    bool waitOver(const Entry& e) const;
    void resume(size_t index);
    void resumeWaitersOf(uint64_t id);
    void end(Entry& e, RoutineState how);
    bool executing(uint64_t id) const;

    Engine& engine_;
    std::vector<Entry> entries_; // in the order started or scheduled, which is the order of their ids
    struct OwnerEntry {
        uint64_t owner; // the owner's serial
        uint64_t id;
        bool operator<(const OwnerEntry& o) const { return owner != o.owner ? owner < o.owner : id < o.id; }
    };
    std::vector<OwnerEntry> byOwner_; // every entry of entries_, sorted by owner, then id
    std::vector<uint64_t> running_;   // routines executing now, innermost last
    // The statuses of ended routines, for new ones once no handle reads them (room for a few made
    // with the scheduler)
    static constexpr size_t kSpareStatuses = 32;
    std::vector<std::shared_ptr<RoutineStatus>> spareStatuses_;
    uint64_t nextId_ = 1;
    std::unordered_map<std::type_index, CallTable> tables_;
};

} // namespace eng
