/*
 * Chooses the language of the game's texts and writes messages in it, with gettext behind the
 * lookups. A language code is matched to an entry of one table, its catalogue is checked, and only
 * then does the entry come into force; when anything is missing, English does. A Message holds its
 * pattern and parts untranslated until it is written, so the same one can be written again after a
 * change of language, or in English. The language, its serial and the folder are plain globals
 * without a lock.
 */
#include "platform/lang.h"

#include <libintl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <system_error>
#include <vector>

// glibc's count of catalogue changes: raising it makes gettext forget the translations it looked up
// in the language before (the GNU gettext manual's way to change the language while running).
extern "C" int _nl_msg_cat_cntr; // NOLINT(bugprone-reserved-identifier)

namespace eng {

namespace {

// Both the text domain asked of gettext and the stem of the catalogue's file name, so the two must
// change together.
constexpr const char* kDomain = "plinthar-rails";
// Separators are strings, not single characters: in UTF-8 this one takes two bytes and the narrow
// one three.
constexpr const char* kNoBreakSpace = "\u00A0";
constexpr const char* kNarrowNoBreakSpace = "\u202F";

// The stored choice is an index into this table: a new language goes at its end, and nothing moves.
// clang-format off
constexpr std::array kLanguages{
    /* 0 */ Language{"",        N_("From the system"),  ",",                 1, true},
    /* 1 */ Language{"en",      "English",              ",",                 1, true},
    /* 2 */ Language{"de",      "Deutsch",              ".",                 1, true},
    /* 3 */ Language{"fr",      "Français",             kNarrowNoBreakSpace, 1, true},
    /* 4 */ Language{"es",      "Español",              ".",                 2, true},
    /* 5 */ Language{"it",      "Italiano",             ".",                 1, true},
    /* 6 */ Language{"pt_BR",   "Português (Brasil)",   ".",                 1, true},
    /* 7 */ Language{"pl",      "Polski",               kNoBreakSpace,       2, true},
    /* 8 */ Language{"ru",      "Русский",              kNoBreakSpace,       1, true},
    /* 9 */ Language{"uk",      "Українська",           kNoBreakSpace,       1, true},
    /* 10 */ Language{"tr",     "Türkçe",               ".",                 1, true},
    /* 11 */ Language{"en@long", "English (long)",      ",",                 1, false},
};
// clang-format on

const Language* inForce = &kLanguages[1];
uint32_t serial = 1;
std::filesystem::path folder;

// Empty when the link can't be read; catalogueFolder then ends at share/locale relative to the
// working directory.
std::filesystem::path programFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// gettext translates only outside the "C" locale; C.UTF-8 is on every Debian system, needs no
// generated locale, and touches nothing but the messages (numbers keep the fixed format).
bool messagesLocale() {
    // The locale is set at the first call only, and the answer, good or bad, is kept for the rest
    // of the run.
    static const bool ready = [] {
        return std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr ||
               std::setlocale(LC_MESSAGES, "C.utf8") != nullptr;
    }();
    return ready;
}

// Skips the entry with an empty code, so an empty string matches no language. The pointer leads
// into the table, which lets useLanguage compare languages by address.
const Language* exactly(std::string_view code) {
    for (const Language& l : kLanguages) {
        if (*l.code != '\0' && code == l.code) {
            return &l;
        }
    }
    return nullptr;
}

} // namespace

std::span<const Language> languages() {
    return kLanguages;
}

// Goes from the full code to ever shorter ones: "pt-BR" is found as "pt_BR", "de_AT.UTF-8" ends at
// "de", and "nl" gives nullptr.
const Language* findLanguage(std::string_view code) {
    if (code == "C" || code == "POSIX" || code.starts_with("C.")) {
        return exactly(kEnglish);
    }
    // The full code comes first because "en@long" is an entry of its own; cut at the "@" it would
    // be found as plain English.
    if (const Language* l = exactly(code)) {
        return l;
    }
    // "de_DE.UTF-8@euro": the encoding and the modifier say nothing of the language
    std::string plain(code.substr(0, code.find_first_of(".@")));
    std::replace(plain.begin(), plain.end(), '-', '_');
    if (const Language* l = exactly(plain)) {
        return l;
    }
    const std::string base = plain.substr(0, plain.find('_'));
    if (base == "pt") {
        return exactly("pt_BR"); // the one Portuguese the game has
    }
    return base.size() == plain.size() ? nullptr : exactly(base);
}

// The LANGUAGE list gives its first entry that the game has: "nl:de:fr" gives "de". The other
// variables are returned unchecked, the first that is set and not empty, so the caller may get a
// code findLanguage doesn't know.
std::string systemLanguage() {
    if (const char* list = std::getenv("LANGUAGE"); list != nullptr && *list != '\0') {
        std::string_view rest(list);
        while (!rest.empty()) {
            const std::string_view entry = rest.substr(0, rest.find(':'));
            if (findLanguage(entry) != nullptr) {
                return std::string(entry);
            }
            // The last entry has no colon after it, so its length plus one would run past the end;
            // min stops there.
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(name); v != nullptr && *v != '\0') {
            return v;
        }
    }
    return kEnglish;
}

// The folder reaches gettext only when useLanguage changes to a language other than English, so
// set it before that call.
void setCatalogueFolder(const std::filesystem::path& f) {
    folder = f;
}

// The folder that was set wins. Otherwise a program in /opt/game/bin tries
// /opt/game/bin/share/locale, then takes /opt/game/share/locale without checking that it exists.
std::filesystem::path catalogueFolder() {
    if (!folder.empty()) {
        return folder;
    }
    const std::filesystem::path here = programFolder();
    std::error_code ec;
    if (std::filesystem::is_directory(here / "share" / "locale", ec)) {
        return here / "share" / "locale";
    }
    return here.parent_path() / "share" / "locale";
}

// Returns an empty string when the wanted language is in force, or else a sentence saying why
// English is shown instead.
std::string useLanguage(std::string_view code) {
    const Language* wanted = findLanguage(code);
    std::string problem;
    const std::filesystem::path where = catalogueFolder();
    if (wanted == nullptr) {
        problem = "The game has no language \"" + std::string(code) + "\"; it shows English";
        wanted = exactly(kEnglish);
    } else if (wanted->code != std::string_view(kEnglish)) {
        std::error_code ec;
        // For "de" this is de/LC_MESSAGES/plinthar-rails.mo under the folder, the path gettext
        // itself will open. Checking it here matters because gettext reports no missing catalogue;
        // it just hands back the untranslated text.
        const std::filesystem::path mo =
            where / wanted->code / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
        if (!std::filesystem::is_regular_file(mo, ec)) {
            problem = "The catalogue of " + std::string(wanted->code) + " is missing (" + mo.string() +
                      "); the game shows English";
            wanted = exactly(kEnglish);
        } else if (!messagesLocale()) {
            problem = "The C.UTF-8 locale is missing, which translations need; the game shows English";
            wanted = exactly(kEnglish);
        }
    }
    // Nothing changes, so the serial stays, but a problem found above is still reported.
    if (wanted == inForce) {
        return problem;
    }
    // English needs none of this, as translate returns its texts directly. Any other language gets
    // into force only through here, so the domain is bound before the first lookup.
    if (wanted->code != std::string_view(kEnglish)) {
        bindtextdomain(kDomain, where.c_str());
        bind_textdomain_codeset(kDomain, "UTF-8");
        // LANGUAGE is gettext's own choice of catalogue, over the locale's: the game sets it, and no
        // locale of that language needs to be generated on the machine
        setenv("LANGUAGE", wanted->code, 1);
        ++_nl_msg_cat_cntr;
    }
    inForce = wanted;
    ++serial;
    return problem;
}

const Language& languageInForce() {
    return *inForce;
}

// Rises by one with each real change of language, so text built earlier is out of date when the
// serial kept with it differs.
uint32_t languageSerial() {
    return serial;
}

const char* translate(const char* id) {
    if (inForce->code == std::string_view(kEnglish) || id == nullptr || *id == '\0') {
        return id; // "" would read as the catalogue's header
    }
    return dgettext(kDomain, id);
}

const char* translate(const char* singular, const char* plural, int64_t n) {
    if (inForce->code == std::string_view(kEnglish)) {
        return n == 1 ? singular : plural;
    }
    // gettext counts in unsigned long: a negative count picks the form of its size
    const unsigned long count = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
    return dngettext(kDomain, singular, plural, count);
}

// "{0} of {1}" with "3" and "7" becomes "3 of 7". An index is a single digit, and one without a
// part stays in the text as written. Parts are not searched for placeholders themselves. `out` is
// emptied first, so neither the pattern nor a part may lie in it.
void fillIn(std::string& out, std::string_view pattern, std::span<const std::string> parts) {
    out.clear();
    size_t i = 0;
    while (i < pattern.size()) {
        const size_t open = pattern.find('{', i);
        if (open == std::string_view::npos) {
            break;
        }
        const size_t close = pattern.find('}', open);
        const bool placeholder =
            close == open + 2 && std::isdigit(static_cast<unsigned char>(pattern[open + 1]));
        // parts.size() stands for "no such part", so one test below covers both a stray brace and
        // an index too high.
        const auto index = placeholder ? static_cast<size_t>(pattern[open + 1] - '0') : parts.size();
        out.append(pattern.substr(i, open - i));
        if (index < parts.size()) {
            out.append(parts[index]);
            i = close + 1;
        } else {
            // Steps over the brace alone, so a placeholder right behind it is still found: "{{0}"
            // with "5" gives "{5".
            out.push_back('{');
            i = open + 1;
        }
    }
    out.append(pattern.substr(std::min(i, pattern.size())));
}

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> parts) {
    std::vector<std::string> owned(parts.begin(), parts.end());
    std::string out;
    fillIn(out, pattern, owned);
    return out;
}

