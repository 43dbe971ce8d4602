/*
 * Runs components' coroutines and delayed calls by name, each as an entry in a list kept in
 * ascending id order. start() runs a routine up to its first wait; each co_await that has to wait
 * records it in the promise through beginWait(), and run() later resumes the entries whose wait is
 * over. Routines may add entries while the list is being walked, so ended ones are only marked
 * done and run() erases them after its pass. byOwner_ mirrors the list, sorted by component, so
 * that one component's entries can be stopped or cancelled together.
 */
#include "platform/scheduler.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine.h"

namespace eng {

namespace {
// Delays are floats: 0.1f is a little more than six frames of 1/60 s add up to. A microsecond of slack
// lets a wait end in the frame a player would expect, and is far below a frame.
constexpr double kTimeEpsilon = 1e-6;

uint64_t serialOf(const Component& c) {
    return detail::handleOf(c).serial;
}
} // namespace

namespace detail {
void beginWait(Scheduler& scheduler, WaitState& w, WaitKind kind, double seconds) {
    scheduler.beginWait(w, kind, seconds);
}
RoutineHandle startNested(Scheduler& scheduler, uint64_t parent, Routine&& child) {
    return scheduler.startNested(parent, std::move(child));
}
} // namespace detail

void Scheduler::beginWait(WaitState& w, WaitKind kind, double seconds) const {
    const Time& t = engine_.time();
    w.kind = kind;
    w.beganFrame = t.frameCount;
    // waitOver() must subtract from the same clock: real time for RealSeconds, game time for the
    // rest.
    w.beganAt = kind == WaitKind::RealSeconds ? t.realtimeSinceStartup : t.time;
    w.seconds = seconds;
    // The same WaitState serves each wait of a routine, so leftovers are cleared here. A caller
    // sets its condition or routine after this call, or it would be wiped.
    w.routine = {};
    w.condition = nullptr;
}

namespace {
// The frames of ended routines, by size. Each thread that runs routines has its own, kept for the
// thread's life (never torn down, so a routine that ends late still finds it); a size keeps up to
// as many frames as were once alive at the same time, within its list's first room.
struct FramePool {
    static constexpr size_t kRoom = 64;
    std::vector<std::pair<size_t, std::vector<void*>>> bySize;
    // The reference holds only until a new size is added, which may move the lists.
    std::vector<void*>& of(size_t size) {
        for (auto& [s, frames] : bySize) {
            if (s == size) {
                return frames;
            }
        }
        auto& frames = bySize.emplace_back(size, std::vector<void*>()).second;
        frames.reserve(kRoom);
        return frames;
    }
};
FramePool& framePool() {
    thread_local FramePool* pool = new FramePool; // NOLINT(cppcoreguidelines-owning-memory): kept for good
    return *pool;
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::vector<void*>& frames = framePool().of(size);
    if (frames.empty()) {
        return ::operator new(size);
    }
    void* frame = frames.back();
    frames.pop_back();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::vector<void*>& frames = framePool().of(size);
    // Filling only the reserved room means push_back never allocates here; a frame beyond it goes
    // back to the heap.
    if (frames.size() < frames.capacity()) {
        frames.push_back(frame);
    } else {
        ::operator delete(frame);
    }
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    if (!routine) {
        return {};
    }
    if (owner.isDestroyed() || !owner.gameObject().isLive()) {
        engine_.Log("Cannot start a routine on '" + owner.gameObject().name() + "' (" + owner.typeName() +
                        "): the object is not live; start it once the object is active in the scene",
                    LogLevel::Warning);
        return {}; // the routine's frame is freed here, unstarted
    }
    Entry e;
    e.kind = Entry::Kind::Routine;
    e.id = nextId_++;
    e.owner = Ref<Component>(&owner);
    // From here the entry owns the coroutine frame, and end() destroys it.
    e.handle = routine.release();
    // the status of an ended routine that no handle reads any more, or a new one
    const auto unread =
        std::find_if(spareStatuses_.begin(), spareStatuses_.end(),
                     [](const std::shared_ptr<RoutineStatus>& s) { return s.use_count() == 1; });
    // A use count of 1 means only the spare list holds the status. One that a handle still reads
    // is left alone, so that handle keeps showing how its own routine ended.
    if (unread != spareStatuses_.end()) {
        e.status = std::move(*unread);
        spareStatuses_.erase(unread);
    } else {
        e.status = std::make_shared<RoutineStatus>();
    }
    *e.status = RoutineStatus{e.id, RoutineState::Running};
    // Both must be set before the first resume: a co_await in the body uses the scheduler to begin
    // its wait and the id to find the owner for a nested routine.
    e.handle.promise().scheduler = this;
    e.handle.promise().id = e.id;
    RoutineHandle handle(e.status);
    add(std::move(e));
    // The new entry is the last one. The routine may run to its end in here, so the returned
    // handle can already read Finished.
    resume(entries_.size() - 1);
    return handle;
}

// Ids are handed out in rising order and entries appended in that order, which keeps entries_
// sorted for the binary search in entryById().
void Scheduler::add(Entry e) {
    const OwnerEntry key{e.owner.handle().serial, e.id};
    byOwner_.insert(std::upper_bound(byOwner_.begin(), byOwner_.end(), key), key);
    entries_.push_back(std::move(e));
}

Scheduler::Entry* Scheduler::entryById(uint64_t id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, uint64_t i) { return e.id < i; });
    return it != entries_.end() && it->id == id ? &*it : nullptr;
}

