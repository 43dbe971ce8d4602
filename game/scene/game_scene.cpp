#include "game/scene/game_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "game/board/FoodManager.h"
#include "game/board/VQBlock.h"
#include "game/board/VQThemeManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Numbers2048.h"
#include "game/scene/looks.h"
#include "game/scene/palette.h"
#include "game/shell/AttributionManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/HintLabel.h"
#include "game/shell/RateGame.h"
#include "game/shell/SaveNotice.h"
#include "game/shell/SettingsKey.h"
#include "game/shell/SoundKey.h"
#include "game/shell/VQAudioManager.h"
#include "game/shell/VQAudioPlayer.h"
#include "game/shell/VQSettings.h"
#include "game/shell/VQSwitchToggle.h"
#include "game/train/EatStat.h"
#include "game/train/EatingSnakeManager.h"
#include "game/train/SampleAddBodyPartsDynamically.h"
#include "game/train/SnakeManager.h"
#include "game/train/TestTrain.h"
#include "game/train/VQTrain.h"
#include "game/train/VQWagon.h"
#include "platform/animator.h"
#include "platform/audio.h"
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

private:
    eng::ClipRef make(std::string name) { return all.emplace_back(eng::makeClip(std::move(name))); }
};

void buildServices(eng::Engine& e) {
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
    e.CreateObject("Analytics").addComponent<EventManager>();
    e.CreateObject("Attribution").addComponent<AttributionManager>();
}

GameObject& buildCamera(eng::Engine& e) {
    GameObject& cam = e.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition(kCameraPosition);
    auto& c = cam.addComponent<eng::Camera>();
    c.orthographicSize = kCameraHalfHeight;
    c.background = kBackground;
    return cam;
}

