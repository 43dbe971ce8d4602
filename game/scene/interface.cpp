// The interface: the game's canvas, the win and loss panels, the modal screens (settings, the level
// path, the rating prompt, the pause), the hints and the save notice, the progress bar and the coin
// counter, the tutorial's hints and the keys.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "game/flow/GameManager.h"
#include "game/flow/ProgressKeeper.h"
#include "game/framework/VQLevelManager.h"
#include "game/framework/VQResource.h"
#include "game/passengers/RiderCounter.h"
#include "game/scene/anim_states.h"
#include "game/scene/looks.h"
#include "game/scene/scene_parts.h"
#include "game/shell/ControlsScreen.h"
#include "game/shell/FocusKeys.h"
#include "game/shell/HintLabel.h"
#include "game/shell/LanguageChooser.h"
#include "game/shell/Lessons.h"
#include "game/shell/LevelPause.h"
#include "game/shell/LevelSelector.h"
#include "game/shell/ModalScreen.h"
#include "game/shell/OnboardingManager.h"
#include "game/shell/OptionControl.h"
#include "game/shell/RateGame.h"
#include "game/shell/SaveNotice.h"
#include "game/shell/ScreenStack.h"
#include "game/shell/SettingsKey.h"
#include "game/shell/SoundKey.h"
#include "game/shell/UIManager.h"
#include "game/shell/VQSettings.h"
#include "game/shell/VQSwitchToggle.h"
#include "game/shell/WinScreen.h"
#include "platform/animator.h"