// Id 0 sorts before the owner's entries, so the search lands on its first one: with (7,3), (7,9),
// (8,4), looking for (7,0) finds (7,3) and the loop stops at (8,4). `f` must not add entries, as
// that would invalidate the iterator; it may see entries already done.
template <class F> void Scheduler::forEachOf(const Component& owner, F&& f) {
    const uint64_t serial = serialOf(owner);
    auto first = std::lower_bound(byOwner_.begin(), byOwner_.end(), OwnerEntry{serial, 0});
    for (auto it = first; it != byOwner_.end() && it->owner == serial; ++it) {
        if (Entry* e = entryById(it->id)) {
            f(*e);
        }
    }
}

// When the parent or its owner is gone the handle is empty. An empty handle is not running, so a
// co_await on it goes straight on.
RoutineHandle Scheduler::startNested(uint64_t parent, Routine&& child) {
    for (const Entry& e : entries_) {
        if (e.id == parent && e.kind == Entry::Kind::Routine) {
            Component* owner = e.owner.get();
            return owner != nullptr ? start(*owner, std::move(child)) : RoutineHandle{};
        }
    }
    return {};
}

bool Scheduler::executing(uint64_t id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

// Destroying the frame runs the destructors of the routine's locals, so this must not be used on a
// routine that is executing; stopAll() sets stopRequested for that case. The entry itself stays in
// the list until run() sweeps it.
void Scheduler::end(Entry& e, RoutineState how) {
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    e.done = true;
    if (e.status) {
        e.status->state = how;
    }
}

void Scheduler::resume(size_t index) {
    const uint64_t id = entries_[index].id;
    Routine::Handle h = entries_[index].handle;
    // A stack, since a routine can start another while it runs: the outer one counts as executing
    // until the inner one suspends or ends.
    running_.push_back(id);
    h.resume();
    running_.pop_back();
    const bool finished = h.done();
    // the list may have grown (and moved) while the routine ran: find the entry again
    for (size_t i = index; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.id != id) {
            continue;
        }
        // Finishing wins over a stop request: a routine that stops its own component and then
        // returns without another wait reads Finished.
        if (finished) {
            end(e, RoutineState::Finished);
        } else if (e.stopRequested) {
            end(e, RoutineState::Stopped);
        }
        break;
    }
    if (finished) {
        resumeWaitersOf(id);
    }
}

// Lets waiters go on in the same frame. If run() has already passed a parent at index 2 when its
// child at index 5 finishes, the parent would otherwise lose a frame. Waiters of a stopped routine
// are not resumed here; run() picks them up through waitOver().
void Scheduler::resumeWaitersOf(uint64_t id) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // A parent that is executing has not suspended on the child yet; resuming it again from
        // here would be undefined behaviour.
        if (e.kind != Entry::Kind::Routine || e.done || !e.handle || executing(e.id)) {
            continue;
        }
        const WaitState& w = e.handle.promise().wait;
        if (w.kind == WaitKind::Routine && w.routine.id() == id) {
            resume(i);
        }
    }
}

void Scheduler::stopAll(const Component& owner) {
    forEachOf(owner, [this](Entry& e) {
        if (e.kind != Entry::Kind::Routine || e.done) {
            return;
        }
        if (executing(e.id)) {
            e.stopRequested = true; // it is executing right now: free it when it suspends
        } else {
            end(e, RoutineState::Stopped);
        }
    });
}

