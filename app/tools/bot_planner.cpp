#include "app/tools/bot_planner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace app::bot {

namespace {

// A leg between two turns is at least this long: after a shorter one the locomotive would meet the
// wagon right behind it. A plan leaves some room over for the turns it makes later, as a turn lands a
// fixed step early or late.
constexpr float kMinLeg = 0.8f;
constexpr float kPlannedLeg = 1.0f;
// The way to a goal may end this far to its side: the locomotive and a block touch well within it.
constexpr float kNearEnough = 0.3f;
// A turn counts as this much more way, so that of two paths alike the one with fewer turns wins.
constexpr float kTurnCost = 1.0f;
// Room kept beyond what touches: the turn lands a fixed step early or late, a wagon is a step off.
constexpr float kEdgeRoom = 0.15f;
constexpr float kObstacleRoom = 0.2f;
constexpr float kBlockRoom = 0.1f;
constexpr float kWagonRoom = 0.15f;
// A part merged into the one ahead stays this many fixed steps where it was before it goes (0.1 s); a
// pair of equal wagons merges within this many (0.3 s).
constexpr int kLeavingSteps = 6;
constexpr int kMergeSteps = 18;
// A goal block counts as eaten only this far inside the touching distance.
constexpr float kSureTouch = 0.1f;
// Past its goal the locomotive needs this much clear way on, straight or to either side.
constexpr float kWayOn = 3.0f;
// Paths tried for one goal before it is given up for this frame.
constexpr int kMaxTries = 30;
// A block that only waits for another is worth this many seconds less than one that merges, and the
// block the train is already heading for this many more than another.
constexpr double kWaitingCost = 1.5;
constexpr double kKeepGoal = 1.0;
// Spots across the board the train heads for while no block is worth eating.
constexpr eng::Vec2 kSpots[] = {{-2.5f, -4.5f}, {2.5f, -4.5f}, {2.5f, 4.5f}, {-2.5f, 4.5f}, {0, 0}};
constexpr float kSpotReach = 1.0f;
// With no clear way, the one that stays clear the most fixed steps (up to this many) is taken.
constexpr int kSurviveSteps = 90;
// A turn lands on a fixed step: one that lines the train up with something is made in the frame
// whose turn lands nearest to it, within this many fixed steps of it.
constexpr float kTurnPrecision = 0.6f;
// A path found is followed without a fresh look for this many frames at most.
constexpr int kKeepFrames = 60;

eng::Vec2 unit(Heading h) {
    switch (h) {
    case Heading::Up:
        return {0, 1};
    case Heading::Down:
        return {0, -1};
    case Heading::Left:
        return {-1, 0};
    case Heading::Right:
        return {1, 0};
    case Heading::None:
        break;
    }
    return {0, 0};
}

bool opposite(Heading a, Heading b) {
    // up and down, left and right: the pairs differ in their lowest bit only (None pairs with nothing)
    static_assert(static_cast<int>(Heading::Down) == 1 && static_cast<int>(Heading::Right) == 3);
    return (static_cast<int>(a) ^ static_cast<int>(b)) == 1;
}

// The two headings across `h` (for a standing train, up and down).
std::pair<Heading, Heading> across(Heading h) {
    return horizontal(h) ? std::pair{Heading::Up, Heading::Down} : std::pair{Heading::Right, Heading::Left};
}

bool within(eng::Vec2 a, eng::Vec2 b, float reach) {
    return std::fabs(a.x - b.x) < reach && std::fabs(a.y - b.y) < reach;
}

} // namespace

bool horizontal(Heading h) {
    return h == Heading::Left || h == Heading::Right;
}

