// The small components the game controller and the scene lean on: the number ladder, value themes
// and their palette, the settings switches, the two sound players, the analytics facade and the
// attribution start-up.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/board/VQThemeManager.h"
#include "game/flow/Numbers2048.h"
#include "game/scene/palette.h"
#include "game/shell/AttributionManager.h"
#include "game/shell/AttributionTrackerObject.h"
#include "game/shell/EventManager.h"
#include "game/shell/LevelSelector.h"
#include "game/shell/VQAudioManager.h"
#include "game/shell/VQAudioPlayer.h"
#include "game/shell/VQSettings.h"
#include "game/shell/VQSwitchToggle.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "tests/game/component_fixture.h"

namespace {

using ::testing::ElementsAre;
using testing_support::ComponentWorld;

// ---------------------------------------------------------------- one live copy per class

template <class T> eng::Ref<T>& slotOf();
// Each specialisation hands back the class's own static slot by reference, because the classes
// name that member differently (_instance or Instance). The typed test can then treat them alike.
// The primary template has no body, so a class added to SlotClasses needs its own specialisation
// here too.
template <> eng::Ref<Numbers2048>& slotOf() {
    return Numbers2048::_instance;
}
template <> eng::Ref<Plinthar::VQThemeManager>& slotOf() {
    return Plinthar::VQThemeManager::_instance;
}
template <> eng::Ref<Plinthar::VQSettings>& slotOf() {
    return Plinthar::VQSettings::Instance;
}
template <> eng::Ref<Plinthar::VQAudioPlayer>& slotOf() {
    return Plinthar::VQAudioPlayer::Instance;
}
template <> eng::Ref<VQAudioManager>& slotOf() {
    return VQAudioManager::Instance;
}

// Empty on purpose: the world has to be built from the type parameter, which the test body does
// itself.
template <class T> class SingletonSlot : public ::testing::Test {};
using SlotClasses = ::testing::Types<Numbers2048, Plinthar::VQThemeManager, Plinthar::VQSettings,
                                     Plinthar::VQAudioPlayer, VQAudioManager>;
TYPED_TEST_SUITE(SingletonSlot, SlotClasses);

// Both copies are created in one scene, and one frame is enough for the second to find the slot
// taken and remove its object. The reload then builds the same two objects again, so the rule is
// checked once with an empty slot and once with a slot left over from the previous scene.
TYPED_TEST(SingletonSlot, SecondCopyDestroysItsObjectAndAReloadRefillsTheSlot) {
    ComponentWorld world([](eng::Engine& e) {
        e.CreateObject("first").addComponent<TypeParam>();
        e.CreateObject("second").addComponent<TypeParam>();
    });
    world.frame();
    std::vector<TypeParam*> live = world.engine.FindObjectsOfType<TypeParam>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->gameObject().name(), "first");
    // Counting the survivors is not enough: the slot must also point at the survivor and not at
    // the copy that went.
    EXPECT_TRUE(slotOf<TypeParam>().refersTo(live[0]));

    // The slot still names the copy of the unloaded scene; that counts as empty, so the new first
    // copy takes it.
    world.reload();
    live = world.engine.FindObjectsOfType<TypeParam>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_TRUE(slotOf<TypeParam>().refersTo(live[0]));
}

// ---------------------------------------------------------------- number ladder

class Ladder : public ::testing::Test {
protected:
    // Dereferences the slot unchecked, so it may be used only after SetUp has run the frame in
    // which the component wakes and registers itself.
    Numbers2048& numbers() { return *Numbers2048::_instance; }
    ComponentWorld world{[](eng::Engine& e) {
        e.CreateObject("Numbers").addComponent<Numbers2048>();
    }};
    void SetUp() override { world.frame(); }
};

// The results fit a walk over rung indices 0 (value 2) to 10 (value 2048), with the end index
// clamped. From 8, index 2, twenty steps reach 22, which is held at 10 and gives 2048. A value off
// the ladder counts as index -1: 3 with two steps lands on index 1, which is 4, and 4096 with ten
// steps lands on index 9, which is 1024, even though 4096 is larger than the top rung.
TEST_F(Ladder, StepsSaturateAtBothEndsAndOffLadderValuesStartBelowTheBottom) {
    enum Op { Next, Previous };
    struct Case {
        Op op;
        int32_t value, steps, expected;
    };
    const Case cases[] = {
        {Next, 2, 1, 4},
        {Next, 1024, 1, 2048},
        {Next, 2048, 1, 2048},
        {Next, 64, 0, 64},
        {Next, 8, 20, 2048},
        {Previous, 2, 1, 2},
        {Previous, 16, 2, 4},
        // Not on the ladder: the rung below the bottom, held inside.
        {Next, 3, 1, 2},
        {Next, 3, 0, 2},
        {Next, 3, 2, 4},
        {Previous, 3, 1, 2},
        {Next, 4096, 10, 1024},
        {Next, 0, 0, 2},
        // Step counts at the ends of the int range saturate instead of wrapping around.
        {Next, 2048, INT_MAX, 2048},
        {Next, 2, INT_MIN, 2},
        {Previous, 2, INT_MAX, 2},
        {Previous, 2048, INT_MIN, 2048},
        {Next, 3, INT_MAX, 2048},
        {Previous, 3, INT_MIN, 2048},
        // Negative steps walk the other way.
        {Next, 16, -2, 4},
        {Previous, 16, -2, 64},
    };
    for (const Case& c : cases) {
        int32_t got = c.op == Next ? numbers().GetNextNumber(c.value, c.steps)
                                   : numbers().GetPreviousNumber(c.value, c.steps);
        // The operation and both arguments go into the message because all cases share this one
        // assertion.
        EXPECT_EQ(got, c.expected) << (c.op == Next ? "next" : "previous") << "(" << c.value << ", "
                                   << c.steps << ")";
    }
}