namespace scene::parts {

namespace {

const Color kPanelColor{0.08f, 0.09f, 0.13f, 1}; // opaque: nothing behind shows through a panel
const Color kButtonColor{0.95f, 0.65f, 0.15f, 1};

// Hints stand off the board, never over it: the steering hint and the notices in the strip below
// it, right of the coin counter; the lessons and the pause banner in the band between the station's
// track and the board's top edge.
constexpr float kHintY = -902;
constexpr float kHintX = 250;
constexpr float kBannerY = 545;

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
    // the caption keeps off the rounded ends and corners: a longer word is made smaller rather than cut
    // by them, and a caption in two lines keeps inside them too
    const Vec2 captionBox{size.x - 2 * 0.3f * img.cornerRadius, size.y - 2 * 0.3f * img.cornerRadius};
    uiLabel(e, o, "Caption", std::move(caption), {0, 0}, captionBox, size.y * 0.45f, kBackground);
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

// The rows of the settings and the accessibility screens: evenly spaced from one pitch about the
// screen's middle, a title on the left of each and its control on the right, with room beside every
// title for larger text.
constexpr float kSettingsRowPitch = 128;
constexpr int kSettingsRows = 9;      // the title, three options, the language, three buttons, CLOSE
constexpr int kAccessibilityRows = 6; // the title, four options, CLOSE
constexpr float kRowsCentre = 40;     // the middle of a screen's rows, a little above the screen's
constexpr float kRowFont = 44;
constexpr float kRowTitleX = -195;
constexpr float kRowTitleWidth = 530;
constexpr float kRowTitleHeight =
    60; // one line: a title that wraps at a larger text size takes no more height than it needs
constexpr float kRowControlX = 270;

// Row i of a screen of `rows` rows (row 0 its title).
float settingsRow(int i, int rows = kSettingsRows) {
    return kRowsCentre + (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(i)) * kSettingsRowPitch;
}
// The panel holds every row with a margin above the first and below the last.
Vec2 settingsPanelCenter() {
    return {0, kRowsCentre};
}
Vec2 settingsPanelSize(int rows) {
    return {960, static_cast<float>(rows - 1) * kSettingsRowPitch + 240};
}

// A title of two lines' height: for a title whose translations run long, where the rows have room.
constexpr float kTallRowTitleHeight = 110;

void rowTitle(eng::Engine& e, GameObject& panel, const char* title, float y, float height = kRowTitleHeight) {
    uiLabel(e, panel, std::string(title) + "Label", title, {kRowTitleX, y}, {kRowTitleWidth, height},
            kRowFont)
        .align = eng::TextAlign::Left;
}

// A slider of whole numbers from 0 on a row; one from 0 to 1 is drawn and flipped as a switch.
eng::Slider& rowSlider(eng::Engine& e, GameObject& panel, std::string name, float maxValue, Vec2 center,
                       Vec2 size) {
    auto& slider = uiObject(e, panel, std::move(name)).addComponent<eng::Slider>();
    slider.minValue = 0;
    slider.maxValue = maxValue;
    slider.wholeNumbers = true;
    slider.rect = {center, size};
    return slider;
}

// A switch: a slider from 0 to 1 in whole numbers, stored and applied by its toggle.
Plinthar::VQSwitchToggle& buildSwitch(eng::Engine& e, GameObject& panel, const char* title,
                                      Plinthar::VQSettings::Setting setting, float y) {
    rowTitle(e, panel, title, y);
    eng::Slider& slider =
        rowSlider(e, panel, std::string(title) + "Switch", 1, {kRowControlX + 40, y}, {180, 84});
    auto& toggle = slider.gameObject().addComponent<Plinthar::VQSwitchToggle>();
    toggle.setting = setting;
    slider.AddListener([t = eng::Ref<Plinthar::VQSwitchToggle>(&toggle)](float v) {
        if (auto* sw = t.get()) {
            sw->Set(v);
        }
    });
    return toggle;
}

// Makes `slider` the control of an option: it shows the value in force and stores a change.
Plinthar::OptionControl& optionSlider(eng::Slider& slider, Plinthar::OptionControl::Option option) {
    auto& control = slider.gameObject().addComponent<Plinthar::OptionControl>();
    control.option = option;
    control.slider = &slider;
    slider.AddListener([c = eng::Ref<Plinthar::OptionControl>(&control)](float v) {
        if (auto* oc = c.get()) {
            oc->Set(v);
        }
    });
    return control;
}

// A chooser: one button whose caption shows the option's value; a press moves to the next value.
void buildChooser(eng::Engine& e, GameObject& panel, const char* title,
                  Plinthar::OptionControl::Option option, float y) {
    rowTitle(e, panel, title, y, kTallRowTitleHeight);
    eng::Button& button =
        uiButton(e, panel, std::string(title) + "Chooser", "", {kRowControlX, y}, {260, 90});
    auto& control = button.gameObject().addComponent<Plinthar::OptionControl>();
    control.option = option;
    control.valueText = button.gameObject().getComponentInChildren<eng::Text>(true); // its caption
    button.AddListener([c = eng::Ref<Plinthar::OptionControl>(&control)] {
        if (auto* oc = c.get()) {
            oc->Next();
        }
    });
}

// The language row: its title and a wide button that shows the language chosen (a language's own name
// can be long) and moves on to the next.
void buildLanguageRow(eng::Engine& e, GameObject& panel, float y) {
    rowTitle(e, panel, eng::N_("LANGUAGE"), y);
    eng::Button& button =
        uiButton(e, panel, "LanguageButton", "", {kRowControlX + 50, y}, {300, 90}, {1, 1, 1, 0.85f});
    auto& chooser = button.gameObject().addComponent<Plinthar::LanguageChooser>();
    chooser.caption = button.gameObject().transform().find("Caption")->getComponent<eng::Text>();
    button.AddListener([c = eng::Ref<Plinthar::LanguageChooser>(&chooser)] {
        if (Plinthar::LanguageChooser* lc = c.get()) {
            lc->Next();
        }
    });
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
    screens.levelLabelText = &uiLabel(e, panel, "Title", "", {0, 560}, {700, 110}, 72);
    screens.levelLabelText->show(eng::tr("LEVEL {0}").number(1));
    // the hint keeps clear of the tick beside it and of the panel's edge at every text size, with room
    // for a second line
    eng::Text& hint = uiLabel(e, panel, "Hint", "", {-20, 455}, {640, 96}, 40, {0.85f, 0.85f, 0.85f, 1});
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
        // a dark rim keeps every target's badge apart from its row, the orange current row too
        // wide enough for 2048, its number off the badge's rounded edge
        eng::Image& rim = uiPanel(e, bg.gameObject(), "TargetRim", {285, 0}, {150, 84}, kPanelColor, 26);
        eng::Image& token = uiPanel(e, rim.gameObject(), "Target", {0, 0}, {138, 72}, kWhite, 20);
        row.token = &token;
        row.target = &uiLabel(e, token.gameObject(), "Number", "", {0, 0}, {124, 64}, 40);
        path.rows.push_back(row);
    }
    uiLabel(e, panel, "Caption", eng::N_("Clear a level by making its number"), {0, -385}, {760, 90}, 34,
            {0.8f, 0.8f, 0.8f, 1}); // room for a second line in a longer language
    path.coinsLabel = &uiLabel(e, panel, "CoinsEarned", "", {0, -468}, {760, 60}, 38, {1.0f, 0.82f, 0.3f, 1});
    eng::Button& close = uiButton(e, panel, "CloseButton", eng::N_("CLOSE"), {0, -560}, {420, 110});
    close.AddListener([s = eng::Ref<UIManager>(&screens)] {
        if (UIManager* ui = s.get()) {
            ui->HideLevelSelector();
        }
    });
    return selector;
}

// The Controls screen, opened from the settings: a row for each action with its keys and its
// controller button; a tap on a row waits for the action's new key.
GameObject& buildControlsScreen(eng::Engine& e, UIManager& screens) {
    GameObject& controls = screenCanvas(e, "ControlsCanvas", "controls", 22, {});
    auto& chooser = controls.addComponent<ControlsScreen>();
    const eng::Ref<ControlsScreen> ref(&chooser);
    controls.getComponent<ModalScreen>()->back = [ref] {
        if (ControlsScreen* c = ref.get()) {
            c->Back();
        }
    };
    screens.controlsScreen = controls;
    GameObject& panel = uiPanel(e, controls, "Panel", {0, 80}, {1000, 1300}, kPanelColor).gameObject();
    uiLabel(e, panel, "Title", eng::N_("CONTROLS"), {0, 590}, {700, 96}, 72);
    const Color heading{0.7f, 0.7f, 0.7f, 1};
    // the columns (centre, width): an action's name, its keys, its controller button; each wide
    // enough for the longer words of other languages
    constexpr Vec2 kAction{-280, 370}, kKeys{60, 300}, kPad{345, 240};
    uiLabel(e, panel, "ActionHeading", eng::N_("ACTION"), {kAction.x, 500}, {kAction.y, 44}, 26, heading)
        .align = eng::TextAlign::Left;
    uiLabel(e, panel, "KeysHeading", eng::N_("KEYS"), {kKeys.x, 500}, {kKeys.y, 44}, 26, heading);
    uiLabel(e, panel, "PadHeading", eng::N_("CONTROLLER"), {kPad.x, 500}, {kPad.y, 44}, 26, heading);
    for (size_t i = 0; i < Plinthar::KeyBindings::kActions; ++i) {
        const Plinthar::KeyBindings::ActionInfo& info = Plinthar::KeyBindings::Actions()[i];
        const float y = 420 - static_cast<float>(i) * 100;
        GameObject& row = uiObject(e, panel, std::string(info.name) + "Row");
        auto& bg = row.addComponent<eng::Image>();
        bg.rect = {{0, y},
                   {960, 86}}; // room between the rows for an action's second line when text is larger
        bg.color = chooser.rowColor;
        bg.cornerRadius = 20;
        auto& button = row.addComponent<eng::Button>();
        button.rect = bg.rect;
        button.AddListener([ref, i] {
            if (ControlsScreen* c = ref.get()) {
                c->Choose(i);
            }
        });
        // the action and its keys one line high, the controller's name two (a second line for an
        // action at a larger text size grows the row no more than it needs)
        uiLabel(e, row, "Action", info.title, {kAction.x, 0}, {kAction.y, 58}, 32).align =
            eng::TextAlign::Left;
        ControlsScreen::Row r;
        r.background = &bg;
        r.keys = &uiLabel(e, row, "Keys", "", {kKeys.x, 0}, {kKeys.y, 58}, 34);
        r.pad = &uiLabel(e, row, "Pad", "", {kPad.x, 0}, {kPad.y, 76}, 30, {0.85f, 0.85f, 0.85f, 1});
        chooser.rows.push_back(r);
    }
    chooser.status = &uiLabel(e, panel, "Status", "", {0, -275}, {940, 90}, 34, {1.0f, 0.9f, 0.45f, 1});
    eng::Text& fixedNote = uiLabel(e, panel, "FixedNote", "", {0, -350}, {940, 50}, 30, heading);
    // TRANSLATORS: {0}, {1} and {2} are the names of the keys P, Escape and M as they are printed on them
    fixedNote.show(eng::tr("The arrows, {0}, {1} and {2} always work").words("P").words("Escape").words("M"));
    uiButton(e, panel, "ResetButton", eng::N_("RESET TO DEFAULTS"), {-215, -455}, {410, 90},
             {0.7f, 0.7f, 0.7f, 1})
        .AddListener([ref] {
            if (ControlsScreen* c = ref.get()) {
                c->ResetToDefaults();
            }
        });
    uiButton(e, panel, "CloseButton", eng::N_("CLOSE"), {255, -455}, {290, 90}).AddListener([ref] {
        if (ControlsScreen* c = ref.get()) {
            c->Close();
        }
    });
    return controls;
}

// The pause screen: the level waits until a tap anywhere resumes it.
GameObject& buildPauseScreen(eng::Engine& e, LevelPause& pause) {
    GameObject& paused = canvas(e, "PauseCanvas", "paused", 40, false);
    paused.addComponent<ModalScreen>().back = [p = eng::Ref<LevelPause>(&pause)] {
        if (LevelPause* lp = p.get()) {
            lp->Resume();
        }
    };
    // the board dimmed but readable, the banner above it
    uiPanel(e, paused, "Shade", {0, 0}, {1080, 1920}, {0, 0, 0, 0.35f}, 0);
    GameObject& banner =
        uiPanel(e, paused, "Banner", {0, kBannerY}, {1080, 200}, kPanelColor, 0).gameObject();
    uiLabel(e, banner, "Title", eng::N_("PAUSED"), {0, 30}, {800, 110}, 84);
    uiLabel(e, banner, "Text", eng::N_("Tap to resume"), {0, -55}, {800, 60}, 40, {0.9f, 0.9f, 0.9f, 1});
    auto& resume = uiObject(e, paused, "ResumeButton").addComponent<eng::Button>();
    resume.rect = {{0, 0}, {1080, 1920}};
    resume.AddListener([p = eng::Ref<LevelPause>(&pause)] {
        if (LevelPause* lp = p.get()) {
            lp->Resume();
        }
    });
    return paused;
}

// One hint of the tutorial: a large line on a dark panel that lets taps through, and an arrow on the
// board that shows the way.
GameObject& tutorialHint(eng::Engine& e, GameObject& manager, std::string name, const std::string& text,
                         float panelY, Vec3 arrowAt, float arrowHeading) {
    GameObject& hint = e.CreateObject(name, &manager);
    GameObject& c = e.CreateObject(name + "Canvas", &hint);
    c.addComponent<eng::Canvas>().sortOrder = 15; // over the board and its bar, under every screen
    eng::Image& panel = uiPanel(e, c, "Panel", {0, panelY}, {940, 200}, {0, 0, 0, 0.75f}, 40);
    panel.raycastTarget = false;
    uiLabel(e, panel.gameObject(), "Text", text, {0, 0}, {880, 180}, 70, {1.0f, 0.9f, 0.45f, 1}); // two lines
    GameObject& arrow = e.CreateObject(name + "Arrow", &hint);
    arrow.transform().setPosition(arrowAt);
    arrow.transform().setEulerAngles({0, 0, arrowHeading});
    addLook(arrow, eng::Shape::Arrow, {1.7f, 0.9f}, material("HintArrow", {1.0f, 0.85f, 0.25f, 0.9f}), 7);
    arrow.addComponent<eng::Animator>().Play(scene::anim::kBeckon);
    hint.setActive(false);
    return hint;
}

} // namespace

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
    // Two lines: the buttons and the target above, the level's name below them (the level's bar under
    // it), so that each line still fits across the screen at the largest text size.
    uiPanel(e, game, "TopBar", {0, 860}, {1080, 200}, {0, 0, 0, 0.35f}, 0);
    ui.level = &uiLabel(e, game, "LevelLabel", "", {0, 819}, {560, 70}, 54);
    ui.level->show(eng::tr("LEVEL {0}").number(1));
    // the badge is wide enough for 2048 and its number stays off the badge's rounded edge
    uiLabel(e, game, "TargetCaption", eng::N_("TARGET"), {280, 905}, {150, 50}, 28);
    ui.targetIcon = &uiPanel(e, game, "TargetIcon", {450, 905}, {150, 96}, kWhite, 26);
    ui.target = &uiLabel(e, ui.targetIcon->gameObject(), "TargetLabel", "16", {0, 0}, {130, 86}, 46, kWhite);
    eng::Button& gear =
        uiButton(e, game, "SettingsButton", "\u2699", {-470, 905}, {100, 100}, {1, 1, 1, 0.85f});
    gear.AddListener(onScreens(&UIManager::ShowSettingsScreen));
    eng::Button& path =
        uiButton(e, game, "LevelsButton", "\u2630", {-355, 905}, {100, 100}, {1, 1, 1, 0.85f});
    // the two show a picture of what they open in place of their glyphs
    for (auto [button, look] :
         {std::pair{&gear, &looks::kSettingsButton}, std::pair{&path, &looks::kLevelsButton}}) {
        button->gameObject().getComponent<eng::Image>()->look = *look;
        button->gameObject().getComponentInChildren<eng::Text>()->text.clear();
    }
    ui.shift = &uiButton(e, game, "ShiftButton", eng::N_("SHIFT"), {400, -900}, {220, 90});
    ui.shift->gameObject().setActive(false);

    // Win and loss screens.
    GameObject& win = canvas(e, "CanvasWin", "win", 10, false);
    ui.win = &win;
    uiPanel(e, win, "Panel", {0, 150}, {860, 420}, kPanelColor);
    uiLabel(e, win, "Title", eng::N_("LEVEL COMPLETE!"), {0, 240}, {800, 150}, 68, {1.0f, 0.85f, 0.3f, 1});
    win.addComponent<WinScreen>().subtitle =
        &uiLabel(e, win, "Subtitle", eng::N_("All aboard for the next level"), {0, 80}, {840, 90}, 44);
    GameObject& lose = canvas(e, "CanvasLose", "lose", 10, false);
    ui.lose = &lose;
    uiPanel(e, lose, "Panel", {0, 150}, {860, 420}, kPanelColor);
    uiLabel(e, lose, "Title", eng::N_("CRASHED!"), {0, 240}, {800, 140}, 90, {1.0f, 0.45f, 0.35f, 1});
    // why the level was lost, set by the controller as the loss happens
    ui.loseReason = &uiLabel(e, lose, "Reason", "", {0, 110}, {800, 100}, 52);
    uiLabel(e, lose, "Subtitle", eng::N_("The level starts again"), {0, 10}, {800, 70}, 38,
            {0.8f, 0.8f, 0.8f, 1});

    // Settings: the two switches with the effects' volume between them, the language, and the ways
    // to the accessibility options, the controls and the rating.
    GameObject& settings =
        screenCanvas(e, "SettingsCanvas", "settings", 20, onScreens(&UIManager::HideSettingsScreen));
    ui.settings = &settings;
    screens.settingsScreen = settings;
    using Option = Plinthar::OptionControl::Option;
    GameObject& panel =
        uiPanel(e, settings, "Panel", settingsPanelCenter(), settingsPanelSize(kSettingsRows), kPanelColor)
            .gameObject();
    uiLabel(e, panel, "Title", eng::N_("SETTINGS"), {0, settingsRow(0)}, {700, 120}, 72);
    ui.soundSwitch = &buildSwitch(e, panel, eng::N_("SOUND"), Plinthar::VQSettings::SoundFX, settingsRow(1));
    rowTitle(e, panel, eng::N_("EFFECTS VOLUME"), settingsRow(2), kTallRowTitleHeight);
    // the knob stands out past the track's end: the value beside it keeps clear of it at every size
    eng::Slider& volume =
        rowSlider(e, panel, "EFFECTS VOLUMESlider", 100, {kRowControlX - 75, settingsRow(2)}, {210, 84});
    optionSlider(volume, Option::SfxVolume).valueText = &uiLabel(
        e, panel, "EFFECTS VOLUMEValue", "", {kRowControlX + 150, settingsRow(2)}, {100, 84}, kRowFont);
    buildSwitch(e, panel, eng::N_("VIBRATION"), Plinthar::VQSettings::Vibrations, settingsRow(3));
    buildLanguageRow(e, panel, settingsRow(4));
    uiButton(e, panel, "AccessibilityButton", eng::N_("ACCESSIBILITY"), {0, settingsRow(5)}, {480, 96},
             {0.7f, 0.7f, 0.7f, 1})
        .AddListener(onScreens(&UIManager::ShowAccessibilityScreen));
    uiButton(e, panel, "ControlsButton", eng::N_("CONTROLS"), {0, settingsRow(6)}, {480, 96},
             {0.7f, 0.7f, 0.7f, 1})
        .AddListener(onScreens(&UIManager::ShowControlsScreen));
    uiButton(e, panel, "RateUsButton", eng::N_("RATE THE GAME"), {0, settingsRow(7)}, {480, 96},
             {0.7f, 0.7f, 0.7f, 1})
        .AddListener(onScreens(&UIManager::ShowRateUsScreen));
    uiButton(e, panel, "CloseButton", eng::N_("CLOSE"), {0, settingsRow(kSettingsRows - 1)}, {360, 106})
        .AddListener(onScreens(&UIManager::HideSettingsScreen));

    // Accessibility, opened from the settings: the game's pace, its motion, the size of its text and
    // the length of a swipe.
    GameObject& access = screenCanvas(e, "AccessibilityCanvas", "accessibility", 21,
                                      onScreens(&UIManager::HideAccessibilityScreen));
    screens.accessibilityScreen = access;
    constexpr int kRows = kAccessibilityRows;
    GameObject& accessPanel =
        uiPanel(e, access, "Panel", settingsPanelCenter(), settingsPanelSize(kRows), kPanelColor)
            .gameObject();
    uiLabel(e, accessPanel, "Title", eng::N_("ACCESSIBILITY"), {0, settingsRow(0, kRows)}, {800, 120}, 64);
    buildChooser(e, accessPanel, eng::N_("GAME SPEED"), Option::GameSpeed, settingsRow(1, kRows));
    rowTitle(e, accessPanel, eng::N_("REDUCED MOTION"), settingsRow(2, kRows), kTallRowTitleHeight);
    optionSlider(rowSlider(e, accessPanel, "REDUCED MOTIONSwitch", 1,
                           {kRowControlX + 40, settingsRow(2, kRows)}, {180, 84}),
                 Option::ReducedMotion);
    buildChooser(e, accessPanel, eng::N_("TEXT SIZE"), Option::TextSize, settingsRow(3, kRows));
    buildChooser(e, accessPanel, eng::N_("SWIPE DISTANCE"), Option::SwipeDistance, settingsRow(4, kRows));
    uiButton(e, accessPanel, "CloseButton", eng::N_("CLOSE"), {0, settingsRow(kRows - 1, kRows)}, {360, 106})
        .AddListener(onScreens(&UIManager::HideAccessibilityScreen));
    buildControlsScreen(e, screens);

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
            // the article goes with the number's English sound; each language words both its own way
            const bool an = std::string_view(articleFor(gm->levelTarget)) == "an";
            // TRANSLATORS: {0} is the level's target number, a power of two from 4 to 2048
            m->UpdateLevelHint((an ? eng::tr("Make an {0} to clear it") : eng::tr("Make a {0} to clear it"))
                                   .number(gm->levelTarget));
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
    uiLabel(e, ratePanel, "Title", eng::N_("Enjoying the ride?"), {0, 200}, {800, 120}, 64);
    uiLabel(e, ratePanel, "Text", eng::N_("Tell others with a rating"), {0, 60}, {800, 110}, 44);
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
    uiButton(e, ratePanel, "RateButton", eng::N_("RATE"), {-190, -170}, {350, 110})
        .AddListener([r = eng::Ref<RateGame>(&rateGame)] {
            if (RateGame* g = r.get()) {
                g->RateUs();
            }
        });
    uiButton(e, ratePanel, "LaterButton", eng::N_("LATER"), {190, -170}, {350, 110}, {0.7f, 0.7f, 0.7f, 1})
        .AddListener(onScreens(&UIManager::HideRateUsScreen));

    // The pause, the last of the modal screens; the stack they open on keeps the level clock.
    ui.pause = &e.CreateObject("LevelPause").addComponent<LevelPause>();
    ui.paused = &buildPauseScreen(e, *ui.pause);
    ui.pause->pauseScreen = *ui.paused;
    e.CreateObject("ScreenStack").addComponent<ScreenStack>();

    // Over everything: how to steer, what a key just did, and the lessons that come once. The
    // panels let taps through.
    GameObject& hints = canvas(e, "HintCanvas", "", 50, true);
    eng::Image& hintPanel = uiPanel(e, hints, "HintPanel", {kHintX, kHintY}, {540, 84}, {0, 0, 0, 0.7f}, 42);
    hintPanel.raycastTarget = false;
    // one line, off the panel's rounded ends: a longer one is made a little smaller, never broken in two
    eng::Text& hintText = uiLabel(e, hintPanel.gameObject(), "HintLabel", "", {0, 0}, {500, 58}, 40);
    hintPanel.gameObject().setActive(false);
    ui.hint = &hints.addComponent<HintLabel>();
    rateGame.notice = ui.hint; // the thanks after RATE
    ui.hint->panel = &hintPanel;
    ui.hint->label = &hintText;
    eng::Image& lessonPanel =
        uiPanel(e, hints, "LessonPanel", {0, kBannerY}, {1000, 150}, {0, 0, 0, 0.75f}, 40);
    lessonPanel.raycastTarget = false;
    eng::Text& lessonText = uiLabel(e, lessonPanel.gameObject(), "LessonLabel", "", {0, 0}, {960, 150}, 48,
                                    {1.0f, 0.9f, 0.45f, 1});
    lessonPanel.gameObject().setActive(false);
    auto& lessons = hints.addComponent<Lessons>();
    lessons.panel = &lessonPanel;
    lessons.label = &lessonText;

    // Under the level bar, while progress cannot be saved: small, and it lets taps through.
    GameObject& saving = canvas(e, "SaveNoticeCanvas", "", 60, true);
    eng::Image& savePanel =
        uiPanel(e, saving, "SaveNoticePanel", {0, 730}, {1040, 56}, {0.45f, 0.08f, 0.08f, 0.85f}, 18);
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
    eng::Image& bar = uiPanel(e, overlay, "ProgressBar", {0, 771}, {400, 22}, {1.0f, 0.78f, 0.25f, 1}, 11);
    bar.look = looks::kProgressBar;
    bar.fillAmount = 0;
    bar.raycastTarget = false;
    manager.progressBar = &bar.gameObject().addComponent<eng::Animator>();

    // The counter below the board, across from the shift button: a coin and the amount on a dark
    // badge that swells for every coin that arrives. Flying coins are copies of the badge's coin.
    GameObject& counterObject = uiObject(e, overlay, "Coins");
    auto& counter = counterObject.addComponent<Plinthar::VQResource>();
    // wide enough for 9,999,999 coins at a size that reads; its coin, where flying coins land, stays put
    eng::Image& badge = uiPanel(e, counterObject, "CoinBadge", {-355, -900}, {330, 84}, {0, 0, 0, 0.45f}, 42);
    badge.raycastTarget = false;
    eng::Image& coin = uiPanel(e, badge.gameObject(), "Coin", {-107, 0}, {60, 60}, {1.0f, 0.8f, 0.2f, 1});
    coin.look = looks::kCoin;
    coin.raycastTarget = false;
    eng::Text& amount = uiLabel(e, badge.gameObject(), "CoinAmount", "0", {36, 0}, {224, 64}, 40);
    amount.align = eng::TextAlign::Left;
    counter.resourceCode = "COINS";
    counter.icon = looks::kCoin;
    counter.valueText = &amount;
    counter.thisCanvas = overlay.getComponent<eng::Canvas>();
    counter.resourceObject = coin.gameObject();
    counter.iconAnimator = &badge.gameObject().addComponent<eng::Animator>();
    handClips(s, counter);

    // Beside the coins, the riders on board: a rider and how many ride, counted out at the station.
    eng::Image& riderBadge = uiPanel(e, overlay, "RiderBadge", {-100, -900}, {160, 84}, {0, 0, 0, 0.45f}, 42);
    riderBadge.raycastTarget = false;
    eng::Image& rider =
        uiPanel(e, riderBadge.gameObject(), "Rider", {-44, 0}, {52, 60}, {0.55f, 0.82f, 0.70f, 1});
    rider.look = looks::kRider;
    rider.raycastTarget = false;
    eng::Text& riding = uiLabel(e, riderBadge.gameObject(), "RidersOnBoard", "0", {30, 0}, {80, 64}, 46);
    riding.align = eng::TextAlign::Left;
    riderBadge.gameObject().addComponent<RiderCounter>().label = &riding;

    GameObject& winScreen = uiObject(e, overlay, "ProgressWinScreen");
    uiPanel(e, winScreen, "Panel", {0, 150}, {860, 300}, kPanelColor);
    uiLabel(e, winScreen, "Title", eng::N_("WELL DONE!"), {0, 150}, {800, 140}, 84, {1.0f, 0.85f, 0.3f, 1});
    GameObject& loseScreen = uiObject(e, overlay, "ProgressLoseScreen");
    uiPanel(e, loseScreen, "Panel", {0, 150}, {860, 300}, kPanelColor);
    uiLabel(e, loseScreen, "Title", eng::N_("TRY AGAIN"), {0, 150}, {800, 140}, 84, {1.0f, 0.45f, 0.35f, 1});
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