Use useOf(const std::vector<int32_t>& values, int32_t highest, int32_t value) {
    // the first wagon is always a start; a value equal to the tail doubles it
    if (values.size() <= 1 || value == values.back()) {
        return Use::Merges;
    }
    // blocks come at half the highest value or more, so nothing will ever merge a smaller one
    if (value < highest / 2) {
        return Use::Spoils;
    }
    // a smaller value waits at the tail for its twin; a tail that nothing can merge any more is as
    // good as none, and whatever joins after it starts afresh
    const int32_t tail = values.back();
    return value < tail || tail < highest / 2 ? Use::Waits : Use::Spoils;
}

void Planner::Plan::add(Heading h, float l) {
    if (l <= 0) {
        return;
    }
    if (count > 0 && legs[count - 1].heading == h) {
        legs[count - 1].length += l;
    } else if ((count > 0 && opposite(legs[count - 1].heading, h)) || count == kMaxLegs) {
        broken = true;
        return;
    } else {
        legs[count++] = {h, l};
    }
    length += l;
}

eng::Vec2 Planner::lineUp(Plan& plan, eng::Vec2 from, eng::Vec2 to, bool xFirst, float precision,
                          float nearEnough) {
    for (bool x : {xFirst, !xFirst}) {
        const float d = x ? to.x - from.x : to.y - from.y;
        if (std::fabs(d) >= (x == xFirst ? precision : nearEnough)) {
            plan.add(x ? (d > 0 ? Heading::Right : Heading::Left) : (d > 0 ? Heading::Up : Heading::Down),
                     std::fabs(d));
            (x ? from.x : from.y) += d;
        }
    }
    return from;
}

bool Planner::valid(const Sight& s, const Plan& p) const {
    if (p.broken || p.count == 0 || opposite(p.legs[0].heading, s.heading)) {
        return false;
    }
    // every turn comes a whole leg after the one before (a standing train has turned before none)
    float straight =
        s.heading == Heading::None ? kPlannedLeg : s.straightFor + static_cast<float>(s.turnDelay) * s.step;
    bool first = true;
    for (int i = 0; i < p.count; ++i) {
        if (i > 0 || (s.heading != Heading::None && p.legs[0].heading != s.heading)) {
            if (straight < (first ? kMinLeg : kPlannedLeg)) {
                return false;
            }
            straight = 0;
            first = false;
        }
        straight += p.legs[i].length;
    }
    return true;
}

float Planner::cost(const Sight& s, const Plan& p) const {
    int turns = p.count - 1;
    if (s.heading != Heading::None && p.legs[0].heading != s.heading) {
        ++turns;
    }
    return p.length + kTurnCost * static_cast<float>(turns);
}

void Planner::measure(const Sight& s) {
    reach_.edgeX = s.limits.x - 0.5f - kEdgeRoom;
    reach_.edgeY = s.limits.y - 0.5f - kEdgeRoom;
    reach_.obstacle = s.obstacleHalf + s.locomotiveRadius + kObstacleRoom;
    reach_.touch = s.blockHalf + s.locomotiveRadius;
    reach_.block = reach_.touch + kBlockRoom;
    reach_.wagon = s.locomotiveRadius + s.wagonRadius + kWagonRoom;
    reach_.parts = static_cast<int>(s.values.size()) + s.queued;
    // the first pair of equal wagons merges soon: the later one goes
    reach_.merging = 0;
    for (size_t i = 2; i < s.values.size() && reach_.merging == 0; ++i) {
        reach_.merging = s.values[i] == s.values[i - 1] ? static_cast<int>(i) : 0;
    }
}

Planner::Drive Planner::startDrive(const Sight& s) {
    Drive d;
    d.at = s.locomotive;
    d.toNext = s.step;
    ahead_.clear();
    ahead_.push_back(s.locomotive);
    return d;
}

