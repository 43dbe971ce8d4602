// The language in force, the catalogue's translations and plural forms, and coin figures grouped the
// language's way, read from the catalogues the build compiled.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/lang.h"
#include "platform/ui.h"

namespace {

// The language in force is shared by the whole process, so a test that changes it derives from
// this fixture. Tests in the plain Languages suite never call useLanguage: they pass a language or
// code explicitly, or read only the table and the environment.
class LanguageTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a test that stops half way does not leave its language to
    // the next one. The returned problem text is dropped on purpose.
    void TearDown() override { (void)eng::useLanguage(eng::kEnglish); }
};

TEST(Languages, ACodeFromTheSystemOrTheCommandLineNamesTheLanguageTheGameHas) {
    // The encoding after the dot is ignored and an unknown territory falls back to the language,
    // so de_AT gives de and pt_PT gives pt_BR. A modifier is not dropped that way: en@long is an
    // entry of its own. The language part must match whole, so deu does not pass for de.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"de", "de"},          {"de_DE.UTF-8", "de"}, {"de_AT", "de"},        {"fr_CA.utf8", "fr"},
        {"pt_BR", "pt_BR"},    {"pt-BR", "pt_BR"},    {"pt_PT", "pt_BR"},     {"pt", "pt_BR"},
        {"uk_UA.UTF-8", "uk"}, {"tr_TR", "tr"},       {"en@long", "en@long"}, {"en_GB", "en"},
        {"C", "en"},           {"C.UTF-8", "en"},     {"POSIX", "en"},        {"sr@latin", nullptr},
        {"xx", nullptr},       {"", nullptr},         {"deu", nullptr},       {"_DE", nullptr},
    };
    for (const auto& [code, expected] : cases) {
        const eng::Language* l = eng::findLanguage(code);
        // A null expectation needs its own branch, because the other one reads l->code.
        if (expected == nullptr) {
            EXPECT_EQ(l, nullptr) << code;
        } else {
            ASSERT_NE(l, nullptr) << code;
            EXPECT_STREQ(l->code, expected) << code;
        }
    }
}

TEST(Languages, TheStoredTableKeepsItsOrder) {
    // a stored SettingsLanguage names its language by index: appending is the only change allowed
    const std::vector<std::string> codes{"",      "en", "de", "fr", "es", "it",
                                         "pt_BR", "pl", "ru", "uk", "tr", "en@long"};
    // At least as many, not exactly as many, so appending a language keeps the test passing. It is
    // an ASSERT because the loop below indexes the table up to codes.size().
    ASSERT_GE(eng::languages().size(), codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(eng::languages()[i].code, codes[i]) << i;
    }
    EXPECT_FALSE(eng::languages()[11].offered) << "the pseudo-language is for testing, not for players";
}

TEST(Languages, TheSystemsLanguageComesFromTheFirstVariableSet) {
    // An empty optional means the variable is unset, which differs from one set to an empty text;
    // the rows cover both. The fields stand in order of precedence.
    struct Case {
        std::optional<const char*> language, all, messages, lang;
        const char* expected;
    };
    // A locale variable's value comes back as written, encoding included, while LANGUAGE is a
    // colon-separated list searched for a language the game has: in xx:pl:de, xx is skipped and pl
    // is taken.
    const std::vector<Case> cases{
        {{}, {}, {}, {}, "en"},
        {{}, {}, {}, "fr_FR.UTF-8", "fr_FR.UTF-8"},
        {{}, {}, "de_DE", "fr_FR", "de_DE"},
        {{}, "it_IT", "de_DE", "fr_FR", "it_IT"},
        {"xx:pl:de", "it_IT", {}, {}, "pl"}, // the first entry of the list the game has
        {"xx", "it_IT", {}, {}, "it_IT"},    // none of the list: the locale's
        {"", {}, {}, "tr_TR", "tr_TR"},      // set but empty counts as unset
        {{}, "", "", "", "en"},
    };
    for (const Case& c : cases) {
        // Each row sets or unsets all four variables, so neither the machine's own environment nor
        // the row before can decide the result.
        auto set = [](const char* name, std::optional<const char*> v) {
            if (v) {
                setenv(name, *v, 1);
            } else {
                unsetenv(name);
            }
        };
        set("LANGUAGE", c.language);
        set("LC_ALL", c.all);
        set("LC_MESSAGES", c.messages);
        set("LANG", c.lang);
        EXPECT_EQ(eng::systemLanguage(), c.expected)
            << c.language.value_or("-") << " " << c.all.value_or("-");
    }
    // The environment outlives the test, so the last row's values are removed.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        unsetenv(name);
    }
}

