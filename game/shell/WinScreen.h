#pragma once
// The win screen's line under its title. The first time the player clears the last level of the
// catalogue it says so ("All levels cleared!") and remembers it under "AllLevelsCleared", stored in
// the frame of that win; the game then goes on from the second record, and later wins show the usual
// line.

#include <string>

#include "platform/component.h"
#include "platform/lang.h"
#include "platform/ref.h"

namespace eng {
class Text;
}

class WinScreen : public eng::ComponentOf<WinScreen> {
public:
    static constexpr const char* kClearedKey = "AllLevelsCleared";
    static constexpr const char* kClearedText = eng::N_("All levels cleared!");

    eng::Ref<eng::Text> subtitle;
    std::string usualText = eng::N_("All aboard for the next level");

    // Told in the frame of a win: a first clear of the last record is stored with the rest of the win.
    void LevelWon();
    void onEnable() override;
    void visitRefs(eng::RefVisitor& v) override { v(subtitle); }

private:
    bool firstClear_ = false; // this win cleared the last level for the first time
};
