#pragma once
// The win screen's line under its title. The first time the player clears the last level of the
// catalogue it says so ("All levels cleared!") and remembers it under "AllLevelsCleared"; the game
// then goes on from the second record, and later wins show the usual line.

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace eng {
class Text;
}

class WinScreen : public eng::ComponentOf<WinScreen> {
public:
    static constexpr const char* kClearedKey = "AllLevelsCleared";
    static constexpr const char* kClearedText = "All levels cleared!";

    eng::Ref<eng::Text> subtitle;
    std::string usualText = "All aboard for the next level";

    void onEnable() override;
    void visitRefs(eng::RefVisitor& v) override { v(subtitle); }
};