// With reversed bounds the result is the rung of the min argument, not the smaller of the two
// values. For {8, 4} that is 8. For {4096, 1} the minimum clamps to 2048 and the maximum to 2, so
// 2048 comes out.
TEST_F(Ladder, RandomDrawWithCollapsedOrReversedBoundsGivesTheLowerRung) {
    struct Case {
        int32_t min, max, expected;
    };
    const Case cases[] = {
        {4, 4, 4},
        {8, 4, 8},       // the draw's bounds are equal: i = j + 1
        {4096, 1, 2048}, // both ends clamp onto the ladder first
        {INT_MAX, INT_MIN, 2048},
        {5, 5, 2}, // between rungs: the bottom rung
    };
    for (const Case& c : cases) {
        // One draw could give the expected rung by luck, so each pair is drawn twenty times.
        for (int draw = 0; draw < 20; ++draw) {
            EXPECT_EQ(numbers().GetRandomNumber(c.min, c.max), c.expected) << c.min << ".." << c.max;
        }
    }
}

// Both bounds are inclusive: 4..16 must give 4, 8 and 16. Bounds outside the ladder, such as
// 1..5000, widen to all eleven rungs.
TEST_F(Ladder, RandomDrawIsEvenOverTheRungsBetweenTheBounds) {
    struct Case {
        int32_t min, max;
        std::vector<int32_t> values;
    };
    const Case cases[] = {
        {4, 16, {4, 8, 16}},
        {1, 5000, {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048}},
    };
    for (const Case& c : cases) {
        // The expected count per rung is 2000 and the test accepts 1701 to 2299. The spread is
        // about 37 for three rungs (6000 draws at 1/3) and about 43 for eleven (22000 draws at
        // 1/11), so 300 is at least seven times either. Lowering this number without widening the
        // limits would make the test fail at random.
        const int perValue = 2000;
        const int draws = perValue * static_cast<int>(c.values.size());
        std::map<int32_t, int> counts;
        for (int i = 0; i < draws; ++i) {
            ++counts[numbers().GetRandomNumber(c.min, c.max)];
        }
        // This has to come before the loop below, since counts[v] inserts a zero entry for a rung
        // that was not drawn. Together with the lower limit it also rules out values outside the
        // expected list.
        ASSERT_EQ(counts.size(), c.values.size()) << c.min << ".." << c.max;
        for (int32_t v : c.values) {
            // Seven or more standard deviations either side of the even share: never hit by chance.
            EXPECT_GT(counts[v], perValue * 85 / 100) << v;
            EXPECT_LT(counts[v], perValue * 115 / 100) << v;
        }
    }
}

// ---------------------------------------------------------------- value themes

eng::MaterialRef material(const char* name) {
    // Each call allocates a new material, and the tests compare the shared pointers, so two
    // materials are equal only if they are the same object.
    return std::make_shared<const eng::Material>(eng::Material{name, {}, eng::Finish::Matte});
}

TEST(ValueThemes, FirstMatchWinsAndMissingValuesFallBackDifferentlyForColourAndMaterial) {
    const eng::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, white{1, 1, 1, 1};
    eng::MaterialRef first = material("first"), second = material("second"), third = material("third");
    Plinthar::VQThemeManager themes;
    // The order matters. Entry 0 holds 16, not the smallest value, so a fallback to entry 0 can be
    // told apart from a fallback to the lowest value. The two entries for 8 differ in both colour
    // and material.
    themes.colorSets = {{16, green, first}, {8, red, second}, {8, blue, third}};

    struct Case {
        int32_t value;
        eng::Color color;
        eng::MaterialRef material;
    };
    const Case cases[] = {
        {8, red, second}, // a duplicate value: the lower index wins for both lookups
        {16, green, first},
        {4096, white, first}, // no entry: white, but the material of entry 0
        {0, white, first},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(themes.GetColorFromValue(c.value), c.color) << c.value;
        EXPECT_EQ(themes.GetMaterialFromValue(c.value), c.material) << c.value;
    }

    themes.colorSets.clear();
    // With no entry 0 to fall back on, the material lookup gives null, so callers have to cope
    // with that. The colour lookup still gives white.
    EXPECT_EQ(themes.GetMaterialFromValue(8), nullptr);
    EXPECT_EQ(themes.GetColorFromValue(8), white);
}

// Covers the ordinary cycle over three themes, an index beyond the list, and an empty list.
TEST(ValueThemes, NextThemeWrapsAndAnIndexOutsideTheListGoesToZero) {
    Plinthar::VQThemeManager themes;
    // Only the number of sets counts for stepping, so the entries stay at their defaults.
    themes.trainSets.resize(3);
    std::vector<int32_t> seen;
    for (int i = 0; i < 5; ++i) {
        themes.NextTheme();
        seen.push_back(themes.currentTheme);
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 0, 1, 2));

    // An index that is out of range is reset, not reduced modulo the count: stepping from 7 gives
    // 8, and 8 modulo 3 would be 2, while the expected theme is 0.
    themes.currentTheme = 7;
    themes.NextTheme();
    EXPECT_EQ(themes.currentTheme, 0);

    themes.trainSets.clear();
    themes.currentTheme = 2;
    themes.NextTheme();
    EXPECT_EQ(themes.currentTheme, 0);
    // Out of the list: empty looks rather than a read past the end.
    EXPECT_FALSE(themes.GetTrainSet().train);
}

