#include "game/scene/game_scene.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/board/FoodManager.h"
#include "game/board/Obstacle.h"
#include "game/board/VQBlock.h"
#include "game/board/VQLevel.h"
#include "game/board/VQObstacle.h"
#include "game/board/VQThemeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsData.h"
#include "game/flow/Numbers2048.h"
#include "game/flow/ProgressKeeper.h"
#include "game/framework/VQLevelManager.h"
#include "game/framework/VQResource.h"
#include "game/passengers/NPC.h"
#include "game/passengers/Person.h"
#include "game/passengers/RandomPeopleSpawn.h"
#include "game/passengers/RidersManager.h"
#include "game/passengers/VQRiders.h"
#include "game/scene/anim_states.h"
#include "game/scene/looks.h"
#include "game/scene/palette.h"
#include "game/shell/AttributionManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/HintLabel.h"
#include "game/shell/LevelPause.h"
#include "game/shell/LevelSelector.h"
#include "game/shell/ModalScreen.h"
#include "game/shell/OnboardingManager.h"
#include "game/shell/RateGame.h"
#include "game/shell/SaveNotice.h"
#include "game/shell/ScreenStack.h"
#include "game/shell/SettingsKey.h"
#include "game/shell/SoundKey.h"
#include "game/shell/UIManager.h"
#include "game/shell/VQAudioManager.h"
#include "game/shell/VQAudioPlayer.h"
#include "game/shell/VQSettings.h"
#include "game/shell/VQSwitchToggle.h"
#include "game/shell/WinScreen.h"
#include "game/train/EatStat.h"
#include "game/train/EatingSnakeManager.h"
#include "game/train/SampleAddBodyPartsDynamically.h"
#include "game/train/SnakeManager.h"
#include "game/train/TestTrain.h"
#include "game/train/VQCameraController.h"
#include "game/train/VQTrain.h"
#include "game/train/VQWagon.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace scene {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