GameObject& buildWinEffect(eng::Engine& e) {
    GameObject& winEffect = e.CreateObject("WinEffect");
    winEffect.transform().setPosition({0, 2, -0.5f});
    addLook(winEffect, eng::Shape::Circle, {4, 4}, material("Confetti", {1.0f, 0.85f, 0.3f, 0.5f}), 8).look =
        looks::kConfetti;
    winEffect.addComponent<eng::Animator>();
    winEffect.setActive(false);
    return winEffect;
}

void giveInterface(Plinthar::GameManager& gm, const Interface& ui) {
    gm.levelTargetText = ui.target;
    gm.levelTargetIcon = ui.targetIcon;
    gm.levelText = ui.level;
    gm.shiftButton = ui.shift;
    gm.canvasGame = ui.game;
    gm.canvasWin = ui.win;
    gm.canvasLose = ui.lose;
    gm.loseReason = ui.loseReason;
    gm.settingsCanvas = ui.settings;
    gm.rateAppCanvas = ui.rate;
}

// The tutorial's manager with its hints as its own children: the first copy lives for the whole run.
OnboardingManager& buildTutorial(eng::Engine& e) {
    GameObject& manager = e.CreateObject("Onboarding");
    auto& tutorial = manager.addComponent<OnboardingManager>();
    // the hints' lines sit above the board, where the lessons show, and leave the board to the train
    // and the arrows that point into it
    tutorial.part1 =
        tutorialHint(e, manager, "Part1", eng::N_("Swipe up to drive"), kBannerY, {0, -1.4f, 0}, 90);
    tutorial.part2 = tutorialHint(e, manager, "Part2", eng::N_("Tap to turn right and eat the 2"), kBannerY,
                                  {1.25f, 5, 0}, 0);
    return tutorial;
}

void buildKeys(eng::Engine& e, const Interface& ui) {
    GameObject& keys = e.CreateObject("Keys");
    keys.addComponent<SettingsKey>();
    keys.addComponent<FocusKeys>().playScreen = ui.game;
    auto& soundKey = keys.addComponent<SoundKey>();
    soundKey.soundSwitch = ui.soundSwitch;
    soundKey.notice = ui.hint;
}

} // namespace scene::parts