// Instantiating the holder copies its child as well, and the references in trainSets have to be
// redirected from the original child to the copied one. Otherwise the live manager would hand out
// a piece of the template.
TEST(ValueThemes, TrainLooksPointIntoACopyOfTheThemeObject) {
    ComponentWorld world([](eng::Engine& e) {
        eng::GameObject& holder = e.CreateTemplate("Themes");
        // The locomotive must be a child of the holder: that makes it part of the copied tree,
        // which the parent check at the end relies on.
        eng::GameObject& loco = e.CreateTemplate("Loco", &holder);
        auto& themes = holder.addComponent<Plinthar::VQThemeManager>();
        themes.trainSets = {{&loco, &loco}};
        e.Instantiate(holder);
    });
    world.frame();
    Plinthar::VQThemeManager* live = Plinthar::VQThemeManager::_instance.get();
    ASSERT_NE(live, nullptr);
    eng::GameObject* train = live->GetTrainSet().train.get();
    ASSERT_NE(train, nullptr);
    EXPECT_FALSE(train->isTemplate());
    EXPECT_EQ(train->transform().parent(), &live->gameObject());
}

// ---------------------------------------------------------------- the value palette

// Colour seen with a full red, green or blue cone deficiency (Machado, Oliveira and Fernandes 2009,
// severity 1), in linear RGB; the identity is normal vision.
using Matrix = std::array<std::array<double, 3>, 3>;
// Each row gives one output channel as a mix of the red, green and blue inputs. The rows add up to
// 1 within rounding, so greys and white look the same in each of these visions and only hues
// shift.
const std::map<std::string, Matrix> kVisions = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protan",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deutan",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritan",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