std::string groupDigits(int64_t v, const Language& language) {
    // Negated as unsigned, since the lowest int64_t has no positive counterpart.
    const uint64_t size = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    const std::string digits = std::to_string(size);
    // With a minimum of 2, as in Spanish, 1234 stays "1234" and 12345 becomes "12.345"; with 1, as
    // in English, 1234 is already "1,234".
    const bool grouped = digits.size() >= 3 + static_cast<size_t>(language.minimumGroupingDigits);
    std::string out = v < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0) {
            out += language.groupSeparator;
        }
        out += digits[i];
    }
    return out;
}

std::string groupDigits(int64_t v) {
    return groupDigits(v, *inForce);
}

// ---------------------------------------------------------------- messages

Message& Message::add(Part p) {
    // A part beyond kMostParts is dropped, and its placeholder then shows as written.
    if (partCount < kMostParts) {
        parts[partCount++] = std::move(p);
    }
    return *this;
}

// Texts are compared by content when their addresses differ, and a null equals only a null. Parts
// past partCount don't count.
bool Message::operator==(const Message& o) const {
    auto same = [](const char* a, const char* b) {
        return a == b || (a != nullptr && b != nullptr && std::string_view(a) == b);
    };
    return same(id, o.id) && same(plural, o.plural) && same(before, o.before) && count == o.count &&
           lookedUp == o.lookedUp && partCount == o.partCount &&
           std::equal(parts.begin(), parts.begin() + static_cast<long>(partCount), o.parts.begin());
}

