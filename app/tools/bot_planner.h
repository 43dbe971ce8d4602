#pragma once
// How the autoplay bot steers, from what it sees of the board: the heading to take now.
//
// It looks for a path of straight legs, as the train drives, from where the locomotive will be when
// a swipe made now has turned it: to a block worth eating, else to a spot across the board. A path
// counts when the locomotive, driven along it step by fixed step, keeps clear of the edges, of the
// obstacles that are on, of the blocks not worth eating and of its own wagons (each where it will be
// at that step, on the path recorded behind the locomotive or on the path ahead), and still has a
// clear way on past its goal. The shortest such path wins, a turn counting as a little way; when
// none is clear it takes the way that stays clear longest.
//
// A path found is followed, its first turn made in the frame whose turn lands nearest the planned
// one, without looking again while nothing on the board or in the train has changed: the wagons, the
// blocks and the obstacles are where it was checked against them, so it is as clear as it was. It
// looks afresh once the train has turned, and once a second all the same.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace app::bot {

enum class Heading { Up, Down, Left, Right, None }; // None: the train stands and waits for a swipe

// What the bot sees of the board, in board units.
struct Sight {
    struct Block {
        eng::Vec2 at;
        int32_t value = 0;
        double secondsLeft = 8; // until it is placed elsewhere
    };

    eng::Vec2 locomotive;
    Heading heading = Heading::None;
    float straightFor = 1e9f;         // how far it has driven since its last turn
    float step = 0.112f;              // how far the locomotive drives in a fixed step
    int turnDelay = 3;                // fixed steps it drives on between a swipe's press and its turn
    float stepSeconds = 0.02f;        // how long a fixed step is
    int spacing = 9;                  // fixed steps between one part of the train and the next
    std::vector<eng::Vec2> path;      // where the locomotive was, newest first, one point a fixed step
    std::vector<int32_t> values;      // every part's value, the locomotive first
    int queued = 0;                   // parts still to join at the tail
    std::vector<eng::Vec2> leaving;   // parts merged into the one ahead, there for a moment more
    int32_t highest = 2;              // the highest value reached in the level (blocks come near it)
    std::vector<Block> blocks;        // those on the board
    std::vector<eng::Vec2> obstacles; // those that are on
    eng::Vec2 limits{5, 7.5f};        // the locomotive crashes when its centre passes half a unit inside
    // the scene's colliders
    float locomotiveRadius = 0.3f;
    float wagonRadius = 0.25f;
    float blockHalf = 0.45f;
    float obstacleHalf = 0.45f;
};

bool horizontal(Heading h);

// What eating a block of `value` does for a train of `values` (locomotive first) when the blocks come
// near `highest`: it merges into the tail, it waits at the tail for a block of its own value (one
// that can still come), or it spoils the train with a wagon that nothing will merge.
enum class Use { Merges, Waits, Spoils };
Use useOf(const std::vector<int32_t>& values, int32_t highest, int32_t value);

struct Decision {
    Heading turn = Heading::None; // the heading it has: keep going
    int block = -1;               // the block it heads for, or -1
};

class Planner {
public:
    // The heading to take now, for a swipe pressed in the coming frame.
    Decision decide(const Sight& sight);
    // The same while the path found last still holds, or nothing: that needs no `path` or
    // `straightFor` in the sight.
    std::optional<Decision> keepOn(const Sight& sight);

private:
    struct Leg {
        Heading heading;
        float length;
    };
    struct Plan {
        static constexpr int kMaxLegs = 6;
        Leg legs[kMaxLegs];
        int count = 0;
        float length = 0;
        bool broken = false; // it would turn back on itself
        void add(Heading h, float length);
    };
    struct Goal {
        eng::Vec2 at;
        float reach; // how near the locomotive's centre must come, along each axis
        int block;   // the block it is, or -1 for a spot
    };
    // How far things reach, as the sight gives them: the same for every path of a decision.
    struct Reach {
        float edgeX = 0, edgeY = 0; // the locomotive's centre stays within these
        float obstacle = 0, touch = 0, block = 0, wagon = 0;
        int parts = 0;   // the train's parts, those still to join included
        int merging = 0; // the later of the first pair of equal wagons, or 0
    };
    // A plan driven step by fixed step: how far it stays clear, whether it reaches its goal, and
    // where it stands, so that another leg can be driven on from there.
    struct Drive {
        int clearSteps = 0;
        int goalStep = -1; // the step it reaches its goal, or -1
        int spoiling = 0;  // blocks not worth eating that it drives into, when it may
        eng::Vec2 at;
        float toNext = 0; // way left to the next fixed step's point
        int steps = 0;
        uint32_t eaten = 0; // the blocks it has driven into
        int grown = 0;
    };