// Undoes the sRGB transfer curve for one component in 0..1. The matrices and the luminance weights
// hold only for linear light: an encoded 0.5 is about 0.214 linear, so skipping this step would
// distort the distances and contrasts.
double toLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Gives the CIELAB coordinates of a colour as seen through one vision matrix: decode to linear
// RGB, apply the matrix, convert to XYZ relative to the D65 white point, then to L, a and b. Alpha
// is ignored.
std::array<double, 3> labSeenBy(eng::Color c, const Matrix& m) {
    const double in[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    double l[3];
    for (size_t i = 0; i < 3; ++i) {
        // The matrices have negative entries, so a saturated colour can leave the displayable
        // range: pure blue in the protan matrix gives red -0.204868, which is held at 0.
        l[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    }
    // Dividing by the white point brings white to about 1 on each axis, so white comes out with a
    // and b close to 0. The green-based y needs no divisor because its weights already sum to 1.
    const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
    const double y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
    // The CIELAB curve: a cube root, with a straight line near black where the root would become
    // too steep. At t = 0 the line gives 16/116, which makes L exactly 0 for black.
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The plain Euclidean distance in CIELAB (CIE 1976), where black against white is about 100. It is
// symmetric in its two colours.
double colourDistance(eng::Color a, eng::Color b, const Matrix& vision) {
    auto p = labSeenBy(a, vision), q = labSeenBy(b, vision);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The WCAG contrast ratio, from 1 for equal luminance to 21 for black on white (1.05 / 0.05). The
// lighter colour goes on top, so the argument order does not matter. It assumes normal vision.
double contrastRatio(eng::Color a, eng::Color b) {
    auto luminance = [](eng::Color c) {
        return 0.2126 * toLinear(c.r) + 0.7152 * toLinear(c.g) + 0.0722 * toLinear(c.b);
    };
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The neighbour check walks the palette by index, so it means something only because the values
// are first shown to be in ladder order.
TEST(ValuePalette, EveryLadderValueHasItsOwnLookDistinctFromItsNeighboursInEveryVision) {
    const std::vector<Plinthar::VQThemeManager::ColorSet> palette = scene::valuePalette();
    ASSERT_EQ(palette.size(), 11u);
    for (size_t i = 0; i < palette.size(); ++i) {
        const auto& set = palette[i];
        // Entry i must hold 2 << i: 2 at index 0 and 2048 at index 10. A missing, repeated or
        // misplaced value fails here.
        EXPECT_EQ(set.value, 2 << i);
        ASSERT_NE(set.material, nullptr) << set.value;
        // The colour is held twice, in the set and in its material, and the two must be changed
        // together.
        EXPECT_EQ(set.material->color, set.color) << set.value;
        EXPECT_EQ(set.material->name, "Value" + std::to_string(set.value));
        EXPECT_EQ(set.color.a, 1.0f);
        // Numbers printed on the block stay readable (4.5:1, the usual bar for small text).
        EXPECT_GE(contrastRatio(set.color, Plinthar::textColorOn(set.color)), 4.5) << set.value;
    }
    // A CIELAB distance of 20 is an unmistakable difference; ten or less starts to look alike.
    for (const auto& [name, vision] : kVisions) {
        // Compares ten adjacent pairs per vision. Values further apart on the ladder are not
        // compared, so two distant ones may look alike without failing here.
        for (size_t i = 0; i + 1 < palette.size(); ++i) {
            EXPECT_GE(colourDistance(palette[i].color, palette[i + 1].color, vision), 20.0)
                << name << ": " << palette[i].value << " next to " << palette[i + 1].value;
        }
    }
}

TEST(ValuePalette, TextColourIsBlackOnLightAndWhiteOnDark) {
    const eng::Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
    EXPECT_EQ(Plinthar::textColorOn(white), black);
    EXPECT_EQ(Plinthar::textColorOn(black), white);
    EXPECT_EQ(Plinthar::textColorOn({1, 1, 0, 1}), black);             // yellow
    EXPECT_EQ(Plinthar::textColorOn({0, 0, 0.55f, 1}), white);         // navy
    // Its linear luminance is about 0.187, giving a contrast of about 4.75 against black and 4.42
    // against white. A simple threshold at half brightness would choose white here.
    EXPECT_EQ(Plinthar::textColorOn({0.47f, 0.47f, 0.47f, 1}), black); // mid grey, just past the tie
}

// ---------------------------------------------------------------- settings and switches

struct SettingsScene {
    // The settings component and one switch per setting, each bound to its slider as the scene does.
    static void build(eng::Engine& e, int32_t soundSetting = Plinthar::VQSettings::SoundFX) {
        e.CreateObject("Settings").addComponent<Plinthar::VQSettings>();
        // The setting arrives as a plain integer so that a test can pass a number outside the
        // enum, as the unknown-setting test does with 7.
        addSwitch(e, "SoundSwitch", static_cast<Plinthar::VQSettings::Setting>(soundSetting));
        addSwitch(e, "VibrationSwitch", Plinthar::VQSettings::Vibrations);
    }
    static void addSwitch(eng::Engine& e, const char* name, Plinthar::VQSettings::Setting setting) {
        // Slider and toggle share one object. Nothing here assigns the toggle's slider field,
        // although the tests read the slider through it.
        eng::GameObject& obj = e.CreateObject(name);
        auto& slider = obj.addComponent<eng::Slider>();
        slider.wholeNumbers = true;
        auto& toggle = obj.addComponent<Plinthar::VQSwitchToggle>();
        toggle.setting = setting;
        // The listener holds a Ref instead of a raw pointer, so a slider change after the toggle
        // has been destroyed does nothing instead of reaching a dead object.
        slider.AddListener([ref = eng::Ref<Plinthar::VQSwitchToggle>(&toggle)](float v) {
            if (Plinthar::VQSwitchToggle* t = ref.get()) {
                t->Set(v);
            }
        });
    }
};

// Unlike the other fixtures it runs no frame in advance: the settings are read when the components
// wake, so a test must write its stored values before its first frame.
class Settings : public ::testing::Test {
protected:
    ComponentWorld world{[](eng::Engine& e) {
        SettingsScene::build(e);
    }};
    // Looks the toggle up afresh on each call, because a reload replaces the objects and a kept
    // pointer would be stale. An unknown name throws, which fails the test at once.
    Plinthar::VQSwitchToggle& toggle(const char* name) {
        for (auto* t : world.engine.FindObjectsOfType<Plinthar::VQSwitchToggle>()) {
            if (t->gameObject().name() == name) {
                return *t;
            }
        }
        throw std::runtime_error(name);
    }
    float sliderValue(const char* name) { return toggle(name).slider->value(); }
    // The default of -99 is a value no switch in these tests stores, so a key that was not written
    // shows up as such.
    int32_t stored(const char* key) { return world.engine.prefs().GetInt(key, -99); }
};

// Nothing is stored yet, so both settings take their default of 1. The exact match on the log also
// proves that reading the vibration setting writes no line.
TEST_F(Settings, FirstRunTurnsEverythingOnAndLogsOnlyTheSoundRead) {
    world.frame();
    EXPECT_TRUE(Plinthar::VQSettings::VibrationsEnabled);
    EXPECT_EQ(world.engine.audioVolume(), 1.0f);
    EXPECT_EQ(sliderValue("SoundSwitch"), 1.0f);
    EXPECT_EQ(sliderValue("VibrationSwitch"), 1.0f);
    EXPECT_THAT(world.trace.logLines(), ElementsAre("Stored SettingsSoundFx (default 1): 1"));
}

// The second log line reports 1 although the volume ends at 0, which fixes the order: log first,
// then mute.
TEST_F(Settings, SoundStoredOffMutesAtWakeAndLogsTheVolumeBeforeMuting) {
    world.engine.prefs().SetInt("SettingsSoundFx", 0);
    world.engine.prefs().SetInt("SettingsVibrations", 0);
    world.frame();
    EXPECT_EQ(world.engine.audioVolume(), 0.0f);
    EXPECT_FALSE(Plinthar::VQSettings::VibrationsEnabled);
    EXPECT_EQ(sliderValue("SoundSwitch"), 0.0f);
    EXPECT_EQ(sliderValue("VibrationSwitch"), 0.0f);
    EXPECT_THAT(world.trace.logLines(),
                ElementsAre("Stored SettingsSoundFx (default 1): 0", "Global audio volume: 1"));
}

// Calls Set directly, since a whole-number slider would not pass on fractions. The volume takes
// the value unrounded and without an upper limit, so 1.5 stays 1.5. The stored number rounds
// halves to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
TEST_F(Settings, SetAppliesAsGivenAndStoresTheNearestWholeNumberWithNanAsZero) {
    world.frame();
    struct Case {
        float in;
        float volume;
        int32_t stored;
    };
    const Case sound[] = {
        {0.5f, 0.5f, 0}, {1.5f, 1.5f, 2}, {2.5f, 2.5f, 2}, {1, 1, 1}, {0, 0, 0}, {NAN, 0, 0},
    };
    for (const Case& c : sound) {
        // Reset before each case, because several cases in a row store 0 and a call that stored
        // nothing would otherwise pass on its predecessor's value.
        world.engine.prefs().SetInt("SettingsSoundFx", -99);
        toggle("SoundSwitch").Set(c.in);
        EXPECT_EQ(world.engine.audioVolume(), c.volume) << c.in;
        EXPECT_EQ(stored("SettingsSoundFx"), c.stored) << c.in;
    }

    // The vibration switch sets only the flag: any value but zero counts as on.
    struct VibrationCase {
        float in;
        bool on;
        int32_t stored;
    };
    // For 0.5 the flag is on while the stored number is 0, so the two can disagree until the next
    // load. NaN counts as off, although in C++ it compares unequal to zero, so a bare test against
    // zero would not be enough.
    const VibrationCase vibration[] = {
        {0.5f, true, 0}, {0, false, 0}, {1.5f, true, 2}, {NAN, false, 0}, {1, true, 1}};
    // A volume that no case uses, so the check after the loop would notice a vibration switch that
    // touched the sound.
    world.engine.setAudioVolume(0.25f);
    for (const VibrationCase& c : vibration) {
        toggle("VibrationSwitch").Set(c.in);
        EXPECT_EQ(Plinthar::VQSettings::VibrationsEnabled, c.on) << c.in;
        EXPECT_EQ(stored("SettingsVibrations"), c.stored) << c.in;
    }
    EXPECT_EQ(world.engine.audioVolume(), 0.25f);
}

// The volume belongs to the engine and outlives the scene, which is why the second load still logs
// 0.5 before it mutes. The preference was rounded to 0, so the half volume itself is lost.
TEST_F(Settings, HalfVolumeStoresOffSoTheNextLoadStartsMuted) {
    world.frame();
    toggle("SoundSwitch").Set(0.5f);
    world.trace.clear();
    world.reload();
    EXPECT_EQ(world.engine.audioVolume(), 0.0f);
    EXPECT_THAT(world.trace.logLines(),
                ElementsAre("Stored SettingsSoundFx (default 1): 0", "Global audio volume: 0.5"));
}

// Sound is stored as off because that path logs two lines. If the spare copy read the settings
// too, the log would hold more than this one pair.
TEST(SettingsCopies, SecondSettingsComponentReadsNothing) {
    ComponentWorld twice([](eng::Engine& e) {
        e.CreateObject("Settings").addComponent<Plinthar::VQSettings>();
        e.CreateObject("Settings (copy)").addComponent<Plinthar::VQSettings>();
    });
    twice.engine.prefs().SetInt("SettingsSoundFx", 0);
    twice.frame();
    EXPECT_THAT(twice.trace.logLines(),
                ElementsAre("Stored SettingsSoundFx (default 1): 0", "Global audio volume: 1"));
}

TEST(SettingsSwitch, UnknownSettingLogsAndLeavesSliderAndStoreAlone) {
    ComponentWorld world([](eng::Engine& e) { SettingsScene::build(e, 7); });
    // With a stored 1, a sound switch that was recognised would move its slider to 1, so the 0
    // checked below shows that the slider was left alone.
    world.engine.prefs().SetInt("SettingsSoundFx", 1);
    world.frame();
    Plinthar::VQSwitchToggle* sound = nullptr;
    for (auto* t : world.engine.FindObjectsOfType<Plinthar::VQSwitchToggle>()) {
        if (t->gameObject().name() == "SoundSwitch") {
            sound = t;
        }
    }
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->slider->value(), 0.0f);
    sound->Set(0);
    EXPECT_EQ(world.engine.prefs().GetInt("SettingsSoundFx", -1), 1);
    EXPECT_EQ(world.engine.audioVolume(), 1.0f);
    // One line comes from the switch setting itself up and one from the call to Set, so neither
    // path fails silently.
    EXPECT_EQ(world.trace.count("log", "text", "Switch setting out of range: 7"), 2);
}

// ---------------------------------------------------------------- sound player

class AudioPlayer : public ::testing::Test {
protected:
    ComponentWorld world{[](eng::Engine& e) {
        eng::GameObject& obj = e.CreateObject("Audio");
        obj.addComponent<eng::AudioSource>();
        obj.addComponent<Plinthar::VQAudioPlayer>();
    }};
    eng::ClipRef a = eng::makeClip("A"), b = eng::makeClip("B"), c = eng::makeClip("C"),
                 d = eng::makeClip("D");
    // Valid only after SetUp, whose frame lets the player wake and fill its slot.
    Plinthar::VQAudioPlayer& player() { return *Plinthar::VQAudioPlayer::Instance; }
    void SetUp() override { world.frame(); }
    // The game time at which each clip played, in order.
    std::vector<std::pair<std::string, double>> plays() const {
        // Pairs each clip name with the time stamp of its trace event, so the queue tests can
        // check order and spacing together.
        std::vector<std::pair<std::string, double>> out;
        for (const eng::TraceEvent* e : world.trace.ofKind("sound")) {
            out.emplace_back(e->field("clip"), e->t);
        }
        return out;
    }
};

// The volume is taken at the moment of playing: changing it between two calls affects only the
// second. Trace fields are text, hence the comparison with "1" and "0.5".
TEST_F(AudioPlayer, OneShotsPlayOnTheSourceAtTheGlobalVolume) {
    player().PlaySound(a);
    world.engine.setAudioVolume(0.5f);
    player().PlaySound(b);
    player().PlaySound(eng::ClipRef{}); // an empty clip plays nothing
    auto events = world.trace.ofKind("sound");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->field("clip"), "A");
    EXPECT_EQ(events[0]->field("volume"), "1");
    EXPECT_EQ(events[1]->field("clip"), "B");
    EXPECT_EQ(events[1]->field("volume"), "0.5");
}

TEST_F(AudioPlayer, ArrayPicksOneClipAtRandomAndAnEmptyArrayPlaysNothing) {
    // With one clip the random index can only be 0. Ten tries would expose a draw that sometimes
    // runs one past the end.
    for (int i = 0; i < 10; ++i) {
        player().PlaySound(std::vector<eng::ClipRef>{b});
    }
    EXPECT_EQ(world.sounds(), std::vector<std::string>(10, "B"));

    world.trace.clear();
    // Sixty draws from three clips miss one of them with a chance far below one in a billion, so
    // all three can be expected.
    for (int i = 0; i < 60; ++i) {
        player().PlaySound(std::vector<eng::ClipRef>{a, b, c});
    }
    std::map<std::string, int> counts;
    for (const std::string& clip : world.sounds()) {
        ++counts[clip];
    }
    EXPECT_EQ(counts.size(), 3u);

    world.trace.clear();
    player().PlaySound(std::vector<eng::ClipRef>{});
    player().PlayFromQueue();
    EXPECT_TRUE(world.sounds().empty());
}

TEST_F(AudioPlayer, QueuedBurstPlaysNewestFirstOnePerDelay) {
    player().AddToQueue(a);
    player().AddToQueue(b);
    player().AddToQueue(c);
    const double queuedAt = world.engine.time().time;
    world.frames(30);
    auto played = plays();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].first, "C");
    EXPECT_EQ(played[1].first, "B");
    EXPECT_EQ(played[2].first, "A");
    EXPECT_NEAR(played[0].second - queuedAt, ComponentWorld::kFrame, 1e-9); // the very next frame
    EXPECT_GE(played[1].second - played[0].second, 0.05);
    EXPECT_GE(played[2].second - played[1].second, 0.05);
    // The counter moves in whole frames, so a clip may come slightly late. Three frames of slack
    // allow for that and still catch a doubled delay.
    EXPECT_LT(played[2].second - played[1].second, 0.05 + 3 * ComponentWorld::kFrame);
    EXPECT_TRUE(player().soundQueue.empty());
}

// Playing A sets the counter back to the full delay, and it runs down only while something is
// queued. B therefore waits the whole delay even after 120 idle frames, unlike the first clip of a
// fresh player, which plays on the next frame.
TEST_F(AudioPlayer, ClipQueuedLongAfterABurstStillWaitsOutTheDelay) {
    player().AddToQueue(a);
    world.frame();
    ASSERT_EQ(world.sounds().size(), 1u);
    // With the queue empty the counter is not touched, however long the pause.
    world.frames(120);
    EXPECT_EQ(player().queueCounter, player().queueDelay);

    player().AddToQueue(b);
    const double queuedAt = world.engine.time().time;
    world.frame();
    EXPECT_EQ(world.sounds().size(), 1u);
    world.frames(10);
    auto played = plays();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].first, "B");
    EXPECT_GE(played[1].second - queuedAt, 0.05);
}