namespace {

// ---------------------------------------------------------------- the board's measures
// A board for a phone held upright: 10 units wide and 15 tall. The locomotive crashes when its
// centre passes half a unit inside the edge, that is when its nose reaches the edge.
constexpr float kLimitX = 5.0f;
constexpr float kLimitY = 7.5f;
// The train starts in the lower half, below the tutorial's row at y = 5.
constexpr Vec3 kTrainStart{0, -3, 0};
// Spacing of the wagons in fixed steps: at 5.6 units a second a wagon trails by about one unit.
constexpr int kWagonSpacingSteps = 9;
constexpr float kPartSize = 0.9f;
// Trigger sizes. Eating and crashing need a real touch; the locomotive and a wagon pass a single
// corner of the path apart (at the tightest, 0.63 units between centres) without touching.
constexpr float kLocomotiveRadius = 0.3f;
constexpr float kWagonRadius = 0.25f;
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

// Riders get off at the front of the station and run to their waypoints between the station and
// the board; the farthest is about 7 units away, two seconds at a rider's run.
constexpr Vec3 kDropPoint{-4.6f, 10.1f, 0};
const std::vector<Vec3> kRiderWaypoints{{-2.8f, 9.3f, 0}, {-1.2f, 8.6f, 0}, {0.6f, 9.4f, 0}, {2.4f, 8.7f, 0}};
// Townsfolk stroll in the same strip, and off the screen at either side.
const std::vector<Vec3> kPeopleSpawnPoints{
    {-3.6f, 8.3f, 0}, {3.8f, 9.6f, 0}, {1.4f, 8.2f, 0}, {-1.5f, 9.9f, 0}, {4.6f, 8.4f, 0}};
const std::vector<Vec3> kPointsOfInterest{{-3.2f, 9.9f, 0}, {-0.8f, 8.3f, 0}, {1.8f, 9.8f, 0},
                                          {3.9f, 8.5f, 0},  {7.5f, 9.2f, 0},  {-7.5f, 8.6f, 0}};

// The camera shows the board, the station and the interface bars above and below.
constexpr Vec3 kCameraPosition{0, 2.6f, -10};
constexpr float kCameraHalfHeight = 11.4f;

const Color kBackground{0.10f, 0.12f, 0.16f, 1};
const Color kBoardColor{0.20f, 0.27f, 0.25f, 1};
const Color kEdgeColor{0.85f, 0.78f, 0.55f, 1};
const Color kPanelColor{0.08f, 0.09f, 0.13f, 0.92f};
const Color kButtonColor{0.95f, 0.65f, 0.15f, 1};
const Color kWhite{1, 1, 1, 1};

// Hints and notices stand low on the screen, 16 % of its height up from the bottom edge.
constexpr float kHintY = 1920 * 0.16f - 960;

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
constexpr float kRiderRadius = 0.25f;

eng::MaterialRef material(std::string name, Color c, eng::Finish f = eng::Finish::Matte) {
    return std::make_shared<const eng::Material>(eng::Material{std::move(name), c, f});
}

eng::MeshRenderer& addLook(GameObject& o, eng::Shape shape, Vec2 size, eng::MaterialRef mat, int layer = 0) {
    auto& r = o.addComponent<eng::MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.sharedMaterial = std::move(mat);
    r.layer = layer;
    return r;
}

// A label in the world, centred on its object; its font size is in hundredths of a board unit.
eng::Text& worldLabel(eng::Engine& e, GameObject& parent, std::string name, float fontSize, Color color) {
    GameObject& o = e.CreateObject(std::move(name), &parent);
    o.transform().setLocalPosition({0, 0, -0.1f});
    auto& t = o.addComponent<eng::Text>();
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

GameObject& uiObject(eng::Engine& e, GameObject& parent, std::string name) {
    return e.CreateObject(std::move(name), &parent);
}

eng::Text& uiLabel(eng::Engine& e, GameObject& parent, std::string name, std::string text, Vec2 center,
                   Vec2 size, float fontSize, Color color = kWhite) {
    auto& t = uiObject(e, parent, std::move(name)).addComponent<eng::Text>();
    t.text = std::move(text);
    t.rect = {center, size};
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

eng::Image& uiPanel(eng::Engine& e, GameObject& parent, std::string name, Vec2 center, Vec2 size, Color color,
                    float radius = 24) {
    auto& img = uiObject(e, parent, std::move(name)).addComponent<eng::Image>();
    img.rect = {center, size};
    img.color = color;
    img.cornerRadius = radius;
    return img;
}

eng::Button& uiButton(eng::Engine& e, GameObject& parent, std::string name, std::string caption, Vec2 center,
                      Vec2 size, Color color = kButtonColor) {
    GameObject& o = uiObject(e, parent, std::move(name));
    auto& img = o.addComponent<eng::Image>();
    img.rect = {center, size};
    img.color = color;
    img.cornerRadius = size.y * 0.3f;
    auto& b = o.addComponent<eng::Button>();
    b.rect = {center, size};
    o.addComponent<eng::Animator>();
    auto& label = uiLabel(e, o, "Caption", std::move(caption), {0, 0}, size, size.y * 0.45f, kBackground);
    label.rect.center = {0, 0};
    return b;
}

// A canvas; `screen` is its short name as a screen of the game ("" for a canvas that is no screen).
GameObject& canvas(eng::Engine& e, std::string name, std::string screen, int sortOrder, bool active) {
    GameObject& o = e.CreateObject(std::move(name));
    auto& c = o.addComponent<eng::Canvas>();
    c.sortOrder = sortOrder;
    c.screenName = std::move(screen);
    o.setActive(active);
    return o;
}

// ---------------------------------------------------------------- the pieces

// Every clip the scene hands out is made here and listed in `all` as it is made, so that
// soundClips() names them all.
struct Sounds {
    std::vector<eng::ClipRef> all;
    eng::ClipRef win = make("win");
    eng::ClipRef lose = make("lose");
    eng::ClipRef pickup = make("pickup");
    eng::ClipRef grow = make("grow");
    eng::ClipRef merge = make("merge");
    eng::ClipRef rotate = make("rotate");
    eng::ClipRef crash = make("crash");
    eng::ClipRef pop = make("pop");
    eng::ClipRef coin = make("coin");
    eng::ClipRef spawn = make("spawn");
    eng::ClipRef shift = make("shift");
    eng::ClipRef blockSpawn = make("block-spawn");
    // the coins: a chime for the payout of a win that climbs with the streak, and a tick for every coin
    // that reaches the counter
    std::vector<eng::ClipRef> clearRow =
        makeAll({"clear-row-1", "clear-row-2", "clear-row-3", "clear-row-4", "clear-row-5"});
    std::vector<eng::ClipRef> collect = makeAll({"collect-1", "collect-2", "collect-3"});

private:
    eng::ClipRef make(std::string name) { return all.emplace_back(eng::makeClip(std::move(name))); }
    std::vector<eng::ClipRef> makeAll(std::initializer_list<const char*> names) {
        std::vector<eng::ClipRef> clips;
        for (const char* n : names) {
            clips.push_back(make(n));
        }
        return clips;
    }
};

void buildServices(eng::Engine& e, const Sounds& s) {
    e.CreateObject("Numbers").addComponent<Numbers2048>();
    auto& themes = e.CreateObject("Themes").addComponent<Plinthar::VQThemeManager>();
    themes.colorSets = valuePalette();
    // Two looks of the train: the classic steam engine and a sleek night express.
    for (const char* look : {"Classic", "Express"}) {
        GameObject& train = e.CreateTemplate(std::string(look) + "Locomotive");
        train.addComponent<eng::MeshFilter>().mesh = std::string(look) + "Locomotive";
        GameObject& wagon = e.CreateTemplate(std::string(look) + "Wagon");
        wagon.addComponent<eng::MeshFilter>().mesh = std::string(look) + "Wagon";
        themes.trainSets.push_back({eng::ObjectRef(train), eng::ObjectRef(wagon)});
    }
    GameObject& sound = e.CreateObject("SoundPlayer");
    sound.addComponent<eng::AudioSource>();
    sound.addComponent<Plinthar::VQAudioPlayer>();
    e.CreateObject("Settings").addComponent<Plinthar::VQSettings>();
    GameObject& bank = e.CreateObject("AudioManager");
    bank.addComponent<eng::AudioSource>();
    auto& audioManager = bank.addComponent<VQAudioManager>();
    audioManager.clearRowAudioClips = s.clearRow;
    audioManager.winClip = s.win;
    audioManager.loseClip = s.lose;
    e.CreateObject("Analytics").addComponent<EventManager>();
    e.CreateObject("Attribution").addComponent<AttributionManager>();
}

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

void buildBoard(eng::Engine& e) {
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
    for (const Side& s : {Side{"EdgeTop", {0, kLimitY, 0}, {2 * kLimitX + t, t}},
                          Side{"EdgeBottom", {0, -kLimitY, 0}, {2 * kLimitX + t, t}},
                          Side{"EdgeLeft", {-kLimitX, 0, 0}, {t, 2 * kLimitY + t}},
                          Side{"EdgeRight", {kLimitX, 0, 0}, {t, 2 * kLimitY + t}}}) {
        GameObject& o = e.CreateObject(s.name, &board);
        o.transform().setLocalPosition(s.at);
        addLook(o, eng::Shape::Box, s.size, edge, -9);
    }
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
    name.text = "STATION";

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

// ---------------------------------------------------------------- people

// A person seen from above, in a shirt of this colour, on the object that turns as the person does.
void personLook(GameObject& o, float size, Color shirt) {
    addLook(o, eng::Shape::Circle, {size, size}, material("Shirt", shirt), 2).look = looks::kPerson;
}

const Color kShirts[] = {
    {0.92f, 0.93f, 0.96f, 1}, {0.36f, 0.42f, 0.52f, 1}, {0.55f, 0.82f, 0.70f, 1}, {0.72f, 0.52f, 0.40f, 1}};

// The riders that sit on the seats and get off at the station: a person that faces the locomotive
// and walks when given a target, with the running flag on its animator. They carry no "Person" tag
// and no collider: only waiting riders board.
std::vector<eng::ObjectRef> buildSeatedRiderTemplates(eng::Engine& e) {
    std::vector<eng::ObjectRef> list;
    for (int i = 0; i < 3; ++i) {
        GameObject& rider = e.CreateTemplate("Rider" + std::to_string(i + 1));
        personLook(rider, 1.15f, kShirts[i + 1]); // shown at the seat's scale of 0.3
        rider.addComponent<eng::Animator>();
        rider.addComponent<Person>();
        list.emplace_back(rider);
    }
    return list;
}

// A rider waiting beside an obstacle: tagged "Person", with a collider the parts' triggers meet, on
// a paler spot of the board that marks the pick-up; the figure watches the train go by.
GameObject& buildWaitingRiderTemplate(eng::Engine& e) {
    GameObject& rider = e.CreateTemplate("WaitingRider");
    rider.setTag("Person");
    auto& body = rider.addComponent<eng::Rigidbody2D>(); // dynamic, standing still: wagons meet it
    body.gravityScale = 0;
    auto& col = rider.addComponent<eng::CircleCollider2D>();
    col.radius = kRiderRadius;
    col.isTrigger = true;
    GameObject& spot = e.CreateObject("Spot", &rider);
    spot.transform().setLocalPosition({0, 0, 0.05f});
    addLook(spot, eng::Shape::Circle, {0.72f, 0.72f}, material("RiderSpot", {0.29f, 0.38f, 0.35f, 1}), 0);
    GameObject& figure = e.CreateObject("Figure", &rider);
    personLook(figure, 0.55f, kShirts[0]);
    figure.addComponent<Person>();
    return rider;
}

// Scenery people: they stroll between points of interest beside the station and off the screen.
std::vector<eng::ObjectRef> buildPedestrianTemplates(eng::Engine& e,
                                                     const std::vector<eng::ObjectRef>& interest) {
    std::vector<eng::ObjectRef> list;
    for (int i = 0; i < 4; ++i) {
        GameObject& person = e.CreateTemplate("Pedestrian" + std::to_string(i + 1));
        auto& animator = person.addComponent<eng::Animator>();
        person.addComponent<eng::NavAgent>();
        auto& npc = person.addComponent<Plinthar::NPC>();
        npc.pointsOfInterest = interest;
        npc.animator = &animator;
        // the agent turns the object's x axis the way it walks; the shoulders lie across it
        GameObject& figure = e.CreateObject("Figure", &person);
        figure.transform().setLocalEulerAngles({0, 0, 90});
        personLook(figure, 0.6f, kShirts[(i + 1) % 4]);
        list.emplace_back(person);
    }
    return list;
}

void buildTown(eng::Engine& e) {
    std::vector<eng::ObjectRef> interest;
    for (const Vec3& p : kPointsOfInterest) {
        GameObject& o = e.CreateObject("PointOfInterest");
        o.transform().setPosition(p);
        interest.emplace_back(o);
    }
    GameObject& people = e.CreateObject("Townsfolk");
    auto& spawner = people.addComponent<RandomPeopleSpawn>();
    for (const Vec3& p : kPeopleSpawnPoints) {
        GameObject& o = e.CreateObject("PeopleSpawnPoint", &people);
        o.transform().setPosition(p);
        spawner.spawnPoints.emplace_back(o);
    }
    spawner.PeopleTemplates = buildPedestrianTemplates(e, interest);
}

// ---------------------------------------------------------------- obstacles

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

// Four seats on a train part, two by two about its middle, just above its body: its number is
// written over them.
VQRiders& addSeats(eng::Engine& e, GameObject& part, float length,
                   const std::vector<eng::ObjectRef>& riders) {
    auto& seats = part.addComponent<VQRiders>();
    seats.minRiders = 0;
    seats.maxRiders = 4;
    seats.ridersTransform = riders;
    const float x = length * 0.26f, y = kPartSize * 0.22f;
    for (Vec3 at : {Vec3{x, y, -0.05f}, Vec3{x, -y, -0.05f}, Vec3{-x, y, -0.05f}, Vec3{-x, -y, -0.05f}}) {
        GameObject& seat = e.CreateObject("Seat", &part);
        seat.transform().setLocalPosition(at);
        seats.ridersSeats.emplace_back(seat);
    }
    return seats;
}

// ---------------------------------------------------------------- the train

// A train part's looks: a rounded body in the value's colour and its number.
struct PartLooks {
    eng::MeshRenderer* body;
    eng::Text* number;
};
PartLooks partLooks(eng::Engine& e, GameObject& part, float length, const eng::LookKey& look) {
    GameObject& body = e.CreateObject("Body", &part);
    auto& r = addLook(body, eng::Shape::RoundedBox, {length, kPartSize * 0.85f}, nullptr, 2);
    r.look = look;
    eng::Text& n = worldLabel(e, part, "Number", 42, kWhite);
    return {&r, &n};
}

GameObject& buildWagonTemplate(eng::Engine& e, const std::vector<eng::ObjectRef>& riders) {
    GameObject& wagon = e.CreateTemplate("Wagon");
    PartLooks view = partLooks(e, wagon, kPartSize * 0.9f, looks::kWagon);
    addSeats(e, wagon, kPartSize * 0.9f, riders);
    auto& w = wagon.addComponent<Plinthar::VQWagon>();
    w.thisRenderer = view.body;
    w.valueText = view.number;
    w.thisAnimator = &wagon.addComponent<eng::Animator>();
    w.thisMeshFilter = &wagon.addComponent<eng::MeshFilter>();
    w.thisMeshFilter->mesh = "Wagon";
    // A wagon is placed on the path by the body follower, never driven: a static body that moves
    // with it. Its trigger still meets the locomotive and the waiting riders, which are dynamic
    // (two static bodies meet nothing), and the physics step has one body less to solve per wagon.
    auto& rb = wagon.addComponent<eng::Rigidbody2D>();
    rb.bodyType = eng::BodyType::Static;
    rb.gravityScale = 0;
    auto& col = wagon.addComponent<eng::CircleCollider2D>();
    col.radius = kWagonRadius;
    col.isTrigger = true;
    return wagon;
}

GameObject& buildLocomotiveTemplate(eng::Engine& e, const Sounds& s, GameObject& wagonTemplate,
                                    const eng::ObjectRef& arrow, const std::vector<eng::ObjectRef>& riders) {
    GameObject& loco = e.CreateTemplate("Locomotive");
    PartLooks view = partLooks(e, loco, kPartSize * 1.1f, looks::kLocomotive);
    addSeats(e, loco, kPartSize * 1.1f, riders);
    GameObject& plate = e.CreateObject("Plate", &loco);
    plate.transform().setLocalPosition({-0.42f, 0, -0.1f});
    auto& plateText = plate.addComponent<eng::Text>();
    plateText.fontSize = 22;
    plateText.color = kWhite;

    auto& animator = loco.addComponent<eng::Animator>();
    auto& train = loco.addComponent<Plinthar::VQTrain>();
    train.thisAnimator = &animator;
    train.segmentTemplate = wagonTemplate;
    train.textNum = view.number;
    train.directionArrow = arrow;
    train.soundSpawn = s.spawn;
    train.soundRotate = s.rotate;
    train.soundPickup = s.pickup;
    train.soundGrow = s.grow;
    train.soundMerge = s.merge;
    train.soundShift = s.shift;
    train.soundCrash = s.crash;
    auto& own = loco.addComponent<Plinthar::VQWagon>();
    own.thisAnimator = &animator;
    own.thisRenderer = view.body;
    own.valueText = &plateText;
    own.thisMeshFilter = &loco.addComponent<eng::MeshFilter>();
    own.thisMeshFilter->mesh = "Locomotive";
    loco.addComponent<Plinthar::EatStat>();
    loco.addComponent<TestTrain>();
    auto& rb = loco.addComponent<eng::Rigidbody2D>();
    rb.gravityScale = 0;
    auto& col = loco.addComponent<eng::CircleCollider2D>();
    col.radius = kLocomotiveRadius;
    col.isTrigger = true;
    return loco;
}

GameObject& buildArrow(eng::Engine& e) {
    // The arrow turns about its own up axis; its holder lays that axis across the board, so the
    // arrow's angles (0, 0, 0) point right, (0, 270, 0) up, (0, 180, 0) left and (0, 90, 0) down.
    GameObject& holder = e.CreateObject("ArrowHolder");
    holder.transform().setLocalEulerAngles({270, 0, 0});
    GameObject& arrow = e.CreateObject("DirectionArrow", &holder);
    addLook(arrow, eng::Shape::Arrow, {1.6f, 0.6f}, material("Arrow", {1, 1, 1, 0.55f}), 5);
    return arrow;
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
        v.soundSpawn = s.blockSpawn;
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

struct Interface {
    eng::Text* level = nullptr;
    eng::Text* target = nullptr;
    eng::Image* targetIcon = nullptr;
    eng::Button* shift = nullptr;
    GameObject* game = nullptr;
    GameObject* win = nullptr;
    GameObject* lose = nullptr;
    GameObject* settings = nullptr;
    GameObject* rate = nullptr;
    GameObject* selector = nullptr;
    GameObject* paused = nullptr;
    Plinthar::VQSwitchToggle* soundSwitch = nullptr;
    HintLabel* hint = nullptr;
    UIManager* screens = nullptr;
    LevelPause* pause = nullptr;
};

// A switch: a slider from 0 to 1 in whole numbers, stored and applied by its toggle.
Plinthar::VQSwitchToggle& buildSwitch(eng::Engine& e, GameObject& panel, const char* title,
                                      Plinthar::VQSettings::Setting setting, float y) {
    uiLabel(e, panel, std::string(title) + "Label", title, {-170, y}, {420, 100}, 56, kWhite).align =
        eng::TextAlign::Left;
    GameObject& o = uiObject(e, panel, std::string(title) + "Switch");
    auto& slider = o.addComponent<eng::Slider>();
    slider.minValue = 0;
    slider.maxValue = 1;
    slider.wholeNumbers = true;
    slider.rect = {{230, y}, {200, 90}};
    auto& toggle = o.addComponent<Plinthar::VQSwitchToggle>();
    toggle.setting = setting;
    slider.AddListener([t = eng::Ref<Plinthar::VQSwitchToggle>(&toggle)](float v) {
        if (auto* sw = t.get()) {
            sw->Set(v);
        }
    });
    return toggle;
}

// A modal screen that opens over the level and stops it while it is open: a canvas with its shade and
// an animation controller that plays its closing state. `back` is what Escape does with it in front.
GameObject& screenCanvas(eng::Engine& e, std::string name, const char* screenName, int sortOrder,
                         std::function<void()> back) {
    GameObject& c = canvas(e, std::move(name), screenName, sortOrder, false);
    c.addComponent<eng::Animator>();
    c.addComponent<ModalScreen>().back = std::move(back);
    uiPanel(e, c, "Shade", {0, 0}, {1080, 1920}, {0, 0, 0, 0.55f}, 0);
    return c;
}

// The level selector: the path through the levels around the stored one, with their targets.
GameObject& buildLevelSelector(eng::Engine& e, UIManager& screens, std::function<void()> back) {
    constexpr int kRows = 7;
    constexpr float kRowHeight = 104;
    GameObject& selector = screenCanvas(e, "LevelSelectorCanvas", "levelSelector", 25, std::move(back));
    GameObject& panel = uiPanel(e, selector, "Panel", {0, 60}, {860, 1360}, kPanelColor).gameObject();
    screens.levelLabelText = &uiLabel(e, panel, "Title", "LEVEL 1", {0, 560}, {700, 110}, 72);
    eng::Text& hint = uiLabel(e, panel, "Hint", "", {0, 460}, {700, 70}, 40, {0.85f, 0.85f, 0.85f, 1});
    screens.levelHintText = &hint;
    screens.levelHintAnimator = &hint.gameObject().addComponent<eng::Animator>();
    GameObject& tick =
        uiLabel(e, panel, "HintTick", "\u2714", {330, 460}, {70, 70}, 48, {0.5f, 0.9f, 0.55f, 1})
            .gameObject();
    tick.setActive(false);
    screens.hintTick = tick;
    auto& path = selector.addComponent<LevelSelector>();
    for (int i = 0; i < kRows; ++i) {
        const float y = 330 - static_cast<float>(i) * kRowHeight;
        const std::string n = std::to_string(i);
        LevelSelector::Row row;
        eng::Image& bg = uiPanel(e, panel, "Row" + n, {0, y}, {740, kRowHeight - 14}, path.rowColor, 22);
        row.background = &bg;
        eng::Text& label = uiLabel(e, bg.gameObject(), "Label", "", {-90, 0}, {480, 80}, 46);
        label.align = eng::TextAlign::Left;
        row.label = &label;
        eng::Image& token = uiPanel(e, bg.gameObject(), "Target", {300, 0}, {110, 72}, kWhite, 20);
        row.token = &token;
        row.target = &uiLabel(e, token.gameObject(), "Number", "", {0, 0}, {110, 72}, 40);
        path.rows.push_back(row);
    }
    uiLabel(e, panel, "Caption", "Clear a level by making its number", {0, -400}, {760, 60}, 34,
            {0.8f, 0.8f, 0.8f, 1});
    path.coinsLabel = &uiLabel(e, panel, "CoinsEarned", "", {0, -455}, {760, 60}, 38, {1.0f, 0.82f, 0.3f, 1});
    eng::Button& close = uiButton(e, panel, "CloseButton", "CLOSE", {0, -560}, {360, 110});
    close.AddListener([s = eng::Ref<UIManager>(&screens)] {
        if (UIManager* ui = s.get()) {
            ui->HideLevelSelector();
        }
    });
    return selector;
}

// The pause screen: the level waits until a tap anywhere resumes it.
GameObject& buildPauseScreen(eng::Engine& e, LevelPause& pause) {
    GameObject& paused = canvas(e, "PauseCanvas", "paused", 40, false);
    paused.addComponent<ModalScreen>().back = [p = eng::Ref<LevelPause>(&pause)] {
        if (LevelPause* lp = p.get()) {
            lp->Resume();
        }
    };
    uiPanel(e, paused, "Shade", {0, 0}, {1080, 1920}, {0, 0, 0, 0.6f}, 0);
    uiLabel(e, paused, "Title", "PAUSED", {0, 120}, {800, 160}, 110);
    uiLabel(e, paused, "Text", "Tap to resume", {0, -30}, {800, 90}, 52, {0.9f, 0.9f, 0.9f, 1});
    auto& resume = uiObject(e, paused, "ResumeButton").addComponent<eng::Button>();
    resume.rect = {{0, 0}, {1080, 1920}};
    resume.AddListener([p = eng::Ref<LevelPause>(&pause)] {
        if (LevelPause* lp = p.get()) {
            lp->Resume();
        }
    });
    return paused;
}

Interface buildInterface(eng::Engine& e) {
    Interface ui;
    ui.screens = &e.CreateObject("UIManager").addComponent<UIManager>();
    UIManager& screens = *ui.screens;
    auto onScreens = [s = eng::Ref<UIManager>(&screens)](void (UIManager::*op)()) {
        return [s, op] {
            if (UIManager* m = s.get()) {
                (m->*op)();
            }
        };
    };

    // In play: the level at the top, the target on the right, the settings and the level path on the
    // left. The shift button is kept (the locomotive answers it, as it answers R) but not shown: in
    // this game a shift is never possible.
    GameObject& game = canvas(e, "CanvasGame", "game", 0, true);
    ui.game = &game;
    uiPanel(e, game, "TopBar", {0, 880}, {1080, 160}, {0, 0, 0, 0.35f}, 0);
    ui.level = &uiLabel(e, game, "LevelLabel", "LEVEL 1", {20, 880}, {460, 110}, 64);
    uiLabel(e, game, "TargetCaption", "TARGET", {330, 880}, {200, 60}, 30);
    ui.targetIcon = &uiPanel(e, game, "TargetIcon", {460, 880}, {120, 120}, kWhite, 26);
    ui.target = &uiLabel(e, ui.targetIcon->gameObject(), "TargetLabel", "16", {0, 0}, {120, 120}, 50, kWhite);
    uiButton(e, game, "SettingsButton", "\u2699", {-460, 880}, {110, 110}, {1, 1, 1, 0.85f})
        .AddListener(onScreens(&UIManager::ShowSettingsScreen));
    eng::Button& path =
        uiButton(e, game, "LevelsButton", "\u2630", {-330, 880}, {110, 110}, {1, 1, 1, 0.85f});
    ui.shift = &uiButton(e, game, "ShiftButton", "SHIFT", {400, -900}, {220, 90});
    ui.shift->gameObject().setActive(false);

    // Win and loss screens.
    GameObject& win = canvas(e, "CanvasWin", "win", 10, false);
    ui.win = &win;
    uiPanel(e, win, "Panel", {0, 150}, {860, 420}, kPanelColor);
    uiLabel(e, win, "Title", "LEVEL COMPLETE!", {0, 240}, {800, 140}, 84, {1.0f, 0.85f, 0.3f, 1});
    win.addComponent<WinScreen>().subtitle =
        &uiLabel(e, win, "Subtitle", "All aboard for the next level", {0, 80}, {800, 90}, 44);
    GameObject& lose = canvas(e, "CanvasLose", "lose", 10, false);
    ui.lose = &lose;
    uiPanel(e, lose, "Panel", {0, 150}, {860, 420}, kPanelColor);
    uiLabel(e, lose, "Title", "CRASHED!", {0, 240}, {800, 140}, 90, {1.0f, 0.45f, 0.35f, 1});
    uiLabel(e, lose, "Subtitle", "The level starts again", {0, 80}, {800, 90}, 44);

    // Settings: the two switches, and the way to rate the game.
    GameObject& settings =
        screenCanvas(e, "SettingsCanvas", "settings", 20, onScreens(&UIManager::HideSettingsScreen));
    ui.settings = &settings;
    screens.settingsScreen = settings;
    GameObject& panel = uiPanel(e, settings, "Panel", {0, 100}, {860, 900}, kPanelColor).gameObject();
    uiLabel(e, panel, "Title", "SETTINGS", {0, 330}, {700, 120}, 72);
    ui.soundSwitch = &buildSwitch(e, panel, "SOUND", Plinthar::VQSettings::SoundFX, 170);
    buildSwitch(e, panel, "VIBRATION", Plinthar::VQSettings::Vibrations, 30);
    uiButton(e, panel, "RateUsButton", "RATE THE GAME", {0, -150}, {480, 100}, {0.7f, 0.7f, 0.7f, 1})
        .AddListener(onScreens(&UIManager::ShowRateUsScreen));
    uiButton(e, panel, "CloseButton", "CLOSE", {0, -320}, {360, 110})
        .AddListener(onScreens(&UIManager::HideSettingsScreen));

    // The level path, opened from the game canvas; it shows the stored level and its target.
    ui.selector = &buildLevelSelector(e, screens, onScreens(&UIManager::HideLevelSelector));
    screens.levelSelector = *ui.selector;
    path.AddListener([s = eng::Ref<UIManager>(&screens)] {
        UIManager* m = s.get();
        const Plinthar::GameManager* gm = Plinthar::GameManager::_instance.get();
        if (m == nullptr) {
            return;
        }
        if (gm != nullptr) {
            m->UpdateLevelLabel(gm->level);
            m->UpdateLevelHint("Make a " + std::to_string(gm->levelTarget) + " to clear it");
        }
        m->ResetHint();
        m->ShowLevelSelector();
    });

    // The rating prompt: the same object is the prompt of the level start's schedule, the rating
    // screen of the screens manager and the controller's rating canvas.
    GameObject& rate = screenCanvas(e, "RateCanvas", "rating", 30, onScreens(&UIManager::HideRateUsScreen));
    ui.rate = &rate;
    screens.rateUsScreen = rate;
    // opaque: the prompt may open over the settings screen
    GameObject& ratePanel =
        uiPanel(e, rate, "Panel", {0, 100}, {860, 640}, {kPanelColor.r, kPanelColor.g, kPanelColor.b, 1})
            .gameObject();
    uiLabel(e, ratePanel, "Title", "Enjoying the ride?", {0, 200}, {800, 120}, 64);
    uiLabel(e, ratePanel, "Text", "Tell others with a rating", {0, 60}, {800, 90}, 44);
    // The prompt's keeper sits on an object of its own that is active from the load, so it wakes and
    // takes its slot then; on the hidden prompt it would wake only once the prompt were first shown.
    auto& rateGame = e.CreateObject("RateGame").addComponent<RateGame>();
    rateGame.rateAppCanvas = rate;
    std::string storeProblem;
    rateGame.android_URL = storeAddress(storeProblem);
    rateGame.iOS_URL = rateGame.android_URL;
    if (!storeProblem.empty()) {
        e.Log(storeProblem, eng::LogLevel::Warning);
    }
    uiButton(e, ratePanel, "RateButton", "RATE", {-180, -170}, {300, 110})
        .AddListener([r = eng::Ref<RateGame>(&rateGame)] {
            if (RateGame* g = r.get()) {
                g->RateUs();
            }
        });
    uiButton(e, ratePanel, "LaterButton", "LATER", {180, -170}, {300, 110}, {0.7f, 0.7f, 0.7f, 1})
        .AddListener(onScreens(&UIManager::HideRateUsScreen));

    // The pause, the last of the modal screens; the stack they open on keeps the level clock.
    ui.pause = &e.CreateObject("LevelPause").addComponent<LevelPause>();
    ui.paused = &buildPauseScreen(e, *ui.pause);
    ui.pause->pauseScreen = *ui.paused;
    e.CreateObject("ScreenStack").addComponent<ScreenStack>();

    // Over everything: how to steer, and what a key just did. The panel lets taps through.
    GameObject& hints = canvas(e, "HintCanvas", "", 50, true);
    eng::Image& hintPanel = uiPanel(e, hints, "HintPanel", {0, kHintY}, {520, 110}, {0, 0, 0, 0.7f}, 55);
    hintPanel.raycastTarget = false;
    eng::Text& hintText = uiLabel(e, hintPanel.gameObject(), "HintLabel", "", {0, 0}, {480, 110}, 54);
    hintPanel.gameObject().setActive(false);
    ui.hint = &hints.addComponent<HintLabel>();
    ui.hint->panel = &hintPanel;
    ui.hint->label = &hintText;

    // Under the level bar, while progress cannot be saved: small, and it lets taps through.
    GameObject& saving = canvas(e, "SaveNoticeCanvas", "", 60, true);
    eng::Image& savePanel =
        uiPanel(e, saving, "SaveNoticePanel", {0, 770}, {1040, 56}, {0.45f, 0.08f, 0.08f, 0.85f}, 18);
    savePanel.raycastTarget = false;
    eng::Text& saveText = uiLabel(e, savePanel.gameObject(), "SaveNoticeLabel", "", {0, 0}, {1000, 56}, 28);
    savePanel.gameObject().setActive(false);
    auto& saveNotice = saving.addComponent<SaveNotice>();
    saveNotice.panel = &savePanel;
    saveNotice.label = &saveText;
    return ui;
}

// The progress bar and the coin counter, on a canvas of their own that stays on through the end of a
// level (the game's canvas goes at a win, and with it would go the routines of coins in flight). The
// level manager's own win and loss screens and win effect are there for it, and stay hidden: the
// game controller ends the levels.
ProgressKeeper& buildProgress(eng::Engine& e, const Sounds& s, const Interface& ui) {
    // above the game's canvas, below the win and loss screens and every screen that opens over the level
    GameObject& overlay = canvas(e, "CanvasProgress", "", 5, true);
    auto& keeper = overlay.addComponent<ProgressKeeper>(); // first, so the bar moves in the frame it is told
    auto& manager = overlay.addComponent<Plinthar::VQLevelManager>();

    // The bar in the top bar, under the level's name.
    eng::Image& bar = uiPanel(e, overlay, "ProgressBar", {0, 818}, {400, 26}, {1.0f, 0.78f, 0.25f, 1}, 13);
    bar.look = looks::kProgressBar;
    bar.fillAmount = 0;
    bar.raycastTarget = false;
    manager.progressBar = &bar.gameObject().addComponent<eng::Animator>();

    // The counter below the board, across from the shift button: a coin and the amount on a dark
    // badge that swells for every coin that arrives. Flying coins are copies of the badge's coin.
    GameObject& counterObject = uiObject(e, overlay, "Coins");
    auto& counter = counterObject.addComponent<Plinthar::VQResource>();
    eng::Image& badge = uiPanel(e, counterObject, "CoinBadge", {-390, -900}, {240, 84}, {0, 0, 0, 0.45f}, 42);
    badge.raycastTarget = false;
    eng::Image& coin = uiPanel(e, badge.gameObject(), "Coin", {-72, 0}, {60, 60}, {1.0f, 0.8f, 0.2f, 1});
    coin.look = looks::kCoin;
    coin.raycastTarget = false;
    eng::Text& amount = uiLabel(e, badge.gameObject(), "CoinAmount", "0", {30, 0}, {140, 64}, 46);
    amount.align = eng::TextAlign::Left;
    counter.resourceCode = "COINS";
    counter.icon = looks::kCoin;
    counter.valueText = &amount;
    counter.thisCanvas = overlay.getComponent<eng::Canvas>();
    counter.resourceObject = coin.gameObject();
    counter.iconAnimator = &badge.gameObject().addComponent<eng::Animator>();
    counter.soundCollect = s.collect;

    GameObject& winScreen = uiObject(e, overlay, "ProgressWinScreen");
    uiPanel(e, winScreen, "Panel", {0, 150}, {860, 300}, kPanelColor);
    uiLabel(e, winScreen, "Title", "WELL DONE!", {0, 150}, {800, 140}, 84, {1.0f, 0.85f, 0.3f, 1});
    GameObject& loseScreen = uiObject(e, overlay, "ProgressLoseScreen");
    uiPanel(e, loseScreen, "Panel", {0, 150}, {860, 300}, kPanelColor);
    uiLabel(e, loseScreen, "Title", "TRY AGAIN", {0, 150}, {800, 140}, 84, {1.0f, 0.45f, 0.35f, 1});
    GameObject& winEffect = e.CreateObject("ProgressWinEffect");
    winEffect.transform().setPosition({0, 2, -0.5f});
    addLook(winEffect, eng::Shape::Circle, {4, 4}, material("ProgressConfetti", {0.4f, 0.9f, 1.0f, 0.5f}), 8)
        .look = looks::kConfetti;
    manager.gameCanvas = ui.game;
    manager.levelText = ui.level;
    manager.coinResource = &counter;
    manager.winCanvas = winScreen;
    manager.loseCanvas = loseScreen;
    manager.winEffect = winEffect;
    return keeper;
}

// One hint of the tutorial: a large line on a dark panel that lets taps through, and an arrow on the
// board that shows the way.
GameObject& tutorialHint(eng::Engine& e, GameObject& manager, std::string name, const std::string& text,
                         float panelY, Vec3 arrowAt, float arrowHeading) {
    GameObject& hint = e.CreateObject(name, &manager);
    GameObject& c = e.CreateObject(name + "Canvas", &hint);
    c.addComponent<eng::Canvas>().sortOrder = 15; // over the board and its bar, under every screen
    eng::Image& panel = uiPanel(e, c, "Panel", {0, panelY}, {940, 170}, {0, 0, 0, 0.75f}, 40);
    panel.raycastTarget = false;
    uiLabel(e, panel.gameObject(), "Text", text, {0, 0}, {880, 150}, 70, {1.0f, 0.9f, 0.45f, 1});
    GameObject& arrow = e.CreateObject(name + "Arrow", &hint);
    arrow.transform().setPosition(arrowAt);
    arrow.transform().setEulerAngles({0, 0, arrowHeading});
    addLook(arrow, eng::Shape::Arrow, {1.7f, 0.9f}, material("HintArrow", {1.0f, 0.85f, 0.25f, 0.9f}), 7);
    arrow.addComponent<eng::Animator>().Play(scene::anim::kBeckon);
    hint.setActive(false);
    return hint;
}

// The tutorial's manager with its hints as its own children: the first copy lives for the whole run.
OnboardingManager& buildTutorial(eng::Engine& e) {
    GameObject& manager = e.CreateObject("Onboarding");
    auto& tutorial = manager.addComponent<OnboardingManager>();
    tutorial.part1 = tutorialHint(e, manager, "Part1", "Swipe up to drive", -760, {0, -1.4f, 0}, 90);
    tutorial.part2 =
        tutorialHint(e, manager, "Part2", "Tap to turn right and eat the 2", -250, {1.25f, 5, 0}, 0);
    return tutorial;
}

void build(eng::Engine& e) {
    Sounds sounds;
    buildServices(e, sounds);
    buildCamera(e);
    buildBoard(e);
    buildStation(e);
    Interface ui = buildInterface(e);
    ProgressKeeper& progress = buildProgress(e, sounds, ui);
    ui.selector->getComponent<LevelSelector>()->coins =
        progress.gameObject().getComponentInChildren<Plinthar::VQResource>();

    GameObject& winEffect = e.CreateObject("WinEffect");
    winEffect.transform().setPosition({0, 2, -0.5f});
    addLook(winEffect, eng::Shape::Circle, {4, 4}, material("Confetti", {1.0f, 0.85f, 0.3f, 0.5f}), 8).look =
        looks::kConfetti;
    winEffect.addComponent<eng::Animator>();
    winEffect.setActive(false);

    GameObject& arrow = buildArrow(e);
    std::vector<eng::Ref<Plinthar::FoodManager>> blocks = buildBlocks(e, sounds);
    // Made before the controller: the obstacles take this load's places in their start steps, which
    // run in creation order, before the level start places the riders beside them.
    std::vector<eng::ObjectRef> obstacles = buildObstacles(e);
    std::vector<eng::ObjectRef> seatedRiders = buildSeatedRiderTemplates(e);
    GameObject& waitingRider = buildWaitingRiderTemplate(e);
    GameObject& wagonTemplate = buildWagonTemplate(e, seatedRiders);
    GameObject& locoTemplate = buildLocomotiveTemplate(e, sounds, wagonTemplate, arrow, seatedRiders);
    buildTown(e);
    GameObject& dropPoint = e.CreateObject("DropPoint");
    dropPoint.transform().setPosition(kDropPoint);

    // The controller starts disabled: the body follower enables it once the locomotive exists, and
    // its start step then begins the level on the live locomotive.
    GameObject& controllerObject = e.CreateObject("GameManager");
    auto& gm = controllerObject.addComponent<Plinthar::GameManager>();
    gm.setEnabled(false);

    GameObject& root = e.CreateObject("Train");
    root.transform().setPosition(kTrainStart);
    auto& follower = root.addComponent<Plinthar::SnakeManager>();
    follower.distanceBetweenBodyParts = kWagonSpacingSteps;
    follower.partsToSpawn = {eng::ObjectRef(locoTemplate)};
    follower.gameManager = &gm;
    follower.directionArrow = arrow;
    follower.DropTransform = dropPoint;
    auto& eating = root.addComponent<Plinthar::EatingSnakeManager>();
    eating.snakeBodyObj = wagonTemplate;
    auto& seating = root.addComponent<RidersManager>();
    // the parts spawned from the templates tell the seat bookkeeping of the riders they reach, and
    // the body follower of every part it queues
    for (GameObject* part : {&locoTemplate, &wagonTemplate}) {
        seating.ListenTo(*part->getComponent<VQRiders>());
    }
    follower.onPartQueued = [s = eng::Ref<RidersManager>(&seating)] {
        if (RidersManager* riders = s.get()) {
            riders->CheckSeats();
        }
    };
    root.addComponent<Plinthar::SampleAddBodyPartsDynamically>();

    gm.limitX = kLimitX;
    gm.limitY = kLimitY;
    gm.levelTargetText = ui.target;
    gm.levelTargetIcon = ui.targetIcon;
    gm.levelText = ui.level;
    gm.shiftButton = ui.shift;
    gm.canvasGame = ui.game;
    gm.canvasWin = ui.win;
    gm.canvasLose = ui.lose;
    gm.winEffect = winEffect;
    gm.settingsCanvas = ui.settings;
    gm.rateAppCanvas = ui.rate;
    gm.soundWin = sounds.win;
    gm.soundLose = sounds.lose;
    gm.soundPickup = sounds.pickup;
    gm.soundGrow = sounds.grow;
    gm.soundMerge = sounds.merge;
    gm.soundRotate = sounds.rotate;
    gm.soundCrash = sounds.crash;
    gm.soundPop = sounds.pop;
    gm.soundCoinPickup = sounds.coin;
    gm.snakeManager = &follower;
    gm.blocksList = blocks;
    gm.food1Pos = kFood1Places;
    gm.food2Pos = kFood2Places;
    gm.obstaclePlaces = {kObstacle1Places, kObstacle2Places};
    gm.directionArrow = arrow;
    gm.TrainGame = root;
    gm.RidersToSpawn = waitingRider;
    for (const Vec3& p : kRiderWaypoints) {
        GameObject& w = e.CreateObject("RiderWaypoint");
        w.transform().setPosition(p);
        gm.ridersWaypoints.emplace_back(w);
    }
    // the obstacles, then the blocks: the tutorial moves the entry at position 2, the first block
    gm.obstaclesAndBlocks = obstacles;
    for (auto& b : blocks) {
        gm.obstaclesAndBlocks.emplace_back(&b->gameObject());
    }

    gm.onWin.emplace_back([p = eng::Ref<ProgressKeeper>(&progress)] {
        if (ProgressKeeper* keeper = p.get()) {
            keeper->LevelWon();
        }
    });
    gm.onWin.emplace_back([w = eng::Ref<WinScreen>(ui.win->getComponent<WinScreen>())] {
        if (WinScreen* screen = w.get()) {
            screen->LevelWon();
        }
    });
    gm.onLose.emplace_back([p = eng::Ref<ProgressKeeper>(&progress)] {
        if (ProgressKeeper* keeper = p.get()) {
            keeper->LevelLost();
        }
    });

    ui.hint->follower = &follower;
    buildTutorial(e);
    GameObject& keys = e.CreateObject("Keys");
    keys.addComponent<SettingsKey>();
    auto& soundKey = keys.addComponent<SoundKey>();
    soundKey.soundSwitch = ui.soundSwitch;
    soundKey.notice = ui.hint;
}

} // namespace

void registerGameScene(eng::Engine& engine) {
    engine.registerScene(kGameScene, build);
}

std::vector<std::string> soundClips() {
    std::vector<std::string> names;
    for (const eng::ClipRef& clip : Sounds{}.all) {
        names.push_back(clip->name);
    }
    return names;
}

void resetClassWideState() {
    Plinthar::VQSettings::VibrationsEnabled = false;
    LevelsData::ForgetKept(); // a new game logs the catalogue it reads
}

} // namespace scene
