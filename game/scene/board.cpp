// The board and what stands on it: the camera that shows it, its edges, the station above it, the
// number blocks and the obstacles, and the places the level start may move them to.

#include <string>
#include <vector>

#include "game/board/FoodManager.h"
#include "game/board/Obstacle.h"
#include "game/board/VQBlock.h"
#include "game/board/VQLevel.h"
#include "game/board/VQObstacle.h"
#include "game/flow/GameManager.h"
#include "game/scene/looks.h"
#include "game/scene/scene_parts.h"
#include "game/train/VQCameraController.h"
#include "platform/animator.h"
#include "platform/lang.h"
#include "platform/physics.h"

namespace scene::parts {

namespace {

// A number block's token and trigger: a little under the unit between the places it stands on.
constexpr float kBlockSize = 0.9f;

// The station lies above the board. After a win the train keeps its heading for up to half a
// second (under 3 units at 5.6 units a second): a win at the top edge can carry the locomotive's
// nose up to about y = 10.2, and past a side edge up to about x = +-7.7, before it heads up. The
// turning band starts half a unit above that and reaches well beyond both sides, so every drive
// meets it heading up; the stop lies left of every point where a drive can cross the band.
constexpr Vec2 kStationTurnCenter{0, 11.3f};
constexpr Vec2 kStationTurnSize{32, 1.0f};
constexpr Vec2 kStationStopCenter{-9.2f, 11.5f};
constexpr Vec2 kStationStopSize{1.0f, 4.0f};

// The camera shows the board, the station and the interface bars above and below.
constexpr Vec3 kCameraPosition{0, 2.6f, -10};
constexpr float kCameraHalfHeight = 11.4f;

const Color kBoardColor{0.20f, 0.27f, 0.25f, 1};
const Color kEdgeColor{0.85f, 0.78f, 0.55f, 1};

// Candidate places of the two number blocks, on whole-number points inside the board, none closer
// than two units to the locomotive's start (a wagon spawned there could land on a block), and no
// point in both lists.
const std::vector<Vec2> kFood1Places{{-3, 5}, {2, 6},  {-2, 2}, {3, 1},   {-3, -2},
                                     {1, -6}, {-1, 4}, {4, -4}, {-4, -6}, {2, 3}};
const std::vector<Vec2> kFood2Places{{3, 5},   {-2, 6}, {1, 1},  {-4, 1}, {3, -2},
                                     {-2, -5}, {4, 3},  {-1, 0}, {3, -6}, {-4, 4}};

// Candidate places of the two obstacles, two each. They keep clear of the blocks' places (those of
// the tutorial too), of the locomotive's start, of the column x = 0 that the tutorial and a straight
// run to the station drive up, and of the tutorial's row y = 5; their riders' spots (a unit beside
// them) keep clear of the blocks and of that column as well. The two never stand side by side.
const std::vector<Vec2> kObstacle1Places{{-3, 3}, {2, -4}};
const std::vector<Vec2> kObstacle2Places{{2, 0}, {-3, 0}};
constexpr float kObstacleSize = 0.9f;
// Where riders wait: right of, below and above the obstacle, far enough out that a part driving
// through a rider misses the obstacle.
const Vec3 kRiderSpots[] = {{1.1f, 0, 0}, {0, -1.1f, 0}, {0, 1.1f, 0}};

} // namespace

GameObject& buildCamera(eng::Engine& e) {
    // The camera sits in a rig that follows nothing: the whole board stays in view.
    GameObject& rig = e.CreateObject("CameraRig");
    rig.addComponent<Plinthar::VQCameraController>();
    GameObject& cam = e.CreateObject("Main Camera", &rig);
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition(kCameraPosition);
    auto& c = cam.addComponent<eng::Camera>();
    c.orthographicSize = kCameraHalfHeight;
    c.background = kBackground;
    return cam;
}

eng::Animator& buildBoard(eng::Engine& e) {
    GameObject& board = e.CreateObject("Board");
    board.transform().setPosition({0, 0, 1});
    addLook(board, eng::Shape::Box, {2 * kLimitX, 2 * kLimitY}, material("Board", kBoardColor), -10);
    board.addComponent<VQLevel>();
    auto edge = material("Edge", kEdgeColor);
    const float t = 0.12f;
    struct Side {
        const char* name;
        Vec3 at;
        Vec2 size;
    };
    GameObject& edges = e.CreateObject("Edges", &board);
    for (const Side& s : {Side{"EdgeTop", {0, kLimitY, 0}, {2 * kLimitX + t, t}},
                          Side{"EdgeBottom", {0, -kLimitY, 0}, {2 * kLimitX + t, t}},
                          Side{"EdgeLeft", {-kLimitX, 0, 0}, {t, 2 * kLimitY + t}},
                          Side{"EdgeRight", {kLimitX, 0, 0}, {t, 2 * kLimitY + t}}}) {
        GameObject& o = e.CreateObject(s.name, &edges);
        o.transform().setLocalPosition(s.at);
        addLook(o, eng::Shape::Box, s.size, edge, -9);
    }
    return edges.addComponent<eng::Animator>();
}

void buildStation(eng::Engine& e) {
    // The track the train takes after a win runs along the turning band to the station at its left.
    GameObject& track = e.CreateObject("StationTrack");
    track.transform().setPosition({0, kStationTurnCenter.y - 0.05f, 0.6f});
    auto rail = material("Rail", {0.55f, 0.58f, 0.62f, 1});
    for (float offset : {-0.24f, 0.24f}) {
        GameObject& r = e.CreateObject("Rail", &track);
        r.transform().setLocalPosition({0, offset, 0});
        addLook(r, eng::Shape::Box, {kStationTurnSize.x * 0.5f, 0.07f}, rail, -9);
    }
    // The station's shed stands over the track at the left edge; the train drives in under its roof.
    GameObject& station = e.CreateObject("Station");
    station.transform().setPosition({-5.2f, kStationTurnCenter.y - 0.05f, -0.5f});
    addLook(station, eng::Shape::RoundedBox, {2.8f, 1.5f}, material("Station", {0.55f, 0.35f, 0.25f, 1}), 9)
        .look = looks::kStation;
    eng::Text& name = worldLabel(e, station, "Name", 40, kWhite);
    name.text = eng::N_("STATION");

    GameObject& turn = e.CreateObject("StationTurn");
    turn.setTag("MoveLeft");
    turn.transform().setPosition({kStationTurnCenter.x, kStationTurnCenter.y, 0});
    auto& turnBox = turn.addComponent<eng::BoxCollider2D>();
    turnBox.size = kStationTurnSize;
    turnBox.isTrigger = true;

    GameObject& stop = e.CreateObject("StationStop");
    stop.setTag("MoveStop");
    stop.transform().setPosition({kStationStopCenter.x, kStationStopCenter.y, 0});
    auto& stopBox = stop.addComponent<eng::BoxCollider2D>();
    stopBox.size = kStationStopSize;
    stopBox.isTrigger = true;
}

std::vector<eng::Ref<Plinthar::FoodManager>> buildBlocks(eng::Engine& e, const Sounds& s) {
    GameObject& area = e.CreateObject("GridArea");
    area.transform().setPosition({0, 0, 0});
    auto& grid = area.addComponent<eng::BoxCollider>();
    grid.size = {2 * kLimitX - 2, 1, 2 * kLimitY - 2};

    std::vector<eng::Ref<Plinthar::FoodManager>> list;
    // Their places in the scene are where level 1 keeps them once the tutorial has placed its block:
    // on the column x = 0 the tutorial drives up, clear of its row 5 and of the top edge, so a level 1
    // replayed after its tutorial (steering up only, blocks left where the scene puts them) can be won.
    const Vec3 scenePlaces[] = {{0, 1, 0}, {0, 6.5f, 0}};
    for (int i = 0; i < 2; ++i) {
        GameObject& block = e.CreateObject(i == 0 ? "Block1" : "Block2");
        block.transform().setPosition(scenePlaces[i]);
        GameObject& inner = e.CreateObject("Block", &block);
        GameObject& base = e.CreateObject("Base", &inner);
        GameObject& shell = e.CreateObject("train", &base);
        // round number tokens, so that they never pass for a wagon
        addLook(shell, eng::Shape::Circle, {kBlockSize, kBlockSize}, nullptr, 1).look = looks::kBlockToken;
        eng::Text& number = worldLabel(e, block, "Number", 44, kWhite);
        auto& animator = block.addComponent<eng::Animator>();
        auto& v = block.addComponent<Plinthar::VQBlock>();
        v.gridArea = &grid;
        v.textNum = &number;
        v.thisAnimator = &animator;
        handClips(s, v);
        auto& f = block.addComponent<Plinthar::FoodManager>();
        f.index = i;
        f.thisAnimatior = &animator;
        auto& col = block.addComponent<eng::BoxCollider2D>();
        col.size = {kBlockSize, kBlockSize};
        col.isTrigger = true;
        list.emplace_back(&f);
    }
    return list;
}

std::vector<eng::ObjectRef> buildObstacles(eng::Engine& e) {
    std::vector<eng::ObjectRef> list;
    auto concrete = material("Obstacle", {0.88f, 0.88f, 0.86f, 1});
    const std::vector<Vec2>* places[] = {&kObstacle1Places, &kObstacle2Places};
    for (int i = 0; i < 2; ++i) {
        GameObject& o = e.CreateObject(i == 0 ? "Obstacle1" : "Obstacle2");
        o.transform().setPosition(places[i]->front());
        auto& obstacle = o.addComponent<Obstacle>();
        obstacle.index = i;
        o.addComponent<VQObstacle>();
        o.addComponent<eng::Animator>(); // it flashes when the train hits it
        auto& col = o.addComponent<eng::BoxCollider2D>();
        col.size = {kObstacleSize, kObstacleSize};
        col.isTrigger = true;
        GameObject& base = e.CreateObject("Base", &o);
        GameObject& cube = e.CreateObject("Cube", &base);
        addLook(cube, eng::Shape::RoundedBox, {kObstacleSize, kObstacleSize}, concrete, 1).look =
            looks::kObstacle;
        cube.addComponent<eng::BoxCollider>().size = {kObstacleSize, kObstacleSize, kObstacleSize};
        for (const Vec3& at : kRiderSpots) {
            GameObject& spot = e.CreateObject("RiderSpot", &o);
            spot.transform().setLocalPosition(at);
            obstacle.peopleSpawnPoints.emplace_back(spot);
        }
        list.emplace_back(o);
    }
    return list;
}

void giveBoardPlaces(Plinthar::GameManager& gm) {
    gm.limitX = kLimitX;
    gm.limitY = kLimitY;
    gm.food1Pos = kFood1Places;
    gm.food2Pos = kFood2Places;
    gm.obstaclePlaces = {kObstacle1Places, kObstacle2Places};
}

} // namespace scene::parts