// ---------------------------------------------------------------- sound bank of the framework

class AudioBank : public ::testing::Test {
protected:
    // The movement and water-fill clips are left unset so that a later test can ask for them and
    // expect silence.
    ComponentWorld world{[](eng::Engine& e) {
        eng::GameObject& obj = e.CreateObject("AudioManager");
        obj.addComponent<eng::AudioSource>();
        auto& bank = obj.addComponent<VQAudioManager>();
        bank.clearRowAudioClips = {eng::makeClip("row1"), eng::makeClip("row2"), eng::makeClip("row3")};
        bank.winClip = eng::makeClip("win");
        bank.loseClip = eng::makeClip("lose");
    }};
    VQAudioManager& bank() { return *VQAudioManager::Instance; }
    void SetUp() override { world.frame(); }
};

// A streak counts from 1, so streak n takes clip n - 1, and anything past the list takes the last:
// 4 and INT_MAX both give row3.
TEST_F(AudioBank, StreakPicksItsClipAndHoldsTheLastOneBeyondTheList) {
    const std::pair<int32_t, const char*> cases[] = {
        {1, "row1"}, {2, "row2"}, {3, "row3"}, {4, "row3"}, {10, "row3"}, {INT_MAX, "row3"},
    };
    for (const auto& [streak, clip] : cases) {
        world.trace.clear();
        bank().PlayClearRowSound(streak);
        EXPECT_THAT(world.sounds(), ElementsAre(clip)) << streak;
    }
}

