#include "game/shell/LanguageChooser.h"

#include <string>

#include "game/shell/PlayerOptions.h"
#include "platform/engine.h"
#include "platform/lang.h"
#include "platform/ui.h"

namespace Plinthar {

namespace {
std::string lastWarned; // a code is warned of once, not at every scene load
} // namespace

void ApplyLanguage(eng::Engine& engine) {
    const std::string code = CurrentOptions.languageCode(RunOverrides, SystemLanguage);
    const std::string problem = eng::useLanguage(code);
    if (problem.empty()) {
        lastWarned.clear();
    } else if (code != lastWarned) {
        lastWarned = code;
        engine.Log(problem, eng::LogLevel::Warning);
    }
}

void LanguageChooser::onEnable() {
    refresh();
}

void LanguageChooser::Next() {
    const auto count = static_cast<int32_t>(eng::languages().size());
    int32_t next = CurrentOptions.language;
    do {
        next = (next + 1) % count;
    } while (!PlayerOptions::validLanguage(next));
    PlayerOptions::SetLanguage(engine().prefs(), next);
    ApplyLanguage(engine());
    refresh();
}

void LanguageChooser::refresh() {
    eng::Text* t = caption.get();
    if (t == nullptr) {
        return;
    }
    const int32_t index = CurrentOptions.language;
    if (index == 0) {
        t->text = eng::languages()[0].name; // "From the system", in the language in force
    } else {
        // a language is named as its speakers name it, whatever is in force
        t->show(eng::asIs(eng::languages()[static_cast<size_t>(index)].name));
    }
}

} // namespace Plinthar
