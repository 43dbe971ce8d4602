#pragma once
// The player's language: which one is in force, what a message of the game reads as in it, and how it
// writes a coin figure. The game's texts are English message ids; the catalogues (gettext, built from
// po/ into share/locale/<code>/LC_MESSAGES/plinthar-rails.mo) say what each reads as in another
// language. Log lines, analytics, the trace and the state's keys stay English whatever is in force.

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace eng {

// Marks a text as a message of the catalogue where the code writes it down (the template is
// extracted from these marks); a label holding it shows its translation.
constexpr const char* N_(const char* id) {
    return id;
}

struct Language {
    const char* code; // the catalogue's folder name: "de", "pt_BR"; "" for the choice "from the system"
    const char* name; // in the language itself, as the settings show it
    const char* groupSeparator; // between groups of three digits of a coin figure
    int minimumGroupingDigits;  // digits before the first separator for a figure to be grouped at all
    bool offered;               // in the settings' choice (the long pseudo-language is for testing only)
};

// Every language the game knows, in the order of the stored choice (SettingsLanguage is an index into
// it; 0: the language of the system). Append only: a stored index must keep naming its language.
std::span<const Language> languages();
inline constexpr const char* kEnglish = "en";

// The language a code names ("de", "de_DE.UTF-8", "pt-BR", "C"), or nothing when the game has none
// for it.
const Language* findLanguage(std::string_view code);

// What the system asks for: the first of LANGUAGE (a list, the first entry the game has), LC_ALL,
// LC_MESSAGES and LANG that is set; English when none is. Only the window asks: headless runs and the
// tools show English unless told otherwise, so they give the same result on every machine.
std::string systemLanguage();

// Puts a language in force. An unknown code, or one whose catalogue is not installed, puts English in
// force and answers what went wrong, in one line; an empty answer means it is in force.
std::string useLanguage(std::string_view code);
const Language& languageInForce();
// Counts the changes of the language in force, so a label knows when to look its text up again.
uint32_t languageSerial();

// Where the catalogues are looked for: share/locale beside the program in a build tree, else
// ../share/locale from it (the installed layout). Set before the first useLanguage to look elsewhere.
void setCatalogueFolder(const std::filesystem::path& folder);
std::filesystem::path catalogueFolder();

// A message id in the language in force (the id itself where the catalogue has no translation).
const char* translate(const char* id);
// The form of a counted message that goes with `n`, in the language in force.
const char* translate(const char* singular, const char* plural, int64_t n);

// A pattern with its parts put in for {0}, {1}, ...; a placeholder with no part stays as written.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> parts);
void fillIn(std::string& out, std::string_view pattern, std::span<const std::string> parts);

// A text of the game with parts to put in: its id (English, {0} {1} {2} for the parts) and, for a
// counted text, its plural and the count that picks the form. Parts are words, plain numbers (a level:
// never grouped), coin figures (grouped the language's way) or terms (a message of the catalogue
// itself, such as an action's name, shown in the language in force).
struct Message {
    enum class Kind : uint8_t { Words, Number, Coins, Term };
    struct Part {
        Kind kind = Kind::Words;
        int64_t number = 0;
        std::string words;
        bool operator==(const Part&) const = default;
    };
    static constexpr size_t kMostParts = 3;

    const char* id = "";
    const char* plural = nullptr; // a counted text's plural id
    int64_t count = 0;
    bool lookedUp = true;    // false: the pattern is shown as it is (a bare coin figure)
    const char* before = ""; // shown as it is before the text (a mark)
    std::array<Part, kMostParts> parts{};
    size_t partCount = 0;

    Message& number(int64_t n) { return add({Kind::Number, n, {}}); }
    Message& coins(int64_t n) { return add({Kind::Coins, n, {}}); }
    Message& words(std::string_view w) { return add({Kind::Words, 0, std::string(w)}); }
    Message& term(const char* termId) { return add({Kind::Term, 0, std::string(termId)}); }

    // The text in English, or in the language in force.
    void write(std::string& out, bool inEnglish) const;
    bool operator==(const Message& o) const;

private:
    Message& add(Part p);
};

// A message to look up; a counted one (the form for `n`); a coin figure on its own. The template's
// extraction reads tr, trn and N_.
Message tr(const char* id);
Message trn(const char* singular, const char* plural, int64_t n);
Message coinFigure(int64_t n);
Message asIs(std::string_view words); // shown as it is in every language

// A coin figure written the way `language` groups digits (English: 12,345; German: 12.345).
std::string groupDigits(int64_t v, const Language& language);
std::string groupDigits(int64_t v);

} // namespace eng