// Zero and negative streaks have no clip, and neither has any streak once the list is empty.
// INT_MIN is included because subtracting 1 from it would overflow.
TEST_F(AudioBank, NothingToPickFromPlaysNothing) {
    bank().PlayClearRowSound(0);
    bank().PlayClearRowSound(INT_MIN);
    bank().PlayMoveSound(); // no movement clips set
    bank().clearRowAudioClips.clear();
    bank().PlayClearRowSound(1);
    bank().PlayWaterFillSound(); // no clip set
    EXPECT_TRUE(world.sounds().empty());
}

TEST_F(AudioBank, WinAndLoseSoundsAnswerScheduledCallsByName) {
    // The method is found by its name as text at run time, so the compiler would not notice if a
    // rename left the scheduling callers behind.
    bank().Invoke("PlayWinSound", 0.1f);
    bank().Invoke("PlayLoseSound", 0.2f);
    // Five frames end before the first delay of 0.1 seconds, and ten more pass the second of 0.2,
    // so the sounds are shown to wait and then to come in order.
    world.frames(5);
    EXPECT_TRUE(world.sounds().empty());
    world.frames(10);
    EXPECT_THAT(world.sounds(), ElementsAre("win", "lose"));
}

// ---------------------------------------------------------------- analytics facade

TEST(Analytics, EachFacadeOperationSendsItsEvent) {
    // Two shapes of event are expected: progression events carry a status and the bare level,
    // while design events have an empty status and append the level, where there is one, after a
    // colon.
    ComponentWorld world([](eng::Engine& e) { e.CreateObject("EventManager").addComponent<EventManager>(); });
    world.frame();
    EventManager& events = *EventManager::_instance;
    struct Case {
        std::function<void()> send;
        std::string type, status, name;
    };
    const Case cases[] = {
        {[&] { events.LogLevelStartEvent("4"); }, "progression", "Start", "4"},
        {[&] { events.LogLevelFinishEvent("3"); }, "progression", "Complete", "3"},
        {[&] { events.LogLevelFailEvent("3"); }, "progression", "Fail", "3"},
        {[&] { events.LogOnboardingFinishedEvent(); }, "design", "", "Onboarding_Finished"},
        {[&] { events.LogLevelSkipEvent("12"); }, "design", "", "Level_Skipped:12"},
        {[&] { events.LogLevelPerfectEvent("5"); }, "design", "", "PerfectLevel:5"},
        {[&] { events.LogLevelRestartEvent("6"); }, "design", "", "Level_Skipped:6"},
        {[&] { events.LogSoundOnEvent(); }, "design", "", "Sound_On"},
        {[&] { events.LogSoundOffEvent(); }, "design", "", "Sound_Off"},
        {[&] { events.LogVibrationOnEvent(); }, "design", "", "Vibration_On"},
        {[&] { events.LogVibrationOffEvent(); }, "design", "", "Vibration_Off"},
    };
    for (const Case& c : cases) {
        // Waking already records an init event of the same kind, so the trace is emptied before
        // each case to make the count of one meaningful.
        world.trace.clear();
        c.send();
        auto sent = world.trace.ofKind("analytics");
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0]->field("type"), c.type) << c.name;
        EXPECT_EQ(sent[0]->field("status"), c.status) << c.name;
        EXPECT_EQ(sent[0]->field("name"), c.name);
    }
}

