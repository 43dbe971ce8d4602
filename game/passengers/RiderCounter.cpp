/*
 * Reads the seated riders afresh every frame, so nothing has to report a change to the label.
 */
#include "game/passengers/RiderCounter.h"

#include <string>

#include "game/passengers/RidersManager.h"
#include "platform/engine.h"
#include "platform/ui.h"

void RiderCounter::start() {
    riders = engine().FindObjectOfType<RidersManager>();
    // Fills the label already in the start step.
    update();
}

void RiderCounter::update() {
    eng::Text* text = label.get();
    const RidersManager* seats = riders.get();
    if (text != nullptr) {
        text->text = std::to_string(seats != nullptr ? seats->OnBoard() : 0);
    }
}