bool Planner::clearAt(const Sight& s, Drive& d, eng::Vec2 q, const Goal* goal, bool throughBlocks) const {
    const int j = d.steps;
    const int pathSize = static_cast<int>(s.path.size());
    // where part i rides at step j: `spacing` steps behind the one ahead of it, on the path ahead or
    // on the one recorded; nullptr for a part not on the board yet
    auto partAt = [&](int i, int at) -> const eng::Vec2* {
        const int back = at - i * s.spacing;
        const int recorded = -back - 1;
        if (back >= 0) {
            return &ahead_[static_cast<size_t>(back)];
        }
        return recorded < pathSize ? &s.path[static_cast<size_t>(recorded)] : nullptr;
    };
    const float wagonReach2 = reach_.wagon * reach_.wagon;
    auto touches = [&](eng::Vec2 w) {
        const eng::Vec2 gap = q - w;
        return gap.x * gap.x + gap.y * gap.y < wagonReach2;
    };
    if (std::fabs(q.x) > reach_.edgeX || std::fabs(q.y) > reach_.edgeY) {
        return false;
    }
    for (eng::Vec2 o : s.obstacles) {
        if (within(q, o, reach_.obstacle)) {
            return false;
        }
    }
    // a block it touches on the way adds a wagon at the tail, whichever it is (it touches within
    // the room kept from a block, so a block out of that is no matter)
    for (size_t b = 0; b < s.blocks.size(); ++b) {
        if (!within(q, s.blocks[b].at, reach_.block)) {
            continue;
        }
        const bool avoided = (avoid_ & (1u << b)) != 0;
        if (avoided && !throughBlocks) {
            return false;
        }
        if ((d.eaten & (1u << b)) == 0 && within(q, s.blocks[b].at, reach_.touch)) {
            d.eaten |= 1u << b;
            ++d.grown;
            d.spoiling += avoided ? 1 : 0;
        }
    }
    if (goal != nullptr && d.goalStep < 0 && within(q, goal->at, goal->reach)) {
        d.goalStep = j;
    }
    // every wagon where it will be at this step, and one more behind the tail (a block placed under
    // the train joins at once): first those on the path ahead, then those on the one recorded, as
    // far as the board has them
    const int wagons = reach_.parts + d.grown;
    const int ahead = s.spacing > 0 ? std::min(wagons, j / s.spacing) : wagons;
    for (int i = 1; i <= ahead; ++i) {
        if (touches(ahead_[static_cast<size_t>(j - i * s.spacing)])) {
            return false;
        }
    }
    for (int i = ahead + 1, recorded = i * s.spacing - j - 1; i <= wagons && recorded < pathSize;
         ++i, recorded += s.spacing) {
        if (touches(s.path[static_cast<size_t>(recorded)])) {
            return false;
        }
    }
    // a part merged into the one ahead stays where it was for a moment, and one that is about to
    // merge may stop anywhere on its way in the next moments
    for (eng::Vec2 w : s.leaving) {
        if (j <= kLeavingSteps && touches(w)) {
            return false;
        }
    }
    if (reach_.merging > 0) {
        for (int m = std::max(0, j - kLeavingSteps); m <= std::min(j, kMergeSteps); ++m) {
            const eng::Vec2* w = partAt(reach_.merging, m);
            if (w != nullptr && touches(*w)) {
                return false;
            }
        }
    }
    return true;
}

bool Planner::driveLeg(const Sight& s, Drive& d, Heading h, float length, const Goal* goal,
                       bool throughBlocks) {
    const eng::Vec2 u = unit(h);
    float done = 0;
    while (done + d.toNext <= length) {
        done += d.toNext;
        d.toNext = s.step;
        const eng::Vec2 q = d.at + u * done;
        ahead_.push_back(q);
        ++d.steps;
        if (!clearAt(s, d, q, goal, throughBlocks)) {
            return false;
        }
        d.clearSteps = d.steps;
    }
    d.toNext -= length - done;
    d.at = d.at + u * length;
    return true;
}

