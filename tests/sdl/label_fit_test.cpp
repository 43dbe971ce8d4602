// Every label of the interface fits its box with the widest values the game can show (level 9,999,
// target 2048, 9,999,999 coins) on every screen, at each text size: laid out by the real renderer in
// the shipped font, at the window's size and at the game's own, no text leaves its box, runs into
// another label or over the edge of a badge it sits on, or leaves the screen, and none is shrunk past
// reading; a larger text size draws every label larger by as much.

#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/headless/headless.h"
#include "game/shell/HintLabel.h"
#include "game/shell/Lessons.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/SaveNotice.h"
#include "platform/interface.h"
#include "platform/object.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/view.h"
#include "platform/ui.h"
#include "render_stage.h"

namespace fs = std::filesystem;
using Drawn = eng::sdl::SceneRenderer::DrawnElement;

namespace {

// A label drawn smaller than this share of its size no longer reads as the scene meant it.
constexpr float kReadable = 0.75f;

bool inside(const SDL_FRect& a, const SDL_FRect& b, float margin) {
    constexpr float kRounding = 1; // drawn boxes start on whole pixels
    return a.x >= b.x + margin - kRounding && a.y >= b.y + margin - kRounding &&
           a.x + a.w <= b.x + b.w - margin + kRounding && a.y + a.h <= b.y + b.h - margin + kRounding;
}

bool overlap(const SDL_FRect& a, const SDL_FRect& b) {
    constexpr float kTouch = 1; // boxes that share an edge pixel do not run into each other
    return a.x + kTouch < b.x + b.w && b.x + kTouch < a.x + a.w && a.y + kTouch < b.y + b.h &&
           b.y + kTouch < a.y + a.h;
}

std::string rect(const SDL_FRect& r) {
    return std::to_string(std::lround(r.w)) + "x" + std::to_string(std::lround(r.h)) + " at " +
           std::to_string(std::lround(r.x)) + "," + std::to_string(std::lround(r.y));
}

std::string describe(const Drawn& d) {
    std::string s = d.object->name();
    if (const auto* t = d.object->getComponent<eng::Text>()) {
        s += " \"" + t->text + "\"";
    }
    return s;
}

// A label by where it stands (its parent's name and its own), whatever it shows: a chooser's caption
// shows the text size it is drawn at.
std::string placeOf(const Drawn& d) {
    const eng::GameObject* parent = d.object->transform().parent();
    return (parent != nullptr ? parent->name() + "/" : std::string()) + d.object->name();
}

eng::Text& labelNamed(eng::Engine& e, const std::string& name) {
    for (eng::GameObject* o : e.allObjects()) {
        if (o->name() == name && !o->isTemplate()) {
            if (auto* t = o->getComponent<eng::Text>()) {
                return *t;
            }
        }
    }
    ADD_FAILURE() << "the scene has no label " << name;
    static eng::Text none;
    return none;
}

// The interface drawn by the real renderer into an output of the given size.
class Output : RenderStage {
public:
    Output(int w, int h) : RenderStage(w, h), width_(w), height_(h) {}
    const std::vector<Drawn>& draw(eng::Engine& e) {
        scene_->draw(e, eng::sdl::View::fit(width_, height_));
        return scene_->drawnInterface();
    }

private:
    int width_, height_;
};

// Every label on the canvases from `fromSortOrder` up (the screen in front and what is over it):
// inside its box, readable, clear of every other label, and either on a panel (inside it, off its
// rounded edge) or clear of it.
int expectEveryLabelFits(const std::vector<Drawn>& drawn, int fromSortOrder, const std::string& where,
                         SDL_FRect screen) {
    int labels = 0;
    for (const Drawn& l : drawn) {
        if (!l.label || l.fontSize <= 0 || l.sortOrder < fromSortOrder) {
            continue;
        }
        ++labels;
        EXPECT_TRUE(inside(l.text, l.box, 0)) << where << ": " << describe(l) << " runs out of its box ("
                                              << rect(l.text) << " in " << rect(l.box) << ")";
        EXPECT_TRUE(inside(l.text, screen, 0)) << where << ": " << describe(l) << " runs off the screen";
        EXPECT_GE(l.fontSize, kReadable * l.askedSize)
            << where << ": " << describe(l) << " is shrunk too far to read (" << l.fontSize << " of "
            << l.askedSize << " pixels)";
        for (const Drawn& o : drawn) {
            if (&o == &l || o.sortOrder < fromSortOrder || (o.label && o.fontSize <= 0)) {
                continue;
            }
            if (o.label) {
                EXPECT_FALSE(overlap(l.text, o.text))
                    << where << ": " << describe(l) << " runs into " << describe(o);
            } else if (overlap(l.text, o.box)) {
                EXPECT_TRUE(inside(l.text, o.box, 0.3f * o.cornerRadius))
                    << where << ": " << describe(l) << " runs over the edge of " << describe(o) << " ("
                    << rect(l.text) << " on " << rect(o.box) << ")";
            }
        }
    }
    return labels;
}

// One screen as a player meets it: what opens it, and the canvases checked (its own and those over it).
struct Screen {
    std::string name;
    int fromSortOrder;
    int labels; // at least this many are drawn
    std::function<void(eng::Engine&)> open, close;
};

// The object of this name on the named canvas.
eng::GameObject& objectOn(eng::Engine& e, const std::string& canvas, const std::string& name) {
    for (eng::GameObject* o : e.allObjects()) {
        const auto* c = o->getComponentInParent<eng::Canvas>();
        if (o->name() == name && !o->isTemplate() && c != nullptr && c->gameObject().name() == canvas) {
            return *o;
        }
    }
    ADD_FAILURE() << "the canvas " << canvas << " has no " << name;
    return *e.allObjects().front();
}

void setActive(eng::Engine& e, const std::string& name, bool on) {
    for (eng::GameObject* o : e.allObjects()) {
        if (o->name() == name && !o->isTemplate()) {
            o->setActive(on);
            return;
        }
    }
    ADD_FAILURE() << "the scene has no " << name;
}

// The components that show and hide the hints' panels on their own, held still (or let go again)
// while a test shows the panels itself.
void holdHints(eng::Engine& e, bool hold) {
    for (eng::GameObject* o : e.allObjects()) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<HintLabel*>(c.get()) != nullptr || dynamic_cast<Lessons*>(c.get()) != nullptr ||
                dynamic_cast<SaveNotice*>(c.get()) != nullptr) {
                c->setEnabled(!hold);
            }
        }
    }
}