// Here the first copy lives through scene loads, unlike the classes of SingletonSlot, whose slot
// is refilled by a new copy. Each load still creates another manager, which sends its init event
// before it goes: one first load and two reloads make three.
TEST(Analytics, FacadeSurvivesReloadsAndEachNewCopyInitialisesThenGoes) {
    ComponentWorld world([](eng::Engine& e) { e.CreateObject("EventManager").addComponent<EventManager>(); });
    world.frame();
    EventManager* first = EventManager::_instance.get();
    ASSERT_NE(first, nullptr);
    world.reload();
    world.reload();
    EXPECT_EQ(world.trace.count("analytics", "type", "init"), 3);
    std::vector<EventManager*> live = world.engine.FindObjectsOfType<EventManager>();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], first);
    EXPECT_TRUE(EventManager::_instance.refersTo(first));
}

// ---------------------------------------------------------------- attribution

// Sets (or, with null, unsets) the token variable for one test and restores it afterwards.
class TokenVariable {
public:
    // The old value is copied into a string before the variable is set, because the pointer from
    // getenv may no longer be valid after the environment changes.
    explicit TokenVariable(const char* value) {
        if (const char* old = std::getenv(kName)) {
            saved_ = old;
        }
        set(value);
    }
    ~TokenVariable() { set(saved_ ? saved_->c_str() : nullptr); }
    // A copy would restore the variable a second time, possibly in the middle of another test.
    TokenVariable(const TokenVariable&) = delete;
    TokenVariable& operator=(const TokenVariable&) = delete;

private:
    static constexpr const char* kName = "PLINTHAR_ATTRIBUTION_TOKEN";
    static void set(const char* value) {
        if (value != nullptr) {
            setenv(kName, value, 1);
        } else {
            unsetenv(kName);
        }
    }
    // Empty means the variable was not set at all, which differs from being set to an empty text;
    // the destructor unsets it in the first case and writes it back in the second.
    std::optional<std::string> saved_;
};

TEST(AttributionToken, OnlyTwelveLowercaseLettersAndDigitsPass) {
    // Most rejected entries break one rule each. The one with a trailing space is twelve
    // characters long, and the one with the two-byte letter is exactly twelve bytes (6 + 2 + 4),
    // so only the character check can refuse them. That literal is split because the hex escape
    // would otherwise swallow the digits after it.
    const std::pair<const char*, bool> cases[] = {
        {"abcdef123456", true},
        {"000000000000", true},
        {"zzzzzzzzzzzz", true},
        {"abcdef12345", false},
        {"abcdef1234567", false},
        {"Abcdef123456", false},
        {"abcdef-12345", false},
        {"abcdef12345 ", false},
        {"", false},
        {"abcdef\xc3\xa9"
         "1234",
         false},
    };
    for (const auto& [token, valid] : cases) {
        EXPECT_EQ(isValidAttributionToken(token), valid) << token;
    }
}

