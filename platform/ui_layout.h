#pragma once
// The interface laid out for a text size. Every label's font and rect, every button, panel, switch
// and slider grows by the text scale, and what lies inside a panel (or on it, on the same canvas) is
// spread out from the panel's centre by the same scale, so a screen grows as a whole. What stands
// near an edge of the screen keeps to it, its distance from the edge growing by the scale too (the
// bar at the top grows downward, and what lies under it moves down with it); what stands in the middle
// keeps its centre.
//
// Then everything is fitted back onto the reference screen (1080 x 1920): an element wider or taller
// than what holds it is made to fit it, and a label made narrower (with the panel it is on) gets the
// height for the lines its text then needs; the elements that share a row, or the rows of a panel,
// are set apart where they grew into each other and close their gaps as far as needed to stay inside,
// in their order; a row of the play's overlay too long for the screen at any gap sends its last
// pieces to a row of their own, toward the middle. A row of a panel too long for it (a title beside
// its control) first makes room from its labels, keeping its gaps: what they have beyond their text,
// then the widest narrowed to one width, taking the lines their text then needs (lines broken between
// words); a label beside a control with a word too long for that goes above the rest of its row; a
// row still too long sends its last pieces to a row of their own. An element grows to hold what it
// holds (a row whose title took a second line), and the rows of its panel close their gaps for it. A screen
// (a canvas with a backdrop over the whole screen) is fitted on its own; the other canvases, the play's
// overlay, are fitted together so that what one shows never lies on what another shows. Text is never made
// smaller here. Labels in the world (numbers on blocks and wagons) only change their size: the drawing keeps
// a number on its part.
//
// Layouts depend on rects and on an estimate of a text's width from its length alone, never on a
// face's font, so every face lays out alike and an input script taps the same buttons in each.
//
// The layout at scale 1 is the scene's own, kept on each element the first time it is laid out (a
// copy carries its original's): every layout starts from it, and scale 1 gives it back exactly. The
// pointer finds what is drawn, since both read the same rects.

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
