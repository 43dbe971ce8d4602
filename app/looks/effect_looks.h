#pragma once
// The win effect's look: a burst of paper bits from its centre that drift down and fade, again every
// 2.5 s while it is shown, over a soft flash of the effect's own colour as each burst starts. It
// moves with the time shown, so it is never kept as a picture.

#include "platform/sdl/looks.h"

namespace app::looks {

void paintConfetti(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);

} // namespace app::looks