// A null first argument stands for an unset variable and lets the built-in value through. Any
// other text wins, and if it is invalid the result is no token rather than a fall-back. The
// built-in value has to pass the same check.
TEST(AttributionToken, EnvironmentOverridesTheBuiltValueEvenWhenInvalidOrEmpty) {
    EXPECT_EQ(attributionToken(nullptr, "built0000000"), "built0000000");
    EXPECT_EQ(attributionToken("fromenv00000", "built0000000"), "fromenv00000");
    EXPECT_EQ(attributionToken("BAD", "built0000000"), std::nullopt);
    EXPECT_EQ(attributionToken("", "built0000000"), std::nullopt);
    EXPECT_EQ(attributionToken(nullptr, ""), std::nullopt);
    EXPECT_EQ(attributionToken(nullptr, "tooshort"), std::nullopt);

    {
        // The form without arguments reads the real environment, so the variable is set for this
        // block only and restored at its end.
        TokenVariable var("fromenv00000");
        EXPECT_EQ(attributionToken(), "fromenv00000");
    }
    {
        TokenVariable var("FromEnv00000");
        EXPECT_EQ(attributionToken(), std::nullopt);
    }
}

// Joins all events as JSON text, so one search covers each field of each kind of event and not
// just the attribution ones.
std::string wholeTrace(const eng::Trace& trace) {
    std::string all;
    for (const eng::TraceEvent& e : trace.events()) {
        all += eng::Trace::toJsonLine(e) + "\n";
    }
    return all;
}

TEST(Attribution, ValidTokenConfiguresAndStartsTheTrackerWithoutRecordingIt) {
    // Declared before the world so that the token is in place when the manager wakes, and stays so
    // through the reload below.
    TokenVariable var("s3cr3tt0k3n9");
    ComponentWorld world(
        [](eng::Engine& e) { e.CreateObject("Attribution").addComponent<AttributionManager>(); });
    world.frame();
    auto steps = world.trace.ofKind("attribution");
    // The order is part of the check: the tracker is configured first and started last, with the
    // log level and background sending set in between.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0]->field("step"), "configure");
    EXPECT_EQ(steps[0]->field("environment"), "production");
    EXPECT_EQ(steps[0]->field("allowSuppressLog"), "true");
    EXPECT_EQ(steps[1]->field("step"), "logLevel");
    EXPECT_EQ(steps[1]->field("level"), "info");
    EXPECT_EQ(steps[2]->field("step"), "sendInBackground");
    EXPECT_EQ(steps[2]->field("on"), "true");
    EXPECT_EQ(steps[3]->field("step"), "start");

    auto trackers = world.engine.FindObjectsOfType<AttributionTrackerObject>();
    ASSERT_EQ(trackers.size(), 1u);
    EXPECT_EQ(trackers[0]->gameObject().name(), "AttributionTracker");
    EXPECT_TRUE(world.trace.logLines().empty());
    EXPECT_EQ(wholeTrace(world.trace).find("s3cr3tt0k3n9"), std::string::npos);

    // Once per load of the scene that holds it.
    world.reload();
    // The reload starts the tracker again, yet only one tracker object may remain afterwards.
    EXPECT_EQ(world.trace.count("attribution", "step", "start"), 2);
    EXPECT_EQ(world.engine.FindObjectsOfType<AttributionTrackerObject>().size(), 1u);
}

TEST(Attribution, InvalidOrMissingTokenStartsNothingAndLogsOneLineWithoutIt) {
    // One token of the right length but in upper case, one that is too short and one that is
    // empty. Each needs a new world, because the manager acts when its scene loads.
    for (const char* token : {"S3CR3TT0K3N9", "s3cr3t", ""}) {
        TokenVariable var(token);
        ComponentWorld world(
            [](eng::Engine& e) { e.CreateObject("Attribution").addComponent<AttributionManager>(); });
        world.frame();
        EXPECT_TRUE(world.trace.ofKind("attribution").empty()) << token;
        EXPECT_TRUE(world.engine.FindObjectsOfType<AttributionTrackerObject>().empty()) << token;
        ASSERT_EQ(world.trace.logLines().size(), 1u) << token;
        EXPECT_THAT(world.trace.logLines()[0], ::testing::StartsWith("Attribution tracker not started"));
        // Searching for an empty text succeeds at position 0, so the check would fail for the
        // empty token without this condition.
        if (*token != '\0') {
            EXPECT_EQ(wholeTrace(world.trace).find(token), std::string::npos) << token;
        }
    }
}

} // namespace

// The level path's hint says "Make an 8": the article follows how the number is read aloud.
TEST(LevelPathHint, TheArticleFollowsHowTheNumberIsRead) {
    struct Case {
        int64_t number;
        const char* article;
    };
    // The leading group of up to three digits decides, since the rest is read after it. 18000 is
    // "eighteen thousand" and takes "an", but 1800 is read "one thousand eight hundred" and takes
    // "a". Likewise 800 starts with "eight" while 128 starts with "one", so looking at the first
    // digits alone is not enough for 11 and 18.
    for (const Case& c : {Case{2, "a"}, Case{8, "an"}, Case{11, "an"}, Case{18, "an"}, Case{16, "a"},
                          Case{80, "an"}, Case{88, "an"}, Case{128, "a"}, Case{800, "an"}, Case{1024, "a"},
                          Case{1800, "a"}, Case{2048, "a"}, Case{8000, "an"}, Case{11000, "an"},
                          Case{18000, "an"}, Case{81000, "an"}, Case{100, "a"}, Case{8000000, "an"}}) {
        // Compares the text of the two C strings; a plain equality check would compare their
        // addresses.
        EXPECT_STREQ(articleFor(c.number), c.article) << c.number;
    }
}
