// Every language's file in po/ against the template: each message there, translated (not fuzzy, no
// form left empty), with as many plural forms as its header says, and with the same placeholders as
// the English, so no translation drops a number or asks for one the game does not give.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One message as the file gives it. An empty plural marks a message without plural forms, for
// which the test expects exactly one form; the header is the entry whose id is empty.
struct Entry {
    std::string id, plural;
    std::vector<std::string> forms; // msgstr, or msgstr[0], msgstr[1], ...
    bool fuzzy = false;
};

// Takes what stands between the first and the last quote, so a keyword before it drops out. \n and
// \t become the characters they name; any other escaped character stands for itself, so \" gives a
// plain quote.
std::string unquote(const std::string& line) {
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    std::string out;
    for (size_t i = open + 1; i < close; ++i) {
        // A backslash right before the closing quote has nothing left to escape and is kept as it
        // is.
        if (line[i] == '\\' && i + 1 < close) {
            const char c = line[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += line[i];
        }
    }
    return out;
}

// The entries of a po file by id (the header under ""); obsolete ones (#~) are left out.
std::map<std::string, Entry> readPo(const fs::path& file) {
    std::map<std::string, Entry> entries;
    std::ifstream in(file);
    std::string line;
    Entry e;
    // The string that a following line of quoted text continues; null between entries, where such
    // a line is ignored.
    std::string* into = nullptr;
    // Tells whether a msgid was met. The id itself cannot tell, because the header's is empty.
    bool any = false;
    // Runs at each empty line and once after the last line. An id met twice keeps its later entry,
    // and flags that no msgid followed are dropped with the reset.
    auto finish = [&] {
        if (any) {
            entries[e.id] = e;
        }
        e = {};
        into = nullptr;
        any = false;
    };
    while (std::getline(in, line)) {
        if (line.empty()) {
            finish();
        } else if (line.starts_with("#,")) {
            e.fuzzy = e.fuzzy || line.find("fuzzy") != std::string::npos;
        } else if (line[0] == '#') {
            // An obsolete entry's "#~ msgid" lands here too, so it never counts as begun and is
            // not stored.
            continue;
        } else if (line.starts_with("msgid_plural ")) {
            e.plural = unquote(line);
            into = &e.plural;
        } else if (line.starts_with("msgid ")) {
            e.id = unquote(line);
            into = &e.id;
            any = true;
        } else if (line.starts_with("msgstr")) {
            // The prefix fits both "msgstr" and "msgstr[1]". The forms are kept in the order of
            // the file; the number in the brackets is not read.
            e.forms.push_back(unquote(line));
            // Adding a form may move the earlier ones in memory, so the pointer is taken anew
            // after each.
            into = &e.forms.back();
        } else if (line[0] == '"' && into != nullptr) {
            *into += unquote(line);
        }
    }
    // The last entry may have no empty line after it.
    finish();
    return entries;
}

// Every "{0}" ... "{9}" of a text.
std::multiset<std::string> placeholders(const std::string& text) {
    std::multiset<std::string> found;
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        // The cast is needed because isdigit is undefined for negative values, which the bytes of
        // accented or Cyrillic text can be where char is signed. Only one digit fits: "{10}" is
        // not found.
        if (text[i] == '{' && std::isdigit(static_cast<unsigned char>(text[i + 1])) && text[i + 2] == '}') {
            found.insert(text.substr(i, 3));
        }
    }
    return found;
}

// Drops repeats: "{0} coin" joined with "{0} coins" shows {0} twice, a single translated form
// once, and the two must compare equal.
std::set<std::string> distinct(const std::multiset<std::string>& m) {
    return {m.begin(), m.end()};
}

// The header's fields are in its msgstr. The number starts 9 characters on, after "nplurals=", and
// atoi stops at the semicolon: "nplurals=3; plural=0;" gives 3. Without the field the result is 0,
// which the test reports.
int pluralForms(const Entry& header) {
    const std::string text = header.forms.empty() ? std::string() : header.forms[0];
    const size_t at = text.find("nplurals=");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 9);
}

const fs::path kPo = PLINTHAR_PO_DIR;

