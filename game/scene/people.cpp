// The people of the town: the riders on the seats, the riders waiting beside the obstacles, where
// riders get off at the station, and the townsfolk who stroll there.

#include <string>
#include <vector>

#include "game/passengers/NPC.h"
#include "game/passengers/Person.h"
#include "game/passengers/RandomPeopleSpawn.h"
#include "game/scene/looks.h"
#include "game/scene/scene_parts.h"
#include "platform/animator.h"
#include "platform/nav.h"
#include "platform/physics.h"

namespace scene::parts {

namespace {

// Riders get off at the front of the station and run to their waypoints between the station and
// the board; the farthest is about 7 units away, two seconds at a rider's run.
constexpr Vec3 kDropPoint{-4.6f, 10.1f, 0};
const std::vector<Vec3> kRiderWaypoints{{-2.8f, 9.3f, 0}, {-1.2f, 8.6f, 0}, {0.6f, 9.4f, 0}, {2.4f, 8.7f, 0}};
// Townsfolk stroll in the same strip, and off the screen at either side.
const std::vector<Vec3> kPeopleSpawnPoints{
    {-3.6f, 8.3f, 0}, {3.8f, 9.6f, 0}, {1.4f, 8.2f, 0}, {-1.5f, 9.9f, 0}, {4.6f, 8.4f, 0}};
const std::vector<Vec3> kPointsOfInterest{{-3.2f, 9.9f, 0}, {-0.8f, 8.3f, 0}, {1.8f, 9.8f, 0},
                                          {3.9f, 8.5f, 0},  {7.5f, 9.2f, 0},  {-7.5f, 8.6f, 0}};

// A waiting rider's trigger, which the train's parts meet.
constexpr float kRiderRadius = 0.25f;

// A person seen from above, in a shirt of this colour, on the object that turns as the person does:
// a rider, or (the other look) one of the townsfolk.
void personLook(GameObject& o, float size, Color shirt, int layer = 2,
                const eng::LookKey& look = looks::kRider) {
    addLook(o, eng::Shape::Circle, {size, size}, material("Shirt", shirt), layer).look = look;
}

const Color kShirts[] = {
    {0.92f, 0.93f, 0.96f, 1}, {0.36f, 0.42f, 0.52f, 1}, {0.55f, 0.82f, 0.70f, 1}, {0.72f, 0.52f, 0.40f, 1}};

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
        personLook(figure, 0.6f, kShirts[(i + 1) % 4], 2, looks::kPerson);
        list.emplace_back(person);
    }
    return list;
}

} // namespace

// The riders that sit on the seats and get off at the station: a person that faces the locomotive
// and walks when given a target, with the running flag on its animator. They carry no "Person" tag
// and no collider: only waiting riders board.
std::vector<eng::ObjectRef> buildSeatedRiderTemplates(eng::Engine& e) {
    std::vector<eng::ObjectRef> list;
    for (int i = 0; i < 3; ++i) {
        GameObject& rider = e.CreateTemplate("Rider" + std::to_string(i + 1));
        // at the seat's scale of 0.3: over the part's body, under its number
        personLook(rider, 1.45f, kShirts[i + 1], 2);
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

GameObject& buildDropPoint(eng::Engine& e) {
    GameObject& dropPoint = e.CreateObject("DropPoint");
    dropPoint.transform().setPosition(kDropPoint);
    return dropPoint;
}

std::vector<eng::ObjectRef> buildRiderWaypoints(eng::Engine& e) {
    std::vector<eng::ObjectRef> list;
    for (const Vec3& p : kRiderWaypoints) {
        GameObject& w = e.CreateObject("RiderWaypoint");
        w.transform().setPosition(p);
        list.emplace_back(w);
    }
    return list;
}

} // namespace scene::parts
