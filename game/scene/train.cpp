// The train: the locomotive's and the wagons' templates with their seats, the arrow that shows the
// heading, and the train's root that spawns and moves them.

#include <vector>

#include "game/flow/GameManager.h"
#include "game/passengers/RidersManager.h"
#include "game/passengers/VQRiders.h"
#include "game/scene/looks.h"
#include "game/scene/scene_parts.h"
#include "game/train/EatStat.h"
#include "game/train/EatingSnakeManager.h"
#include "game/train/HeadingLook.h"
#include "game/train/SampleAddBodyPartsDynamically.h"
#include "game/train/SnakeManager.h"
#include "game/train/TestTrain.h"
#include "game/train/VQTrain.h"
#include "game/train/VQWagon.h"
#include "platform/animator.h"
#include "platform/physics.h"

namespace scene::parts {

namespace {

// The train starts in the lower half, below the tutorial's row at y = 5.
constexpr Vec3 kTrainStart{0, -3, 0};
// Spacing of the wagons in fixed steps: at 5.6 units a second a wagon trails by about one unit.
constexpr int kWagonSpacingSteps = 9;
constexpr float kPartSize = 0.9f;
// Trigger sizes. Eating and crashing need a real touch; the locomotive and a wagon pass a single
// corner of the path apart (at the tightest, 0.63 units between centres) without touching.
constexpr float kLocomotiveRadius = 0.3f;
constexpr float kWagonRadius = 0.25f;

// Four seats on a train part: at the corners of a wagon, and two by two in the locomotive's open cab
// at its back. Seated riders are drawn over the body and under its number, which stays readable at
// any heading. They sit on the drawn body, so they turn with it.
enum class SeatPlaces { Corners, Cab };
VQRiders& addSeats(eng::Engine& e, GameObject& part, GameObject& body, float length,
                   const std::vector<eng::ObjectRef>& riders, SeatPlaces places) {
    auto& seats = part.addComponent<VQRiders>();
    seats.minRiders = 0;
    seats.maxRiders = 4;
    seats.ridersTransform = riders;
    const bool cab = places == SeatPlaces::Cab;
    const float front = cab ? -length * 0.19f : length * 0.37f, back = cab ? -length * 0.4f : -length * 0.37f;
    const float y = cab ? kPartSize * 0.22f : kPartSize * 0.43f;
    for (Vec3 at :
         {Vec3{front, y, -0.15f}, Vec3{front, -y, -0.15f}, Vec3{back, y, -0.15f}, Vec3{back, -y, -0.15f}}) {
        GameObject& seat = e.CreateObject("Seat", &body);
        seat.transform().setLocalPosition(at);
        seats.ridersSeats.emplace_back(seat);
    }
    return seats;
}

// A train part's looks: a rounded body in the value's colour and its number.
struct PartLooks {
    GameObject* view;
    eng::MeshRenderer* body;
    eng::Text* number;
};
PartLooks partLooks(eng::Engine& e, GameObject& part, float length, const eng::LookKey& look) {
    GameObject& body = e.CreateObject("Body", &part);
    auto& r = addLook(body, eng::Shape::RoundedBox, {length, kPartSize * 0.85f}, nullptr, 2);
    r.look = look;
    eng::Text& n = worldLabel(e, part, "Number", 42, kWhite);
    return {&body, &r, &n};
}

} // namespace

GameObject& buildWagonTemplate(eng::Engine& e, const std::vector<eng::ObjectRef>& riders) {
    GameObject& wagon = e.CreateTemplate("Wagon");
    PartLooks view = partLooks(e, wagon, kPartSize * 0.9f, looks::kWagon);
    addSeats(e, wagon, *view.view, kPartSize * 0.9f, riders, SeatPlaces::Corners);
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
    addSeats(e, loco, *view.view, kPartSize * 1.1f, riders, SeatPlaces::Cab);
    loco.addComponent<Plinthar::HeadingLook>().view = *view.view;

    auto& animator = loco.addComponent<eng::Animator>();
    auto& train = loco.addComponent<Plinthar::VQTrain>();
    train.thisAnimator = &animator;
    train.segmentTemplate = wagonTemplate;
    train.textNum = view.number;
    train.directionArrow = arrow;
    handClips(s, train);
    auto& own = loco.addComponent<Plinthar::VQWagon>();
    own.thisAnimator = &animator;
    own.thisRenderer = view.body;
    own.valueText = view.number; // the one number, which the locomotive's value writes too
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

Plinthar::SnakeManager& buildTrain(eng::Engine& e, Plinthar::GameManager& gm, GameObject& locoTemplate,
                                   GameObject& wagonTemplate, const eng::ObjectRef& arrow,
                                   GameObject& dropPoint) {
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
    return follower;
}

} // namespace scene::parts