// One table for each concrete component type, filled on first use. Queued calls keep the pointer
// found in it, so its entries must stay put while calls are pending.
const CallTable& Scheduler::tableOf(Component& c) {
    auto [it, added] = tables_.try_emplace(std::type_index(typeid(c)));
    if (added) {
        c.registerCalls(it->second);
    }
    return it->second;
}

void Scheduler::invoke(Component& target, std::string_view name, float delaySeconds) {
    const CallTable::Entry* call = tableOf(target).find(name);
    if (call == nullptr) {
        engine_.Log("No operation '" + std::string(name) + "' on " + target.typeName() +
                        " to call by name; add it to " + target.typeName() + "::registerCalls",
                    LogLevel::Warning);
        return;
    }
    Entry e;
    e.kind = Entry::Kind::Call;
    e.id = nextId_++;
    e.owner = Ref<Component>(&target);
    e.call = call;
    // Game time, so the delay follows the time scale: 0.5 at time 12 is due at 12.5. Invoking a
    // name twice queues two calls, and cancel() drops both.
    e.dueAt = engine_.time().time + delaySeconds;
    e.scheduledFrame = engine_.time().frameCount;
    add(std::move(e));
}

void Scheduler::cancel(const Component& target, std::string_view name) {
    forEachOf(target, [name](Entry& e) {
        if (e.kind == Entry::Kind::Call && !e.done && e.call->name == name) {
            e.done = true;
        }
    });
}

void Scheduler::dropCallsOf(const Component& c) {
    forEachOf(c, [](Entry& e) {
        if (e.kind == Entry::Kind::Call) {
            e.done = true;
        }
    });
}

size_t Scheduler::pendingRoutines() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !e.done && e.kind == Entry::Kind::Routine;
    }));
}

bool Scheduler::waitOver(const Entry& e) const {
    const Time& t = engine_.time();
    const int64_t frame = t.frameCount;
    if (e.kind == Entry::Kind::Call) {
        // A later frame is required even with no delay: a call queued in frame 10 runs in frame 11
        // at the earliest.
        return frame > e.scheduledFrame && t.time + kTimeEpsilon >= e.dueAt;
    }
    const WaitState& w = e.handle.promise().wait;
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::Frame:
        return frame > w.beganFrame;
    case WaitKind::GameSeconds:
        return frame > w.beganFrame && t.time - w.beganAt + kTimeEpsilon >= w.seconds;
    case WaitKind::RealSeconds:
        return frame > w.beganFrame && t.realtimeSinceStartup - w.beganAt + kTimeEpsilon >= w.seconds;
    case WaitKind::Until:
        return frame > w.beganFrame && (!w.condition || w.condition());
    case WaitKind::Routine:
        // No frame check here, so a parent can go on in the frame its child ended.
        return !w.routine.running();
    }
    return true;
}

void Scheduler::run() {
    // Walks by index and reads the size anew each time, because resumed code may append entries
    // and move the list.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].done || !waitOver(entries_[i])) {
            continue;
        }
        if (entries_[i].kind == Entry::Kind::Call) {
            // Marked before the target is looked up, so a call whose target is gone is swept as
            // well.
            entries_[i].done = true;
            Component* target = entries_[i].owner.get();
            const CallTable::Entry* call = entries_[i].call; // the list may move while the call runs
            if (target != nullptr && !target->isDestroyed()) {
                call->call(*target);
            }
        } else {
            resume(i);
        }
    }
    const size_t before = entries_.size();
    for (Entry& e : entries_) {
        // Statuses are kept only within the room already reserved, so this never allocates; the
        // others live as long as their last handle.
        if (e.done && e.status && spareStatuses_.size() < spareStatuses_.capacity()) {
            spareStatuses_.push_back(std::move(e.status));
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.done; });
    if (entries_.size() != before) {
        // Erasing keeps entries_ in id order, so entryById() can tell which ids are gone.
        std::erase_if(byOwner_, [this](const OwnerEntry& o) { return entryById(o.id) == nullptr; });
    }
}

// Handles held elsewhere outlive the entries, so whatever is still pending is set to Stopped
// first; ended routines keep their state.
void Scheduler::clear() {
    for (Entry& e : entries_) {
        if (!e.done) {
            end(e, RoutineState::Stopped);
        }
    }
    entries_.clear();
    byOwner_.clear();
}

} // namespace eng
