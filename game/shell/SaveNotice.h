#pragma once
// A small line at the top of the screen, under the level bar, while the player's progress cannot be
// saved (the data folder is full or has become read-only, or the preferences file cannot be read):
// it names the folder, so the player knows where to look. It goes once a save works again.

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace eng {
class Image;
class Text;
} // namespace eng

class SaveNotice : public eng::ComponentOf<SaveNotice> {
public:
    eng::Ref<eng::Image> panel; // shown only while saving fails
    eng::Ref<eng::Text> label;  // under the panel

    void update() override;
    void visitRefs(eng::RefVisitor& v) override {
        v(panel);
        v(label);
    }
};