    // Adds the legs from `from` to `to` along the axes, x first or y first; returns where they end.
    // An offset under `precision` along the first axis, or under `nearEnough` along the second, gets no
    // leg: the first leg puts the second on its line, the second only has to come near the end.
    static eng::Vec2 lineUp(Plan& plan, eng::Vec2 from, eng::Vec2 to, bool xFirst, float precision,
                            float nearEnough);
    bool planFor(const Sight& s, const Goal& goal, Plan& best, int& steps);
    // Whether the plan, with a clear way on past its end, reaches the goal clear of everything.
    bool reaches(const Sight& s, const Plan& plan, const Goal& goal, int& steps);
    void measure(const Sight& s);
    Drive startDrive(const Sight& s);
    // Each drives on from where `d` stands and says whether it stayed clear. With `throughBlocks`, a
    // block not worth eating counts in `spoiling` instead of stopping it.
    bool drivePlan(const Sight& s, Drive& d, const Plan& plan, const Goal* goal, bool throughBlocks = false);
    bool driveLeg(const Sight& s, Drive& d, Heading h, float length, const Goal* goal, bool throughBlocks);
    bool clearAt(const Sight& s, Drive& d, eng::Vec2 q, const Goal* goal, bool throughBlocks) const;
    bool valid(const Sight& s, const Plan& p) const;
    float cost(const Sight& s, const Plan& p) const;
    Decision survive(const Sight& s);
    // The decision along the path found last, while it holds for `s`.
    std::optional<Decision> follow(const Sight& s);
    void keep(const Sight& s, const Plan& p, int block);

    // What a path was found for: the train, the blocks and the obstacles as they were.
    struct Board {
        Heading heading = Heading::None;
        std::vector<int32_t> values;
        int queued = 0;
        size_t leaving = 0;
        int32_t highest = 0;
        std::vector<std::pair<eng::Vec2, int32_t>> blocks;
        std::vector<eng::Vec2> obstacles;
        void see(const Sight& s);
        bool operator==(const Board&) const = default;
    };
    struct Kept {
        bool on = false;
        Board board;
        eng::Vec2 turnAt;             // where its first leg ends, the train's heading now
        Heading next = Heading::None; // the heading of its second leg
        int block = -1;
        int frames = 0; // frames it has been followed without a fresh look
    };

    eng::Vec2 aim_{1e9f, 1e9f};    // where it is heading: a block's place, or a spot across the board
    eng::Vec2 start_;              // where a turn made now takes effect
    std::vector<eng::Vec2> ahead_; // the locomotive's points along a plan, one a fixed step
    std::vector<std::pair<float, Plan>> detours_;       // with their cost
    std::vector<std::pair<float, size_t>> detourOrder_; // their costs and places, as a heap
    std::vector<Plan> tried_;
    std::vector<std::pair<double, size_t>> soonest_; // the blocks worth eating, by the least time to them
    bool turnsClear_ = true; // the way on as the train heads is clear until a swipe turns it
    uint32_t avoid_ = 0;     // the blocks not worth eating, a bit each (as `Drive::eaten`)
    Reach reach_;
    Board seen_; // the board as it is now
    Kept kept_;
};

} // namespace app::bot
