#include "game/shell/TextSize.h"

#include "game/shell/PlayerOptions.h"
#include "platform/ui_layout.h"

void TextSize::start() {
    update();
}

void TextSize::update() {
    const float scale = Plinthar::CurrentOptions.textScale();
    if (scale != laidOutFor_) {
        eng::layOutForTextScale(engine(), scale);
        laidOutFor_ = scale;
    }
}