// Shows these objects (and sets these labels) while a screen is checked, and hides them after.
Screen showing(std::string name, int fromSortOrder, int labels, std::vector<std::string> shown,
               std::vector<std::pair<std::string, std::string>> texts = {},
               std::vector<std::string> hidden = {}) {
    return {std::move(name), fromSortOrder, labels,
            [=](eng::Engine& e) {
                holdHints(e, true);
                for (const auto& [label, text] : texts) {
                    labelNamed(e, label).text = text;
                }
                for (const std::string& o : shown) {
                    setActive(e, o, true);
                }
                for (const std::string& o : hidden) {
                    setActive(e, o, false);
                }
            },
            [=](eng::Engine& e) {
                for (const std::string& o : shown) {
                    setActive(e, o, false);
                }
                for (const std::string& o : hidden) {
                    setActive(e, o, true);
                }
                holdHints(e, false);
            }};
}

} // namespace

TEST(LabelFit, EveryLabelFitsItsBoxOnEveryScreenAtEveryTextSize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path dir = fs::temp_directory_path() / ("plinthar-label-fit." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // the last level a player can reach, with the most coins the counter shows
    std::ofstream(dir / "prefs.json")
        << R"({"LEVEL": 9999, "LEVELINDEX": 9998, "COINS": 9999999, "COINSTOTAL": 9999999})";
    app::GameConfig config;
    config.dataDir = dir;
    {
        app::HeadlessGame game(config);
        eng::Engine& e = game.engine();
        game.runFrames(3);
        // the widest numbers of the ladder and a long train's riders, in the labels that show them
        labelNamed(e, "TargetLabel").text = "2048";
        labelNamed(e, "RidersOnBoard").text = "99";
        ASSERT_EQ(labelNamed(e, "LevelLabel").text, "LEVEL 9999");
        ASSERT_EQ(labelNamed(e, "CoinAmount").text, "9,999,999");

        const std::vector<Screen> screens{
            showing("in play", 0, 6, {}, {},
                    {"HintPanel"}), // the steering hint comes and goes: with the notices
            // the hints and lessons keep quiet while a screen is open
            showing("settings", 20, 5, {"SettingsCanvas"}, {}, {"LessonPanel", "HintPanel"}),
            showing("controls", 22, 10, {"ControlsCanvas"}, {}, {"LessonPanel", "HintPanel"}),
            showing("rating", 30, 4, {"RateCanvas"}, {}, {"LessonPanel", "HintPanel"}),
            showing("paused", 40, 2, {"PauseCanvas"}, {}, {"LessonPanel", "HintPanel"}),
            showing("won", 10, 2, {"CanvasWin"}, {{"Subtitle", "All aboard for the next level"}},
                    {"CanvasGame", "LessonPanel", "HintPanel"}),
            showing("lost", 10, 3, {"CanvasLose"}, {{"Reason", "Ran into your train"}},
                    {"CanvasGame", "LessonPanel", "HintPanel"}),
            // the tutorial comes on the first level, before any lesson
            showing("the tutorial's hint", 15, 1, {"Part2"}, {}, {"LessonPanel", "HintPanel"}),
            showing("hints and notices", 50, 3, {"HintPanel", "LessonPanel", "SaveNoticePanel"},
                    {{"HintLabel", "Drag to steer"},
                     {"LessonLabel", "Passengers ride to the station"},
                     {"SaveNoticeLabel",
                      "Progress cannot be saved in /home/player/.local/share/plinthar-rails"}}),
        };
        // the window's size and the game's own
        Output small(540, 960), large(1080, 1920);
        const SDL_FRect smallScreen{0, 0, 540, 960}, largeScreen{0, 0, 1080, 1920};
        // each label's size as drawn on the game's own screen, and at 100 % the size it was given
        std::map<std::string, std::map<int32_t, float>> drawnSize;
        std::map<std::string, float> givenAt100;
        auto check = [&](const std::string& where, int fromSortOrder, int atLeast, int32_t size) {
            const std::string at = where + " at " + std::to_string(size) + "%";
            EXPECT_GE(expectEveryLabelFits(small.draw(e), fromSortOrder, at + ", 540x960", smallScreen),
                      atLeast)
                << at << ": the interface drew hardly any label";
            const std::vector<Drawn>& drawn = large.draw(e);
            for (const Drawn& d : drawn) {
                if (d.label && d.fontSize > 0 && d.sortOrder >= fromSortOrder) {
                    drawnSize[where + ": " + placeOf(d)][size] = d.fontSize;
                    if (size == 100) {
                        givenAt100[where + ": " + placeOf(d)] = d.askedSize;
                    }
                }
            }
            EXPECT_GE(expectEveryLabelFits(drawn, fromSortOrder, at + ", 1080x1920", largeScreen), atLeast);
        };
        for (int32_t size : Plinthar::PlayerOptions::kTextSizes) {
            SCOPED_TRACE(::testing::Message() << "text size " << size << "%");
            Plinthar::PlayerOptions::SetTextSize(e.prefs(), size);
            game.frame(); // the option takes effect in the frame it changes
            for (const Screen& screen : screens) {
                screen.open(e);
                for (int i = 0; i < 15; ++i) { // as it fades in
                    game.frame();
                    small.draw(e);
                    large.draw(e);
                }
                check(screen.name, screen.fromSortOrder, screen.labels, size);
                screen.close(e);
                game.frame();
            }

            // the level path, opened with its button where it is drawn: the rows around level 9,999,
            // every badge at 2048
            const eng::Vec2 levelsButton = eng::screenPointOf(e, objectOn(e, "CanvasGame", "LevelsButton"));
            game.press(levelsButton);
            game.release(levelsButton);
            for (int i = 0; i < 20; ++i) { // as it fades in, and a little longer
                game.frame();
                small.draw(e);
                large.draw(e);
            }
            ASSERT_EQ(labelNamed(e, "CoinsEarned").text, "9,999,999 coins earned");
            int badges = 0;
            for (eng::GameObject* o : e.allObjects()) {
                const auto* canvas = o->getComponentInParent<eng::Canvas>(); // blocks' numbers have none
                if (o->name() == "Number" && o->activeInHierarchy() && canvas != nullptr &&
                    canvas->gameObject().name() == "LevelSelectorCanvas") {
                    o->getComponent<eng::Text>()->text = "2048";
                    ++badges;
                }
            }
            EXPECT_EQ(badges, 7);
            constexpr int kLevelPath = 25; // the level path's canvas and every one over it
            check("the level path", kLevelPath, 6, size);
            const eng::Vec2 close = eng::screenPointOf(e, objectOn(e, "LevelSelectorCanvas", "CloseButton"));
            game.press(close);
            game.release(close);
            game.runFrames(40);
        }
        // every label is drawn at least as much larger as the text size asks, however its box was
        // fitted: no shrinking to fit undoes it
        for (const auto& [label, bySize] : drawnSize) {
            ASSERT_EQ(bySize.size(), 3u) << label << " was not drawn at every size";
            for (const auto& [size, drawn] : bySize) {
                // its size at 100 %: as drawn, or as given where the drawing rounded it up
                const float at100 = std::min(bySize.at(100), givenAt100.at(label));
                EXPECT_GE(drawn, at100 * static_cast<float>(size) / 100 - 0.5f)
                    << label << " at " << size << "%";
            }
        }
    }
    fs::remove_all(dir);
}

// The Controls screen with the longest words it shows: every row's keys and button, the status line
// as it waits for a key, the fixed keys' note and both buttons.
TEST(LabelFit, TheControlsScreenFitsEveryLabel) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fs::path dir =
        fs::temp_directory_path() / ("plinthar-label-fit-controls." + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // the widest player's keys there are, on the actions with the longest fixed keys
    std::ofstream(dir / "prefs.json") << R"({"BindSettings": 1073742053, "BindSteerRight": 1073741922})";
    app::GameConfig config;
    config.dataDir = dir;
    {
        app::HeadlessGame game(config);
        eng::Engine& e = game.engine();
        game.runFrames(3);
        game.key("Escape");
        eng::GameObject* button = nullptr;
        for (eng::GameObject* o : e.allObjects()) {
            if (o->name() == "ControlsButton") {
                button = o;
            }
        }
        ASSERT_NE(button, nullptr);
        button->getComponent<eng::Button>()->Click();
        game.runFrames(20);
        ASSERT_EQ(labelNamed(e, "Keys").text, "Up / W");
        Output small(540, 960), large(1080, 1920);
        constexpr int kControls = 22; // the Controls screen's canvas and every one over it
        const SDL_FRect smallScreen{0, 0, 540, 960}, largeScreen{0, 0, 1080, 1920};
        expectEveryLabelFits(small.draw(e), kControls, "on the Controls screen at 540x960", smallScreen);
        expectEveryLabelFits(large.draw(e), kControls, "on the Controls screen at 1080x1920", largeScreen);
        for (eng::GameObject* o : e.allObjects()) {
            if (o->name() == "Status") {
                o->getComponent<eng::Text>()->text = "New key for STEER RIGHT? Escape keeps it";
            }
        }
        expectEveryLabelFits(large.draw(e), kControls, "waiting for a key at 1080x1920", largeScreen);
    }
    fs::remove_all(dir);
}

// The settings' titles as long as other languages make them: a title too long beside its control
// takes a second line, one whose longest word is too long goes above its control, and every label
// still fits, on the screen and clear of the others, drawn as much larger than at 100 % as the text
// size asks.
TEST(LabelFit, LongerSettingsTitlesWrapOrStandAboveTheirControls) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    using Titles = std::vector<std::pair<std::string, std::string>>;
    const std::vector<std::pair<std::string, Titles>> languages{
        {"long single words",
         {{"EFFECTS VOLUMELabel", "EFFEKTLAUTSTÄRKE"},
          {"GAME SPEEDLabel", "SPIELGESCHWINDIGKEIT"},
          {"REDUCED MOTIONLabel", "BEWEGUNG REDUZIEREN"},
          {"TEXT SIZELabel", "TEXTGRÖSSE"},
          {"SWIPE DISTANCELabel", "WISCHDISTANZ"}}},
        {"long phrases",
         {{"EFFECTS VOLUMELabel", "VOLUME DES EFFETS"},
          {"GAME SPEEDLabel", "VITESSE DU JEU"},
          {"REDUCED MOTIONLabel", "MOUVEMENTS RÉDUITS"},
          {"TEXT SIZELabel", "TAILLE DU TEXTE"},
          {"SWIPE DISTANCELabel", "DISTANCE DE BALAYAGE"}}},
    };
    for (const auto& [language, titles] : languages) {
        const fs::path dir =
            fs::temp_directory_path() / ("plinthar-label-fit-titles." + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        app::GameConfig config;
        config.dataDir = dir;
        {
            app::HeadlessGame game(config);
            eng::Engine& e = game.engine();
            game.runFrames(3);
            for (const auto& [label, text] : titles) {
                labelNamed(e, label).text = text;
            }
            game.key("Escape");
            Output small(540, 960), large(1080, 1920);
            constexpr int kSettings = 20;       // the settings' canvas and every one over it
            std::map<std::string, float> at100; // each label's size as drawn at 100 %, or as given
            for (int32_t size : {100, 125, 150}) {
                const std::string at = language + " at " + std::to_string(size) + "%";
                Plinthar::PlayerOptions::SetTextSize(e.prefs(), size);
                game.runFrames(15);
                expectEveryLabelFits(small.draw(e), kSettings, at + ", 540x960", {0, 0, 540, 960});
                for (const Drawn& d : large.draw(e)) {
                    if (!d.label || d.fontSize <= 0 || d.sortOrder < kSettings) {
                        continue;
                    }
                    if (size == 100) {
                        at100[placeOf(d)] = std::min(d.fontSize, d.askedSize);
                    } else {
                        EXPECT_GE(d.fontSize, at100[placeOf(d)] * static_cast<float>(size) / 100 - 0.5f)
                            << at << ": " << describe(d) << " is not drawn larger by as much";
                    }
                }
                expectEveryLabelFits(large.draw(e), kSettings, at + ", 1080x1920", {0, 0, 1080, 1920});
            }
            // the longest single word stands over its chooser, the phrase beside its own
            const eng::Vec2 title = eng::screenPointOf(e, objectOn(e, "SettingsCanvas", "GAME SPEEDLabel"));
            const eng::Vec2 chooser =
                eng::screenPointOf(e, objectOn(e, "SettingsCanvas", "GAME SPEEDChooser"));
            if (language == "long single words") {
                EXPECT_GT(title.y, chooser.y + 40) << "the game speed's title is not above its chooser";
            } else {
                EXPECT_NEAR(title.y, chooser.y, 1) << "the game speed's title is not beside its chooser";
            }
        }
        fs::remove_all(dir);
    }
}
