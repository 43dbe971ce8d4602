// The pointer on the interface: where a press lands among canvases, elements and images in the way,
// what presses, drags and releases do to buttons, switches and sliders, and the frame step in which
// a click happens.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/interface.h"
#include "platform/ui.h"

namespace enginetest {
namespace {

using eng::GameObject;
using eng::Vec2;

eng::InputFrame down(Vec2 at) {
    eng::InputFrame f;
    f.pointer = {true, true, false, at};
    return f;
}
eng::InputFrame move(Vec2 at) {
    eng::InputFrame f;
    f.pointer = {false, true, false, at};
    return f;
}
eng::InputFrame up(Vec2 at) {
    eng::InputFrame f;
    f.pointer = {false, false, true, at};
    return f;
}
// A press and its release within one frame, as an input script with two events at one time gives.
eng::InputFrame tapInOneFrame(Vec2 at) {
    eng::InputFrame f;
    f.pointer = {true, true, true, at};
    return f;
}

GameObject& canvas(eng::Engine& e, const char* name, int sortOrder, float scale = 1,
                   GameObject* parent = nullptr) {
    GameObject& o = e.CreateObject(name, parent);
    auto& c = o.addComponent<eng::Canvas>();
    c.sortOrder = sortOrder;
    c.scaleFactor = scale;
    return o;
}
eng::Button& button(eng::Engine& e, GameObject& parent, const char* name, Vec2 centre, Vec2 size) {
    auto& b = e.CreateObject(name, &parent).addComponent<eng::Button>();
    b.rect = {centre, size};
    return b;
}
eng::Image& image(eng::Engine& e, GameObject& parent, const char* name, Vec2 centre, Vec2 size,
                  float alpha = 1) {
    auto& i = e.CreateObject(name, &parent).addComponent<eng::Image>();
    i.rect = {centre, size};
    i.color = {0, 0, 0, alpha};
    return i;
}

class InterfaceLayout : public EngineTest {};

// The kept list follows every change of the scene that can change which canvases are drawn, and in
// what order, compared with a fresh walk over the scene after each.
TEST_F(InterfaceLayout, AKeptListOfCanvasesFollowsTheSceneAsAFreshWalkFindsIt) {
    GameObject& back = canvas(engine, "Back", 0);
    GameObject& front = canvas(engine, "Front", 5);
    GameObject& holder = engine.CreateObject("Holder");
    eng::CanvasList kept;
    std::vector<const eng::Canvas*> shown, fresh;
    auto names = [](const std::vector<const eng::Canvas*>& list) {
        std::vector<std::string> out;
        out.reserve(list.size());
        for (const eng::Canvas* c : list) {
            out.push_back(c->gameObject().name());
        }
        return out;
    };
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> drawn;
    };
    GameObject* late = nullptr;
    const std::vector<Step> steps{
        {"as made", [] {}, {"Back", "Front"}},
        {"a sort order changed",
         [&] { front.getComponent<eng::Canvas>()->sortOrder = -1; },
         {"Front", "Back"}},
        {"an object switched off", [&] { back.setActive(false); }, {"Front"}},
        {"a canvas disabled", [&] { front.getComponent<eng::Canvas>()->setEnabled(false); }, {}},
        {"a canvas added", [&] { holder.addComponent<eng::Canvas>().sortOrder = 2; }, {"Holder"}},
        {"an object made with one", [&] { late = &canvas(engine, "Late", 1); }, {"Late", "Holder"}},
        {"under a parent switched off", [&] { late->transform().setParent(&back); }, {"Holder"}},
        {"switched on again", [&] { back.setActive(true); }, {"Back", "Late", "Holder"}},
        {"an object destroyed",
         [&] {
             engine.Destroy(holder);
             frame();
         },
         {"Back", "Late"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        kept.inDrawOrder(engine, shown);
        eng::canvasesInDrawOrder(engine, fresh);
        EXPECT_EQ(names(shown), step.drawn);
        EXPECT_EQ(shown, fresh);
    }
}

// On a 720 x 1280 screen, whose centre is (360, 640): a canvas at half scale made after one with a
// higher sort order, a panel with a button in it, and images that do or do not stand in the way.
TEST_F(InterfaceLayout, APressLandsOnTheTopmostControlAsTheCanvasesLayItOut) {
    engine.setScreenSize(720, 1280);
    loadScene([](eng::Engine& e) {
        GameObject& high = canvas(e, "High", 5);
        image(e, high, "Shade", {-150, -450}, {100, 100}, 0.5f);               // x 160..260, y 140..240
        image(e, high, "Glass", {-150, -250}, {100, 100}, 0.005f);             // see-through
        image(e, high, "Hint", {150, -450}, {100, 100}).raycastTarget = false; // drawn, never in the way

        GameObject& low = canvas(e, "Low", 0, 0.5f);
        GameObject& panel = image(e, low, "Panel", {0, 400}, {600, 400}).gameObject(); // y 740..940
        button(e, panel, "Inner", {100, 0}, {200, 100});          // x 360..460, y 815..865
        button(e, low, "Under", {-300, -800}, {200, 200});        // x 160..260, y 190..290
        button(e, low, "Behind glass", {-300, -400}, {200, 200}); // x 160..260, y 390..490
        button(e, low, "Under hint", {300, -800}, {200, 200});    // x 460..560, y 190..290
        button(e, low, "Hidden", {0, -1000}, {200, 200}).gameObject().setActive(false);
        button(e, low, "Disabled", {0, -600}, {200, 200}).setEnabled(false);
        // a nested canvas stands on its own at the screen's centre, not at its parent's place
        GameObject& nested = canvas(e, "Nested", 10, 1, &panel);
        button(e, nested, "Centre", {0, 0}, {40, 40});

        GameObject& same = canvas(e, "Same", 0, 0.5f);      // the same sort order as Low, made later: on top
        button(e, same, "Later", {-300, -400}, {100, 100}); // x 185..235, y 415..465
    });
    struct Case {
        Vec2 at;
        const char* want; // the control's object, "in the way" for an image only, "" for nothing
    };
    for (const Case& c :
         {Case{{410, 840}, "Inner"}, Case{{461, 840}, "in the way"}, // the panel, just beside the button
          Case{{360, 960}, ""},                                      // above the panel
          Case{{210, 200}, "in the way"},                            // the shade of the higher canvas
          Case{{210, 260}, "Under"},                                 // below the shade's edge
          Case{{170, 400}, "Behind glass"}, Case{{210, 440}, "Later"}, Case{{510, 200}, "Under hint"},
          Case{{360, 340}, ""}, // disabled
          Case{{360, 140}, ""}, // hidden
          Case{{360, 640}, "Centre"}}) {
        std::optional<eng::Control> got = engine.ui().controlAt(engine, c.at);
        std::string name;
        if (got) {
            const eng::Component* comp = got->button ? static_cast<eng::Component*>(got->button.get())
                                                     : static_cast<eng::Component*>(got->slider.get());
            name = comp != nullptr ? comp->gameObject().name() : "in the way";
        }
        EXPECT_EQ(name, c.want) << "at " << c.at.x << "," << c.at.y;
    }
}

// An element's transform scales it and what lies under it about its centre; where an element stands
// on the screen is where the pointer finds it, and moving it to a screen point puts it there.
TEST_F(InterfaceLayout, ATransformsScaleShrinksAnElementAboutItsCentreAndScreenPointsFollow) {
    engine.setScreenSize(720, 1280);
    GameObject* inner = nullptr;
    GameObject* loose = nullptr;
    loadScene([&](eng::Engine& e) {
        GameObject& c = canvas(e, "Half", 0, 0.5f);
        GameObject& panel = image(e, c, "Panel", {200, 400}, {400, 400}, 0).gameObject(); // centre (460, 840)
        panel.transform().setLocalScale({0.5f, 0.5f, 1});
        inner = &button(e, panel, "Inner", {100, 0}, {100, 100}).gameObject(); // centre (485, 840), 25 wide
        loose = &e.CreateObject("Loose");
        loose->addComponent<eng::Image>();
    });
    EXPECT_EQ(eng::screenPointOf(engine, *inner), (Vec2{485, 840}));
    EXPECT_EQ(eng::screenPointOf(engine, *loose), (Vec2{360, 640})); // under no canvas: the screen's centre
    struct Case {
        Vec2 at;
        bool hit;
    };
    for (const Case& c :
         {Case{{485, 840}, true}, Case{{497, 852}, true}, Case{{499, 840}, false}, Case{{510, 840}, false}}) {
        std::optional<eng::Control> got = engine.ui().controlAt(engine, c.at);
        EXPECT_EQ(got && got->button, c.hit) << "at " << c.at.x << "," << c.at.y;
    }
    eng::moveToScreenPoint(engine, *inner, {400, 700});
    EXPECT_EQ(eng::screenPointOf(engine, *inner), (Vec2{400, 700}));
    EXPECT_EQ(inner->getComponent<eng::Button>()->rect.center, (Vec2{-240, -560})); // in the panel's units
    EXPECT_TRUE(engine.ui().controlAt(engine, {400, 700}));
}

// One button, one switch and one slider of 0..10 on a canvas at the centre of the 1080 x 1920 screen.
class InterfaceRouting : public EngineTest {
protected:
    static constexpr Vec2 kButton{540, 960};  // x 440..640, y 910..1010
    static constexpr Vec2 kSwitch{540, 1260}; // x 440..640, y 1215..1305
    static constexpr Vec2 kSlider{540, 660};  // x 340..740, y 630..690

    void SetUp() override {
        loadScene([this](eng::Engine& e) {
            GameObject& c = canvas(e, "Canvas", 0);
            eng::Button& b = button(e, c, "Button", {0, 0}, {200, 100});
            b.AddListener([this] { ++clicks; });
            theButton = &b;
            auto& sw = e.CreateObject("Switch", &c).addComponent<eng::Slider>();
            sw.wholeNumbers = true;
            sw.rect = {{0, 300}, {200, 90}};
            theSwitch = &sw;
            auto& sl = e.CreateObject("Slider", &c).addComponent<eng::Slider>();
            sl.maxValue = 10;
            sl.rect = {{0, -300}, {400, 60}};
            theSlider = &sl;
        });
    }
    void play(const std::vector<eng::InputFrame>& gesture) {
        for (const eng::InputFrame& f : gesture) {
            frame(f);
        }
    }

    int clicks = 0;
    eng::Ref<eng::Button> theButton;
    eng::Ref<eng::Slider> theSwitch;
    eng::Ref<eng::Slider> theSlider;
};

TEST_F(InterfaceRouting, AReleaseInsideThePressedButtonClicksIt) {
    const Vec2 off{540, 1100};
    struct Case {
        const char* what;
        std::vector<eng::InputFrame> gesture;
        int clicks;
    };
    const std::vector<Case> cases{
        {"a tap", {down(kButton), up(kButton)}, 1},
        {"a tap within one frame", {tapInOneFrame(kButton)}, 1},
        {"held a while, then let go", {down(kButton), move(kButton), move(kButton), up(kButton)}, 1},
        {"a press that slides off", {down(kButton), move(off), up(off)}, 0},
        {"off and back again",
         {down(kButton), move(off), move(kButton + Vec2{90, 0}), up(kButton + Vec2{90, 0})},
         1},
        {"pressed beside it, let go on it", {down(off), move(kButton), up(kButton)}, 0},
        {"let go on its edge", {down(kButton), up({640, 1010})}, 1},
        {"let go a pixel past its edge", {down(kButton), up({641, 960})}, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        play(c.gesture);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(engine.ui().pressed(), nullptr) << c.what;
    }
}

TEST_F(InterfaceRouting, AButtonThatCannotBeUsedOrIsGoneByTheReleaseDoesNothing) {
    theButton->interactable = false;
    play({down(kButton), up(kButton)});
    EXPECT_EQ(clicks, 0);
    theButton->interactable = true;

    play({down(kButton)});
    theButton->gameObject().setActive(false); // hidden while held
    play({up(kButton)});
    theButton->gameObject().setActive(true);
    EXPECT_EQ(clicks, 0);

    play({down(kButton)});
    ASSERT_NE(engine.ui().pressed(), nullptr);
    eng::InputFrame lost = up(kButton); // the face lost the pointer
    lost.pointer.cancelled = true;
    play({lost});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(engine.ui().pressed(), nullptr);
}

TEST_F(InterfaceRouting, ATapFlipsASwitchAndADragLeavesItOnTheSideItWasLetGo) {
    struct Case {
        const char* what;
        float before;
        std::vector<eng::InputFrame> gesture;
        float after;
    };
    const Vec2 nudge11 = kSwitch + Vec2{11, 0}, nudge13 = kSwitch + Vec2{13, 0};
    const std::vector<Case> cases{
        {"a tap on", 1, {down(kSwitch), up(kSwitch)}, 0},
        {"a tap off", 0, {down(kSwitch), up(kSwitch)}, 1},
        {"a tap within one frame", 1, {tapInOneFrame(kSwitch)}, 0},
        {"moved 11 pixels: still a tap", 1, {down(kSwitch), move(nudge11), up(nudge11)}, 0},
        {"moved 13 pixels: a drag, let go right of the middle",
         1,
         {down(kSwitch), move(nudge13), up(nudge13)},
         1},
        {"dragged to the left end", 1, {down(kSwitch), move({460, 1260}), up({460, 1260})}, 0},
        {"dragged far past the right end", 0, {down(kSwitch), move({1000, 1500}), up({1000, 1500})}, 1},
        // let go off the switch, straight above its middle: half way, and a half goes to the even side
        {"a tap that ends off the switch", 1, {down(kSwitch), up({540, 1400})}, 0},
    };
    for (const Case& c : cases) {
        theSwitch->setValue(c.before);
        play(c.gesture);
        EXPECT_EQ(theSwitch->value(), c.after) << c.what;
    }
}

TEST_F(InterfaceRouting, ASliderFollowsThePointerFromThePressOn) {
    play({down({440, 660})});
    EXPECT_FLOAT_EQ(theSlider->value(), 2.5f);
    play({move({640, 700})}); // off the slider's height: it still follows
    EXPECT_FLOAT_EQ(theSlider->value(), 7.5f);
    play({move({900, 700})});
    EXPECT_FLOAT_EQ(theSlider->value(), 10);
    play({up({300, 700})}); // the release itself moves nothing
    EXPECT_FLOAT_EQ(theSlider->value(), 10);
    play({move({540, 660})}); // nothing is held any more
    EXPECT_FLOAT_EQ(theSlider->value(), 10);
}

// The click runs in the input step: what it shows starts and updates in that same frame.
TEST_F(InterfaceRouting, AClickHappensBeforeTheFramesStartsAndUpdates) {
    GameObject& shown = engine.CreateObject("Shown");
    Probe& probe = addProbe(shown, events, "shown");
    shown.setActive(false);
    theButton->AddListener([&shown] { shown.setActive(true); });
    play({down(kButton)});
    events.clear();
    frame(up(kButton));
    EXPECT_THAT(events, ::testing::ElementsAre("shown.enable", "shown.start"));
    EXPECT_EQ(probe.updateCount, 1);
}

} // namespace
} // namespace enginetest
