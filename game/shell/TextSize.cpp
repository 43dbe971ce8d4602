#include "game/shell/TextSize.h"

#include "game/shell/PlayerOptions.h"
#include "platform/interface.h"
#include "platform/ui_layout.h"

void TextSize::start() {
    update();
}

void TextSize::update() {
    const float scale = Plinthar::CurrentOptions.textScale();
    // which canvases show matters only to a larger text size: at 1 the scene's own layout stands, and
    // listing the canvases (a walk over the scene) is left out of the frame
    if (scale != 1) {
        canvasList_.inDrawOrder(engine(), shown_);
    }
    if (scale != laidOutFor_ || (scale != 1 && shown_ != laidOutWith_)) {
        eng::layOutForTextScale(engine(), scale);
        laidOutFor_ = scale;
        laidOutWith_.assign(shown_.begin(), shown_.end());
    }
}
