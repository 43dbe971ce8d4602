// The text size played headless through the real scene: a change takes effect in the frame it is made,
// the interface grows with it while it stays on the screen, the pointer finds the buttons where they
// are now drawn, and a change back gives the scene's own layout again, exactly.

#include "scene_fixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/headless/state.h"
#include "game/shell/PlayerOptions.h"
#include "platform/interface.h"

namespace {

class TextSizeSceneTest : public SceneTest {
protected:
    // Every rect and font of the interface and every world label's font, in one line each.
    std::vector<std::string> layout() {
        std::vector<std::string> out;
        for (eng::GameObject* o : game->engine().allObjects()) {
            auto rect = [&](const char* what, const eng::UiRect& r) {
                out.push_back(o->name() + " " + what + " " + std::to_string(r.center.x) + "," +
                              std::to_string(r.center.y) + " " + std::to_string(r.size.x) + "x" +
                              std::to_string(r.size.y));
            };
            if (const auto* i = o->getComponent<eng::Image>()) {
                rect("image", i->rect);
            }
            if (const auto* b = o->getComponent<eng::Button>()) {
                rect("button", b->rect);
            }
            if (const auto* t = o->getComponent<eng::Text>()) {
                rect("text", t->rect);
                out.push_back(o->name() + " font " + std::to_string(t->fontSize));
            }
        }
        return out;
    }
    eng::GameObject& settingsButton() { return *findObject(game->engine(), "SettingsButton"); }
    eng::Vec2 size(const eng::GameObject& o) { return o.getComponent<eng::Button>()->rect.size; }
    bool settingsOpen() {
        const auto state = nlohmann::json::parse(app::stateJson(game->engine()));
        return state["frontScreen"] == "settings";
    }
};

} // namespace

TEST_F(TextSizeSceneTest, ALargerTextSizeGrowsTheInterfaceAtOnceAndThePointerFindsWhatIsDrawn) {
    startPlaying(3);
    const std::vector<std::string> own = layout();
    const eng::Vec2 ownSize = size(settingsButton());
    const eng::Vec2 ownAt = eng::screenPointOf(game->engine(), settingsButton());
    const float ownNumber = blockAt(0).gameObject().getComponentInChildren<eng::Text>()->fontSize;

    for (int32_t percent : {150, 125}) {
        SCOPED_TRACE(::testing::Message() << percent << "%");
        const float s = static_cast<float>(percent) / 100;
        Plinthar::PlayerOptions::SetTextSize(game->engine().prefs(), percent);
        EXPECT_EQ(stored(Plinthar::PlayerOptions::kTextSizeKey), percent);
        game->frame(); // the frame of the change: laid out before it is drawn
        const eng::Vec2 grown = size(settingsButton());
        EXPECT_FLOAT_EQ(grown.x, ownSize.x * s);
        EXPECT_FLOAT_EQ(grown.y, ownSize.y * s);
        EXPECT_FLOAT_EQ(blockAt(0).gameObject().getComponentInChildren<eng::Text>()->fontSize, ownNumber * s)
            << "a block's number grows too (the drawing keeps it on its block)";
        // the button keeps to the screen's corner, and the whole of it is on the screen
        const eng::Vec2 at = eng::screenPointOf(game->engine(), settingsButton());
        EXPECT_GE(at.x - grown.x / 2, 0);
        EXPECT_LE(at.y + grown.y / 2, 1920);
        EXPECT_LT(at.y, ownAt.y) << "the bar grows down from the top";

        // a tap near the grown button's lower right corner, outside where the button was, opens the
        // settings; one just outside the grown button does not
        const eng::Vec2 corner = at + eng::Vec2{grown.x / 2 - 4, -grown.y / 2 + 4};
        const eng::Control where{{}, {}, ownAt - ownSize * 0.5f, ownAt + ownSize * 0.5f};
        ASSERT_FALSE(where.contains(corner)) << "outside where the button was";
        tap(at + eng::Vec2{0, -grown.y / 2 - 6});
        game->frame();
        EXPECT_FALSE(settingsOpen());
        tap(corner);
        game->frame();
        EXPECT_TRUE(settingsOpen());
        game->key("Escape");
        game->runFrames(40);
        ASSERT_FALSE(settingsOpen());
    }

    // back to 100 %: the scene's own layout, to the last digit
    Plinthar::PlayerOptions::SetTextSize(game->engine().prefs(), 100);
    game->frame();
    EXPECT_EQ(layout(), own);

    // changed on the settings screen, while it is open (the level stands still): its own buttons grow
    // in that frame, and its CLOSE closes it where it is now drawn
    tap(eng::screenPointOf(game->engine(), settingsButton()));
    game->frame();
    ASSERT_TRUE(settingsOpen());
    eng::GameObject* close = nullptr;
    for (eng::GameObject* o : game->engine().allObjects()) {
        const auto* c = o->getComponentInParent<eng::Canvas>();
        if (o->name() == "CloseButton" && c != nullptr && c->gameObject().name() == "SettingsCanvas") {
            close = o;
        }
    }
    ASSERT_NE(close, nullptr);
    const eng::Vec2 closeSize = size(*close);
    Plinthar::PlayerOptions::SetTextSize(game->engine().prefs(), 150);
    game->frame();
    EXPECT_FLOAT_EQ(size(*close).x, closeSize.x * 1.5f);
    tap(eng::screenPointOf(game->engine(), *close));
    game->runFrames(40);
    EXPECT_FALSE(settingsOpen());
}
