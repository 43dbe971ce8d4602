// The interface laid out for a text size, on a screen made for it: a tall panel of ten rows (a label
// and a switch each, as a settings screen has) over a shade, and a bar at the top edge with buttons.
// At 150 % every label and control grows by half, the panel grows up to the screen and its rows close
// their gaps in their order, nothing leaves the screen, and 100 % gives the scene's own layout back.

#include <iterator>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/interface.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "platform/ui_layout.h"

namespace enginetest {
namespace {

using eng::GameObject;
using eng::Vec2;

constexpr int kRows = 10;
constexpr float kRowGap = 150; // between the rows' centres at 100 %

struct Box {
    Vec2 min, max;
    bool overlaps(const Box& o) const {
        return min.x < o.max.x - 0.5f && o.min.x < max.x - 0.5f && min.y < o.max.y - 0.5f &&
               o.min.y < max.y - 0.5f;
    }
};

class TextScaleLayout : public EngineTest {
protected:
    void SetUp() override {
        loadScene([](eng::Engine& e) {
            GameObject& screen = e.CreateObject("Screen");
            screen.addComponent<eng::Canvas>().sortOrder = 20;
            screen.setActive(false); // laid out while it is closed, as a screen is
            e.CreateObject("Shade", &screen).addComponent<eng::Image>().rect = {{0, 0}, {1080, 1920}};
            GameObject& panel = e.CreateObject("Panel", &screen);
            panel.addComponent<eng::Image>().rect = {{0, 0}, {860, 1700}};
            panel.getComponent<eng::Image>()->cornerRadius = 24;
            for (int i = 0; i < kRows; ++i) {
                const float y = 690 - static_cast<float>(i) * kRowGap;
                GameObject& label = e.CreateObject("Label" + std::to_string(i), &panel);
                auto& t = label.addComponent<eng::Text>();
                t.text = "ROW";
                t.rect = {{-170, y}, {420, 90}};
                t.fontSize = 50;
                GameObject& control = e.CreateObject("Switch" + std::to_string(i), &panel);
                control.addComponent<eng::Slider>().rect = {{230, y}, {200, 90}};
            }
            GameObject& game = e.CreateObject("Game");
            game.addComponent<eng::Canvas>();
            e.CreateObject("Bar", &game).addComponent<eng::Image>().rect = {{0, 880}, {1080, 160}};
            for (float x : {-470.0f, -355.0f}) {
                GameObject& b = e.CreateObject("Button", &game);
                b.addComponent<eng::Image>().rect = {{x, 880}, {100, 100}};
                b.addComponent<eng::Button>().rect = {{x, 880}, {100, 100}};
            }
        });
    }
    GameObject& named(const std::string& name) {
        for (GameObject* o : engine.allObjects()) {
            if (o->name() == name) {
                return *o;
            }
        }
        ADD_FAILURE() << "no " << name;
        return *engine.allObjects().front();
    }
    // Where an element is on the screen (its canvas at the screen's centre, y upward).
    Box boxOf(const std::string& name) {
        GameObject& o = named(name);
        const Vec2 at = eng::screenPointOf(engine, o) - Vec2{540, 960};
        const Vec2 half = eng::rectOf(o)->size * 0.5f;
        return {at - half, at + half};
    }
    std::vector<std::string> layout() {
        std::vector<std::string> out;
        for (GameObject* o : engine.allObjects()) {
            if (const eng::UiRect* r = eng::rectOf(*o)) {
                out.push_back(o->name() + " " + std::to_string(r->center.x) + "," +
                              std::to_string(r->center.y) + " " + std::to_string(r->size.x) + "x" +
                              std::to_string(r->size.y));
            }
            if (const auto* t = o->getComponent<eng::Text>()) {
                out.push_back(o->name() + " font " + std::to_string(t->fontSize));
            }
        }
        return out;
    }
};

} // namespace

TEST_F(TextScaleLayout, TenRowsGrowByHalfAndCloseTheirGapsToStayOnTheScreen) {
    const std::vector<std::string> own = layout();
    for (float s : {1.25f, 1.5f}) {
        SCOPED_TRACE(::testing::Message() << "scale " << s);
        eng::layOutForTextScale(engine, s);
        const Box screen{{-540, -960}, {540, 960}};
        const Box panel = boxOf("Panel");
        EXPECT_LE(panel.max.x - panel.min.x, 1080.5f);
        EXPECT_GE(panel.max.y - panel.min.y, 1700 * 1.0f) << "a panel grows up to the screen";
        EXPECT_LE(panel.max.y - panel.min.y, 1920.5f);
        for (int i = 0; i < kRows; ++i) {
            SCOPED_TRACE(::testing::Message() << "row " << i);
            const std::string n = std::to_string(i);
            const auto& label = *named("Label" + n).getComponent<eng::Text>();
            EXPECT_FLOAT_EQ(label.fontSize, 50 * s);
            EXPECT_FLOAT_EQ(label.rect.size.y, 90 * s) << "its text is not made smaller to fit";
            EXPECT_FLOAT_EQ(named("Switch" + n).getComponent<eng::Slider>()->rect.size.x, 200 * s);
            for (const std::string& part : {"Label" + n, "Switch" + n}) {
                const Box b = boxOf(part);
                EXPECT_GE(b.min.x, panel.min.x - 0.5f) << part;
                EXPECT_LE(b.max.x, panel.max.x + 0.5f) << part;
                EXPECT_GE(b.min.y, screen.min.y - 0.5f) << part;
                EXPECT_LE(b.max.y, screen.max.y + 0.5f) << part;
            }
            EXPECT_FALSE(boxOf("Label" + n).overlaps(boxOf("Switch" + n)));
            if (i > 0) {
                // in their order, and apart
                const Box above = boxOf("Label" + std::to_string(i - 1));
                EXPECT_LE(boxOf("Label" + n).max.y, above.min.y + 0.5f);
            }
        }
        // the bar keeps to the top edge and grows down; its buttons grow and stay apart on the screen
        const Box bar = boxOf("Bar");
        EXPECT_FLOAT_EQ(bar.max.y, 960);
        EXPECT_FLOAT_EQ(bar.max.y - bar.min.y, 160 * s);
        std::vector<Box> buttons;
        for (GameObject* o : engine.allObjects()) {
            if (o->name() == "Button") {
                const Vec2 at = eng::screenPointOf(engine, *o) - Vec2{540, 960};
                const Vec2 half = o->getComponent<eng::Button>()->rect.size * 0.5f;
                EXPECT_FLOAT_EQ(half.x, 50 * s);
                EXPECT_GE(at.x - half.x, -540.5f);
                EXPECT_LE(at.y + half.y, 960.5f);
                EXPECT_EQ(o->getComponent<eng::Image>()->rect.center,
                          o->getComponent<eng::Button>()->rect.center)
                    << "what is drawn and what the pointer finds stay one";
                buttons.push_back({at - half, at + half});
            }
        }
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_FALSE(buttons[0].overlaps(buttons[1]));
    }
    eng::layOutForTextScale(engine, 1);
    EXPECT_EQ(layout(), own);
}

// A panel of titles beside their controls, as the settings have them, with titles as long as other
// languages make them: at 150 % a row too long for the panel narrows its title, which takes a second
// line, or stands above its control when a word of it is too long for the room left; a label whose
// text comes later keeps its room; every title stays on the panel at its full size, clear of its
// control.
namespace {

class TitlesBesideControls : public TextScaleLayout {
protected:
    enum class Fit { OneLine, TwoLines, Above };
    struct Case {
        const char* title;
        Fit fit;
    };
    static constexpr Case kCases[] = {
        {"SOUND", Fit::OneLine},
        {"BEWEGUNG REDUZIEREN", Fit::TwoLines},
        {"SPIELGESCHWINDIGKEIT", Fit::Above},
    };
    void SetUp() override {
        loadScene([](eng::Engine& e) {
            GameObject& screen = e.CreateObject("Screen");
            screen.addComponent<eng::Canvas>().sortOrder = 20;
            e.CreateObject("Shade", &screen).addComponent<eng::Image>().rect = {{0, 0}, {1080, 1920}};
            GameObject& panel = e.CreateObject("Panel", &screen);
            panel.addComponent<eng::Image>().rect = {{0, 0}, {960, 1200}};
            panel.getComponent<eng::Image>()->cornerRadius = 24;
            auto label = [&](const std::string& name, const std::string& text, Vec2 at, Vec2 size) {
                auto& t = e.CreateObject(name, &panel).addComponent<eng::Text>();
                t.text = text;
                t.rect = {at, size};
                t.fontSize = 44;
                t.align = eng::TextAlign::Left;
            };
            for (size_t i = 0; i < std::size(kCases); ++i) {
                const float y = 400 - static_cast<float>(i) * 250;
                label("Title" + std::to_string(i), kCases[i].title, {-195, y}, {530, 60});
                GameObject& control = e.CreateObject("Control" + std::to_string(i), &panel);
                control.addComponent<eng::Image>().rect = {{270, y}, {260, 90}};
                control.addComponent<eng::Button>().rect = {{270, y}, {260, 90}};
            }
            // a slider and the value it shows, set once the screen runs
            label("VolumeTitle", "EFFECTS VOLUME", {-195, -350}, {530, 60});
            e.CreateObject("Volume", &panel).addComponent<eng::Slider>().rect = {{195, -350}, {210, 84}};
            label("Value", "", {420, -350}, {100, 84});
        });
    }
};

} // namespace

TEST_F(TitlesBesideControls, ATitleTooLongBesideItsControlWrapsOrStandsAboveIt) {
    eng::layOutForTextScale(engine, 1.5f);
    const Box panel = boxOf("Panel");
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.title);
        const GameObject& title = named("Title" + std::to_string(i));
        const eng::Text& text = *title.getComponent<eng::Text>();
        const Box t = boxOf("Title" + std::to_string(i)), control = boxOf("Control" + std::to_string(i));
        EXPECT_FLOAT_EQ(text.fontSize, 66) << "its text is not made smaller to fit";
        EXPECT_GE(t.min.x, panel.min.x - 0.5f);
        EXPECT_LE(t.max.x, panel.max.x + 0.5f);
        EXPECT_LE(control.max.x, panel.max.x + 0.5f);
        EXPECT_FALSE(t.overlaps(control));
        const float line = 1.2f * text.fontSize;
        switch (c.fit) {
        case Fit::OneLine:
            EXPECT_FLOAT_EQ(t.max.y - t.min.y, 90) << "a title that fits keeps its height";
            EXPECT_NEAR((t.min.y + t.max.y) * 0.5f, (control.min.y + control.max.y) * 0.5f, 0.5f);
            break;
        case Fit::TwoLines:
            EXPECT_GE(t.max.y - t.min.y, 2 * line) << "it has the height for two lines";
            EXPECT_NEAR((t.min.y + t.max.y) * 0.5f, (control.min.y + control.max.y) * 0.5f, 0.5f)
                << "beside its control";
            break;
        case Fit::Above:
            EXPECT_GE(t.min.y, control.max.y - 0.5f) << "above its control";
            EXPECT_GE(t.max.x - t.min.x, 20 * 0.68f * 66) << "as wide as its one word";
            break;
        }
    }
    EXPECT_FLOAT_EQ(eng::rectOf(named("Value"))->size.x, 150) << "the value keeps the room it was given";
    EXPECT_FALSE(boxOf("VolumeTitle").overlaps(boxOf("Volume")));
    EXPECT_FALSE(boxOf("Volume").overlaps(boxOf("Value")));
    for (const char* name : {"VolumeTitle", "Value"}) {
        EXPECT_LE(boxOf(name).max.x, panel.max.x + 0.5f) << name;
    }
}

} // namespace enginetest