void Message::write(std::string& out, bool inEnglish) const {
    const char* pattern = id;
    // A plural form takes precedence over lookedUp.
    if (plural != nullptr) {
        pattern = inEnglish ? (count == 1 ? id : plural) : translate(id, plural, count);
    } else if (lookedUp && !inEnglish) {
        pattern = translate(id);
    }
    static const Language& english = *exactly(kEnglish);
    std::array<std::string, kMostParts> written;
    for (size_t i = 0; i < partCount; ++i) {
        const Part& p = parts[i];
        switch (p.kind) {
        case Kind::Words:
            written[i] = p.words;
            break;
        case Kind::Term:
            written[i] = inEnglish ? p.words : translate(p.words.c_str());
            break;
        case Kind::Number:
            // Plain digits, unlike Coins below: 12345 here is "12,345" there in English.
            written[i] = std::to_string(p.number);
            break;
        case Kind::Coins:
            written[i] = groupDigits(p.number, inEnglish ? english : *inForce);
            break;
        }
    }
    fillIn(out, pattern != nullptr ? pattern : "", std::span<const std::string>(written.data(), partCount));
    // Put in after the filling, so braces in it are never taken for placeholders.
    out.insert(0, before);
}

Message tr(const char* id) {
    Message m;
    m.id = id;
    return m;
}

// The count only picks the form; to be shown, the number must also be added as a part.
Message trn(const char* singular, const char* plural, int64_t n) {
    Message m;
    m.id = singular;
    m.plural = plural;
    m.count = n;
    return m;
}

Message coinFigure(int64_t n) {
    Message m;
    m.id = "{0}";
    m.lookedUp = false;
    return m.coins(n);
}

// The words go in as a part, not as the pattern, so braces in them come out unchanged.
Message asIs(std::string_view words) {
    Message m;
    m.id = "{0}";
    m.lookedUp = false;
    return m.words(words);
}

} // namespace eng
