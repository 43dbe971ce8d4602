#pragma once
// The interface laid out for a text size. Every label's font and rect, every button, panel, switch
// and slider grows by the text scale, and what lies inside a panel is spread out from the panel's
// centre by the same scale, so a screen grows as a whole; what stands on a canvas of its own keeps its
// centre (a bar at the top stays at the top) and grows about it. Then everything is fitted back onto
// the reference screen (1080 x 1920): an element wider or taller than what holds it is made to fit it
// (a label made narrower gets the height for its lines instead), and the elements that share a row,
// or the rows of a panel, close their gaps as far as needed to stay inside it, in their order. Text is
// never made smaller here. Labels in the world (numbers on blocks and wagons) only change their size:
// the drawing keeps a number on its part.
//
// The layout at scale 1 is the scene's own, kept on each element the first time it is laid out (on a
// copy it is the original's): every layout starts from it, so a change back to 1 restores it exactly.
// The pointer finds what is drawn, since both read the same rects.

#include "platform/component.h"
#include "platform/ui.h"

namespace eng {

class Engine;

// An element's layout as the scene made it, at text scale 1.
class LaidOut : public ComponentOf<LaidOut> {
public:
    UiRect image, button, slider, text;
    float fontSize = 0;
    float cornerRadius = 0;
};

// Lays out every interface element and world label of the scene (templates too, so later copies are
// laid out already) for text scale `scale` (1: as the scene built it).
void layOutForTextScale(Engine& engine, float scale);

} // namespace eng