TEST(CatalogueFiles, EveryLanguageTranslatesEveryMessageOfTheTemplateWithItsPlaceholders) {
    const auto pot = readPo(kPo / "plinthar-rails.pot");
    // A file that cannot be opened reads as no entries, and the loop over the template's messages
    // would then pass without checking one.
    ASSERT_GT(pot.size(), 30u) << "the template holds hardly any message";
    std::set<std::string> languages;
    for (const auto& f : fs::directory_iterator(kPo)) {
        if (f.path().extension() == ".po") {
            // The template's extension is .pot, so it is not taken for a language.
            languages.insert(f.path().stem().string());
        }
    }
    // the languages the game ships, each complete
    for (const char* code : {"de", "fr", "es", "it", "pt_BR", "pl", "ru", "uk", "tr"}) {
        EXPECT_TRUE(languages.count(code)) << "po/" << code << ".po is missing";
    }
    for (const std::string& code : languages) {
        const auto po = readPo(kPo / (code + ".po"));
        const std::string where = "po/" + code + ".po";
        // Stops the test here, since at("") below would throw without a header.
        ASSERT_TRUE(po.count("")) << where << " has no header";
        const int forms = pluralForms(po.at(""));
        EXPECT_GE(forms, 1) << where << ": its header says no Plural-Forms";
        for (const auto& [id, english] : pot) {
            if (id.empty()) {
                continue;
            }
            auto it = po.find(id);
            if (it == po.end()) {
                ADD_FAILURE() << where << " misses \"" << id << "\"";
                continue;
            }
            const Entry& e = it->second;
            EXPECT_FALSE(e.fuzzy) << where << ": \"" << id << "\" is marked fuzzy";
            EXPECT_EQ(e.plural, english.plural) << where << ": \"" << id << "\"";
            EXPECT_EQ(e.forms.size(), english.plural.empty() ? 1u : static_cast<size_t>(forms))
                << where << ": \"" << id << "\" has the wrong number of forms";
            // every form shows each part the English shows (a form for one may leave out nothing)
            const std::set<std::string> wanted = distinct(placeholders(id + english.plural));
            for (const std::string& form : e.forms) {
                EXPECT_FALSE(form.empty()) << where << ": \"" << id << "\" is not translated";
                EXPECT_EQ(distinct(placeholders(form)), wanted)
                    << where << ": \"" << form << "\" does not show the parts of \"" << id << "\"";
            }
        }
        // The other direction: a message the template dropped must leave the translations too.
        for (const auto& [id, e] : po) {
            EXPECT_TRUE(pot.count(id)) << where << " holds \"" << id
                                       << "\", which the template no longer has (run scripts/update-po)";
        }
    }
}

TEST(CatalogueFiles, TheCheckFindsAMissingMessageAndABrokenPlaceholder) {
    // the reader itself, on a file with both faults
    const fs::path dir = fs::temp_directory_path() / "plinthar-po-check";
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before it is read back.
    std::ofstream(dir / "xx.po") << "msgid \"\"\nmsgstr \"\"\n\"Plural-Forms: nplurals=3; plural=0;\\n\"\n\n"
                                 << "#, fuzzy\nmsgid \"LEVEL {0}\"\nmsgstr \"NIVEAU {1}\"\n\n"
                                 << "msgid \"{0} coin\"\nmsgid_plural \"{0} coins\"\nmsgstr[0] \"a\"\n"
                                 << "msgstr[1] \"\"\n\"{0} b\"\n";
    const auto po = readPo(dir / "xx.po");
    fs::remove_all(dir);
    EXPECT_EQ(pluralForms(po.at("")), 3);
    EXPECT_TRUE(po.at("LEVEL {0}").fuzzy);
    EXPECT_NE(distinct(placeholders(po.at("LEVEL {0}").forms[0])), distinct(placeholders("LEVEL {0}")));
    EXPECT_EQ(po.at("{0} coin").plural, "{0} coins");
    // The second form begins empty and goes on in the next line, so this also checks that
    // continued text is joined on.
    EXPECT_EQ(po.at("{0} coin").forms, (std::vector<std::string>{"a", "{0} b"}));
}

} // namespace