bool Planner::drivePlan(const Sight& s, Drive& d, const Plan& plan, const Goal* goal, bool throughBlocks) {
    // it keeps its heading until the swipe has turned it
    if (s.heading != Heading::None &&
        !driveLeg(s, d, s.heading, static_cast<float>(s.turnDelay) * s.step, goal, throughBlocks)) {
        return false;
    }
    for (int i = 0; i < plan.count; ++i) {
        if (!driveLeg(s, d, plan.legs[i].heading, plan.legs[i].length, goal, throughBlocks)) {
            return false;
        }
    }
    return true;
}

bool Planner::reaches(const Sight& s, const Plan& plan, const Goal& goal, int& steps) {
    // the plan once, then each way on from where it ends: straight on, or a turn to either side once
    // the last leg is long enough
    Drive there = startDrive(s);
    if (!drivePlan(s, there, plan, &goal)) {
        return false;
    }
    const size_t driven = ahead_.size();
    const Leg last = plan.legs[plan.count - 1];
    const auto [side1, side2] = across(last.heading);
    for (Heading way : {last.heading, side1, side2}) {
        Plan p = plan;
        const float longer = way != last.heading ? std::max(0.0f, kPlannedLeg - last.length) : 0.0f;
        p.add(last.heading, longer);
        p.add(way, kWayOn);
        if (!valid(s, p)) {
            continue;
        }
        Drive d = there;
        ahead_.resize(driven);
        if (driveLeg(s, d, last.heading, longer, &goal, false) && driveLeg(s, d, way, kWayOn, &goal, false) &&
            d.goalStep >= 0) {
            steps = d.goalStep;
            return true;
        }
    }
    return false;
}

bool Planner::planFor(const Sight& s, const Goal& goal, Plan& best, int& steps) {
    if (!turnsClear_) {
        return false; // every path starts with the way on that runs into something
    }
    const float precision = kTurnPrecision * s.step;
    // first straight there, along one axis and then the other
    tried_.clear();
    for (bool xFirst : {true, false}) {
        Plan p;
        lineUp(p, start_, goal.at, xFirst, precision, kNearEnough);
        if (p.count == 0 && s.heading != Heading::None) {
            p.add(s.heading, precision); // on it already: the locomotive reaches it as it turns
        }
        if (valid(s, p) && reaches(s, p, goal, steps)) {
            best = p;
            return true;
        }
        tried_.push_back(p);
    }
    // else by way of a point of the board, for a goal behind the train or behind something in the way,
    // the shortest first
    detours_.clear();
    const int reachX = static_cast<int>(s.limits.x) - 1, reachY = static_cast<int>(s.limits.y) - 1;
    for (int x = -reachX; x <= reachX; ++x) {
        for (int y = -reachY; y <= reachY; ++y) {
            const eng::Vec2 point{static_cast<float>(x), static_cast<float>(y)};
            for (int order = 0; order < 4; ++order) {
                Plan p;
                const eng::Vec2 there = lineUp(p, start_, point, (order & 1) != 0, precision, precision);
                lineUp(p, there, goal.at, (order & 2) != 0, precision, kNearEnough);
                if (valid(s, p)) {
                    detours_.emplace_back(cost(s, p), p);
                }
            }
        }
    }
    // in order of cost, those of one cost as they were made, taken from a heap of their costs and
    // places: of a few hundred only the first few are ever tried
    detourOrder_.clear();
    for (size_t i = 0; i < detours_.size(); ++i) {
        detourOrder_.emplace_back(detours_[i].first, i);
    }
    const auto cheaper = std::greater<>();
    std::make_heap(detourOrder_.begin(), detourOrder_.end(), cheaper);
    auto same = [](const Plan& a, const Plan& b) {
        return a.count == b.count && std::equal(a.legs, a.legs + a.count, b.legs, [](Leg x, Leg y) {
                   return x.heading == y.heading && std::fabs(x.length - y.length) < 1e-4f;
               });
    };
    while (!detourOrder_.empty() && static_cast<int>(tried_.size()) < kMaxTries) {
        std::pop_heap(detourOrder_.begin(), detourOrder_.end(), cheaper);
        const Plan& p = detours_[detourOrder_.back().second].second;
        detourOrder_.pop_back();
        if (std::any_of(tried_.begin(), tried_.end(), [&](const Plan& t) { return same(t, p); })) {
            continue; // the same legs by another point
        }
        tried_.push_back(p);
        if (reaches(s, p, goal, steps)) {
            best = p;
            return true;
        }
    }
    return false;
}