void buildBoard(eng::Engine& e) {
    GameObject& board = e.CreateObject("Board");
    board.transform().setPosition({0, 0, 1});
    addLook(board, eng::Shape::Box, {2 * kLimitX, 2 * kLimitY}, material("Board", kBoardColor), -10);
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

GameObject& buildWagonTemplate(eng::Engine& e) {
    GameObject& wagon = e.CreateTemplate("Wagon");
    PartLooks view = partLooks(e, wagon, kPartSize * 0.9f, looks::kWagon);
    auto& w = wagon.addComponent<Plinthar::VQWagon>();
    w.thisRenderer = view.body;
    w.valueText = view.number;
    w.thisAnimator = &wagon.addComponent<eng::Animator>();
    w.thisMeshFilter = &wagon.addComponent<eng::MeshFilter>();
    w.thisMeshFilter->mesh = "Wagon";
    auto& rb = wagon.addComponent<eng::Rigidbody2D>();
    rb.gravityScale = 0;
    auto& col = wagon.addComponent<eng::CircleCollider2D>();
    col.radius = kWagonRadius;
    col.isTrigger = true;
    return wagon;
}

GameObject& buildLocomotiveTemplate(eng::Engine& e, const Sounds& s, GameObject& wagonTemplate,
                                    const eng::ObjectRef& arrow) {
    GameObject& loco = e.CreateTemplate("Locomotive");
    PartLooks view = partLooks(e, loco, kPartSize * 1.1f, looks::kLocomotive);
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
    const Vec3 scenePlaces[] = {{-3, 6, 0}, {3, 6, 0}};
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
    Plinthar::VQSwitchToggle* soundSwitch = nullptr;
    HintLabel* hint = nullptr;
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

Interface buildInterface(eng::Engine& e) {
    Interface ui;
    // In play: the level at the top, the target on the right, settings on the left, shift below.
    GameObject& game = canvas(e, "CanvasGame", "game", 0, true);
    ui.game = &game;
    uiPanel(e, game, "TopBar", {0, 880}, {1080, 160}, {0, 0, 0, 0.35f}, 0);
    ui.level = &uiLabel(e, game, "LevelLabel", "LEVEL 1", {0, 880}, {520, 110}, 64);
    uiLabel(e, game, "TargetCaption", "TARGET", {330, 880}, {200, 60}, 30);
    ui.targetIcon = &uiPanel(e, game, "TargetIcon", {460, 880}, {120, 120}, kWhite, 26);
    ui.target = &uiLabel(e, ui.targetIcon->gameObject(), "TargetLabel", "16", {0, 0}, {120, 120}, 50, kWhite);
    eng::Button& settingsButton =
        uiButton(e, game, "SettingsButton", "\u2699", {-460, 880}, {110, 110}, {1, 1, 1, 0.85f});
    ui.shift = &uiButton(e, game, "ShiftButton", "SHIFT", {400, -900}, {220, 90});

    // Win and loss screens.
    GameObject& win = canvas(e, "CanvasWin", "win", 10, false);
    ui.win = &win;
    uiPanel(e, win, "Panel", {0, 150}, {860, 420}, kPanelColor);
    uiLabel(e, win, "Title", "LEVEL COMPLETE!", {0, 240}, {800, 140}, 84, {1.0f, 0.85f, 0.3f, 1});
    uiLabel(e, win, "Subtitle", "All aboard for the next level", {0, 80}, {800, 90}, 44);
    GameObject& lose = canvas(e, "CanvasLose", "lose", 10, false);
    ui.lose = &lose;
    uiPanel(e, lose, "Panel", {0, 150}, {860, 420}, kPanelColor);
    uiLabel(e, lose, "Title", "CRASHED!", {0, 240}, {800, 140}, 90, {1.0f, 0.45f, 0.35f, 1});
    uiLabel(e, lose, "Subtitle", "The level starts again", {0, 80}, {800, 90}, 44);

    // Settings: the two switches.
    GameObject& settings = canvas(e, "SettingsCanvas", "settings", 20, false);
    ui.settings = &settings;
    uiPanel(e, settings, "Shade", {0, 0}, {1080, 1920}, {0, 0, 0, 0.55f}, 0);
    GameObject& panel = uiPanel(e, settings, "Panel", {0, 100}, {860, 760}, kPanelColor).gameObject();
    uiLabel(e, panel, "Title", "SETTINGS", {0, 270}, {700, 120}, 72);
    ui.soundSwitch = &buildSwitch(e, panel, "SOUND", Plinthar::VQSettings::SoundFX, 80);
    buildSwitch(e, panel, "VIBRATION", Plinthar::VQSettings::Vibrations, -80);
    eng::Button& close = uiButton(e, panel, "CloseButton", "CLOSE", {0, -260}, {360, 110});
    close.AddListener([s = eng::ObjectRef(settings)] { eng::SetActive(s, false); });
    settingsButton.AddListener([s = eng::ObjectRef(settings)] { eng::SetActive(s, true); });

    // The rating prompt.
    GameObject& rate = canvas(e, "RateCanvas", "rating", 30, false);
    ui.rate = &rate;
    uiPanel(e, rate, "Shade", {0, 0}, {1080, 1920}, {0, 0, 0, 0.55f}, 0);
    GameObject& ratePanel = uiPanel(e, rate, "Panel", {0, 100}, {860, 640}, kPanelColor).gameObject();
    uiLabel(e, ratePanel, "Title", "Enjoying the ride?", {0, 200}, {800, 120}, 64);
    uiLabel(e, ratePanel, "Text", "Tell others with a rating", {0, 60}, {800, 90}, 44);
    // The prompt's keeper sits on an object of its own that is active from the load, so it wakes and
    // takes its slot then; on the hidden prompt it would wake only once the prompt were first shown.
    auto& rateGame = e.CreateObject("RateGame").addComponent<RateGame>();
    rateGame.rateAppCanvas = rate;
    rateGame.android_URL = "https://plinthar-rails.example/rate/android";
    rateGame.iOS_URL = "https://plinthar-rails.example/rate/ios";
    eng::Button& rateButton = uiButton(e, ratePanel, "RateButton", "RATE", {-180, -170}, {300, 110});
    rateButton.AddListener([r = eng::Ref<RateGame>(&rateGame)] {
        if (RateGame* g = r.get()) {
            g->RateUs();
        }
    });
    eng::Button& later =
        uiButton(e, ratePanel, "LaterButton", "LATER", {180, -170}, {300, 110}, {0.7f, 0.7f, 0.7f, 1});
    later.AddListener([r = eng::ObjectRef(rate)] { eng::SetActive(r, false); });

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

void build(eng::Engine& e) {
    Sounds sounds;
    buildServices(e);
    buildCamera(e);
    buildBoard(e);
    buildStation(e);
    Interface ui = buildInterface(e);

    GameObject& winEffect = e.CreateObject("WinEffect");
    winEffect.transform().setPosition({0, 2, -0.5f});
    addLook(winEffect, eng::Shape::Circle, {4, 4}, material("Confetti", {1.0f, 0.85f, 0.3f, 0.5f}), 8).look =
        looks::kConfetti;
    winEffect.addComponent<eng::Animator>();
    winEffect.setActive(false);

    GameObject& arrow = buildArrow(e);
    std::vector<eng::Ref<Plinthar::FoodManager>> blocks = buildBlocks(e, sounds);
    GameObject& wagonTemplate = buildWagonTemplate(e);
    GameObject& locoTemplate = buildLocomotiveTemplate(e, sounds, wagonTemplate, arrow);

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
    auto& eating = root.addComponent<Plinthar::EatingSnakeManager>();
    eating.snakeBodyObj = wagonTemplate;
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
    gm.directionArrow = arrow;
    gm.TrainGame = root;
    for (auto& b : blocks) {
        gm.obstaclesAndBlocks.emplace_back(&b->gameObject());
    }

    ui.hint->follower = &follower;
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
}

} // namespace scene