TEST(Languages, CoinFiguresAreGroupedTheLanguagesWay) {
    // Both spaces look like ordinary ones in an editor, hence the escapes. French groups with the
    // narrow one, Russian and Polish with the wider.
    const std::string nbsp = "\u00A0", narrow = "\u202F";
    // INT64_MIN is the edge case for the sign: its magnitude does not fit in an int64_t, so
    // negating it first would overflow.
    const std::vector<std::tuple<const char*, int64_t, std::string>> cases{
        {"en", 0, "0"},
        {"en", 999, "999"},
        {"en", 1000, "1,000"},
        {"en", 9999999, "9,999,999"},
        {"en", -1234567, "-1,234,567"},
        {"de", 1234567, "1.234.567"},
        {"tr", 1000, "1.000"},
        {"fr", 1234567, "1" + narrow + "234" + narrow + "567"},
        {"ru", 12345, "12" + nbsp + "345"},
        // Spanish and Polish leave a four-digit figure whole
        {"es", 1234, "1234"},
        {"es", 12345, "12.345"},
        {"pl", 9999, "9999"},
        {"pl", 10000, "10" + nbsp + "000"},
        {"pl", 1234567, "1" + nbsp + "234" + nbsp + "567"},
        {"en", INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [code, v, expected] : cases) {
        EXPECT_EQ(eng::groupDigits(v, *eng::findLanguage(code)), expected) << code << " " << v;
    }
}

TEST(Languages, APatternTakesItsPartsWhereverTheTranslationPutsThem) {
    EXPECT_EQ(eng::fillIn("LEVEL {0}", {"12"}), "LEVEL 12");
    // Placeholders count from 0 and go by number, not position: {1} takes 2, {2} takes 7 and {0}
    // takes 5.
    EXPECT_EQ(eng::fillIn("{1} dk {2} sn sonra {0} tane daha", {"5", "2", "7"}),
              "2 dk 7 sn sonra 5 tane daha");
    EXPECT_EQ(eng::fillIn("{0}{0}", {"ab"}), "abab");
    // what is no placeholder of a part stays as written
    EXPECT_EQ(eng::fillIn("{1} {x} {} {0", {"a"}), "{1} {x} {} {0");
    EXPECT_EQ(eng::fillIn("no parts", {}), "no parts");
    EXPECT_EQ(eng::fillIn("a part {0} ends", {"{0}"}), "a part {0} ends") << "a part is not filled in again";
}

TEST_F(LanguageTest, EachLanguagePicksThePluralFormItsCatalogueSays) {
    // The English pair is the key to the catalogue's entry, so both texts must match it exactly.
    const char* one = "{0} coin earned";
    const char* many = "{0} coins earned";
    const std::vector<std::tuple<const char*, int64_t, const char*>> cases{
        {"en", 1, "1 coin earned"},         {"en", 0, "0 coins earned"},
        {"de", 1, "1 Münze verdient"},      {"de", 0, "0 Münzen verdient"},
        {"fr", 0, "0 pièce gagnée"}, // French counts 0 and 1 alike
        {"fr", 2, "2 pièces gagnées"},      {"pt_BR", 1, "1 moeda ganha"},
        {"ru", 1, "Заработана 1 монета"},   {"ru", 21, "Заработана 21 монета"},
        {"ru", 11, "Заработано 11 монет"},  {"ru", 3, "Заработано 3 монеты"},
        {"ru", 25, "Заработано 25 монет"},  {"uk", 22, "Зароблено 22 монети"},
        {"uk", 111, "Зароблено 111 монет"}, {"pl", 1, "1 zdobyta moneta"},
        {"pl", 4, "4 zdobyte monety"},      {"pl", 5, "5 zdobytych monet"},
        {"pl", 12, "12 zdobytych monet"},   {"pl", 22, "22 zdobyte monety"},
        {"pl", 21, "21 zdobytych monet"}, // unlike Russian, only one itself takes the first form
    };
    for (const auto& [code, n, expected] : cases) {
        // An empty result means the switch succeeded; after a failure English would be in force
        // and the comparison below would mislead.
        ASSERT_EQ(eng::useLanguage(code), "") << code;
        std::string out;
        // The count is given twice: trn picks the plural form by it, and number puts it into {0}.
        eng::trn(one, many, n).number(n).write(out, false);
        EXPECT_EQ(out, expected) << code << " " << n;
    }
}

TEST_F(LanguageTest, ALabelShowsItsTextInTheLanguageInForceAndKeepsItsEnglish) {
    eng::Text label;
    label.text = "CLOSE";
    EXPECT_EQ(label.shown(), "CLOSE");
    ASSERT_EQ(eng::useLanguage("de"), "");
    EXPECT_EQ(label.shown(), "SCHLIESSEN") << "a change of language is shown at once";
    // number leaves 12000 ungrouped, whereas coinFigure below groups its digits, and does so anew
    // for the language in force each time the label is shown.
    label.show(eng::tr("LEVEL {0}").number(12000));
    EXPECT_EQ(label.text, "LEVEL 12000") << "the level stays ungrouped, in English too";
    EXPECT_EQ(label.shown(), "STUFE 12000");
    EXPECT_EQ(label.messageId(), "LEVEL {0}");
    label.show(eng::coinFigure(1234567));
    EXPECT_EQ(label.text, "1,234,567");
    EXPECT_EQ(label.shown(), "1.234.567");
    ASSERT_EQ(eng::useLanguage("fr"), "");
    EXPECT_EQ(label.shown(), "1\u202F234\u202F567");
    // a term is a message itself: translated with the text around it, and again at a change
    label.show(eng::tr("{0} stays with {1}; try another").words("Up").term("STEER UP"));
    EXPECT_EQ(label.text, "Up stays with STEER UP; try another");
    EXPECT_EQ(label.shown(), "Up appartient à VERS LE HAUT ; essayez-en une autre");
    ASSERT_EQ(eng::useLanguage("de"), "");
    EXPECT_EQ(label.shown(), "Up gehört zu „NACH OBEN“; nimm eine andere");
    ASSERT_EQ(eng::useLanguage("fr"), "");
    label.text = "TARGET"; // set directly, the text is its own id again
    EXPECT_EQ(label.shown(), "OBJECTIF");
    EXPECT_EQ(label.messageId(), "TARGET");
    label.text = "no such message";
    EXPECT_EQ(label.shown(), "no such message");
    label.text = "";
    EXPECT_EQ(label.shown(), "") << "an empty text is not the catalogue's header";
}

TEST_F(LanguageTest, ALanguageTheGameCannotShowLeavesEnglishInForceAndSaysWhy) {
    // Starting from German makes the fall back to English a real change, which the serial must
    // reflect even though the call reports a problem.
    ASSERT_EQ(eng::useLanguage("de"), "");
    const uint32_t before = eng::languageSerial();
    const std::string problem = eng::useLanguage("klingon");
    EXPECT_NE(problem.find("\"klingon\""), std::string::npos) << problem;
    EXPECT_STREQ(eng::languageInForce().code, "en");
    EXPECT_NE(eng::languageSerial(), before);
    EXPECT_STREQ(eng::translate("CLOSE"), "CLOSE");

    const std::filesystem::path kept = eng::catalogueFolder();
    eng::setCatalogueFolder("/nonexistent/locale");
    const std::string missing = eng::useLanguage("tr");
    // The folder is shared state that TearDown does not restore, so it is put back right after the
    // one call that needs it changed.
    eng::setCatalogueFolder(kept);
    EXPECT_NE(missing.find("/nonexistent/locale/tr/LC_MESSAGES/plinthar-rails.mo"), std::string::npos)
        << missing;
    EXPECT_STREQ(eng::languageInForce().code, "en");
}

} // namespace