void Planner::Board::see(const Sight& s) {
    heading = s.heading;
    values = s.values;
    queued = s.queued;
    leaving = s.leaving.size();
    highest = s.highest;
    blocks.clear();
    for (const Sight::Block& b : s.blocks) {
        blocks.emplace_back(b.at, b.value);
    }
    obstacles = s.obstacles;
}

std::optional<Decision> Planner::follow(const Sight& s) {
    if (!kept_.on || kept_.frames >= kKeepFrames || !(kept_.board == seen_)) {
        return std::nullopt;
    }
    // how far its first leg goes on from where a turn made now lands
    const eng::Vec2 u = unit(s.heading);
    const eng::Vec2 d = kept_.turnAt - start_;
    const float left = d.x * u.x + d.y * u.y;
    const float precision = kTurnPrecision * s.step;
    if (left <= -precision) {
        return std::nullopt; // gone past its turn
    }
    ++kept_.frames;
    if (left < precision && kept_.next != Heading::None) {
        kept_.on = false; // turned: the next leg is looked at afresh
        return Decision{kept_.next, kept_.block};
    }
    return Decision{s.heading, kept_.block};
}

void Planner::keep(const Sight& s, const Plan& p, int block) {
    // only a path that drives on as the train heads: after a turn it looks afresh
    kept_.on = s.heading != Heading::None && p.legs[0].heading == s.heading;
    kept_.board = seen_;
    kept_.turnAt = start_ + unit(s.heading) * p.legs[0].length;
    kept_.next = p.count > 1 ? p.legs[1].heading : Heading::None;
    kept_.block = block;
    kept_.frames = 0;
}

std::optional<Decision> Planner::keepOn(const Sight& s) {
    start_ = s.locomotive + unit(s.heading) * (static_cast<float>(s.turnDelay) * s.step);
    seen_.see(s);
    return follow(s);
}

