#pragma once
// The settings' language row: its button shows the language chosen (in that language's own name) and
// a press moves on to the next one the game offers, stores the choice and puts it in force at once.
// `ApplyLanguage` puts the language of the options in force when the scene wakes.

#include "platform/component.h"
#include "platform/ref.h"

namespace eng {
class Engine;
class Text;
} // namespace eng

namespace Plinthar {

// Puts in force the language the run, the settings or the system ask for (PlayerOptions::languageCode);
// a code the game has no catalogue for shows English, with one warning in the log.
void ApplyLanguage(eng::Engine& engine);

class LanguageChooser : public eng::ComponentOf<LanguageChooser> {
public:
    eng::Ref<eng::Text> caption; // the button's caption

    void onEnable() override;
    void visitRefs(eng::RefVisitor& v) override { v(caption); }

    void Next();

private:
    void refresh();
};

} // namespace Plinthar