Decision Planner::decide(const Sight& s) {
    if (const std::optional<Decision> d = keepOn(s)) {
        return *d;
    }
    measure(s);
    // the way on as the train heads, until a swipe made now turns it, whatever the path after it
    Drive on = startDrive(s);
    turnsClear_ = s.heading == Heading::None ||
                  driveLeg(s, on, s.heading, static_cast<float>(s.turnDelay) * s.step, nullptr, false);
    kept_.on = false;
    avoid_ = 0;
    for (size_t b = 0; b < s.blocks.size(); ++b) {
        avoid_ |= useOf(s.values, s.highest, s.blocks[b].value) == Use::Spoils ? 1u << b : 0;
    }
    // the block it can reach soonest before it moves, one that merges before one that waits; the one
    // it was heading for keeps its place unless another is clearly sooner, so that it does not swing
    // between two. The blocks are looked at by the least time they can take (the locomotive drives a
    // step at most nearer each fixed step), and one that could not come sooner than the best found,
    // or before it moves, is not planned for; of two as soon, the lower index wins.
    Decision best;
    Plan bestPlan;
    double bestScore = 1e18;
    auto scoreOf = [&](size_t b, double seconds) {
        double score = seconds;
        score += useOf(s.values, s.highest, s.blocks[b].value) == Use::Waits ? kWaitingCost : 0.0;
        score -= s.blocks[b].at == aim_ ? kKeepGoal : 0.0;
        return score;
    };
    const float reach = s.blockHalf + s.locomotiveRadius - kSureTouch;
    soonest_.clear();
    for (size_t b = 0; b < s.blocks.size(); ++b) {
        if ((avoid_ & (1u << b)) == 0) {
            const eng::Vec2 d = s.blocks[b].at - s.locomotive;
            const float steps = (std::max(std::fabs(d.x), std::fabs(d.y)) - reach) / s.step - 1;
            soonest_.emplace_back(std::max(0.0f, steps) * s.stepSeconds, b);
        }
    }
    std::sort(soonest_.begin(), soonest_.end());
    for (const auto& [least, b] : soonest_) {
        if (least > s.blocks[b].secondsLeft || scoreOf(b, least) - 1e-6 > bestScore) {
            continue; // gone by then, or no sooner than the best
        }
        const Goal goal{s.blocks[b].at, reach, static_cast<int>(b)};
        Plan p;
        int steps = 0;
        if (!planFor(s, goal, p, steps)) {
            continue;
        }
        const double seconds = static_cast<float>(steps) * s.stepSeconds;
        if (seconds > s.blocks[b].secondsLeft) {
            continue; // it will be gone by then
        }
        const double score = scoreOf(b, seconds);
        if (score < bestScore || (score == bestScore && static_cast<int>(b) < best.block)) {
            bestScore = score;
            best = {p.legs[0].heading, static_cast<int>(b)};
            bestPlan = p;
        }
    }
    if (best.block >= 0) {
        aim_ = s.blocks[static_cast<size_t>(best.block)].at;
        keep(s, bestPlan, best.block);
        return best;
    }
    // nothing worth eating within reach: across the board to a spot far away, kept until it is reached
    if (within(start_, aim_, 2 * kSpotReach) ||
        std::find(std::begin(kSpots), std::end(kSpots), aim_) == std::end(kSpots)) {
        aim_ = *std::max_element(std::begin(kSpots), std::end(kSpots), [&](eng::Vec2 a, eng::Vec2 b) {
            return (a - s.locomotive).length() < (b - s.locomotive).length();
        });
    }
    std::vector<eng::Vec2> spots{aim_};
    for (eng::Vec2 spot : kSpots) {
        if (!(spot == aim_)) {
            spots.push_back(spot);
        }
    }
    for (eng::Vec2 spot : spots) {
        Plan p;
        int steps = 0;
        if (planFor(s, {spot, kSpotReach, -1}, p, steps)) {
            aim_ = spot;
            keep(s, p, -1);
            return {p.legs[0].heading, -1};
        }
    }
    return survive(s);
}

Decision Planner::survive(const Sight& s) {
    // the way that stays clear of edges, obstacles and wagons longest, then the one that spoils the train
    // least, then the shortest
    Decision best{s.heading, -1};
    int bestSteps = -1, bestSpoiling = 0;
    float bestCost = 1e9f;
    for (Heading first : {Heading::Up, Heading::Down, Heading::Left, Heading::Right}) {
        for (float before : {0.0f, 0.5f, 1.0f, 2.0f, 3.0f, 5.0f}) {
            const auto [side1, side2] = across(first);
            for (Heading then : {first, side1, side2}) {
                Plan p;
                p.add(first, std::max(before, then == first ? 0.0f : kPlannedLeg));
                p.add(then, 10.0f);
                if (!valid(s, p)) {
                    continue;
                }
                Drive d = startDrive(s);
                drivePlan(s, d, p, nullptr, true);
                const int steps = std::min(d.clearSteps, kSurviveSteps);
                const float c = cost(s, p);
                if (steps > bestSteps ||
                    (steps == bestSteps &&
                     (d.spoiling < bestSpoiling || (d.spoiling == bestSpoiling && c < bestCost)))) {
                    bestSteps = steps;
                    bestSpoiling = d.spoiling;
                    bestCost = c;
                    best.turn = first;
                }
            }
        }
    }
    return best;
}

} // namespace app::bot
