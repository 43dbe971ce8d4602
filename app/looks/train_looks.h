#pragma once
// The train's looks, seen from above and facing the part's local +x: the locomotive with its cab,
// chimney and headlamp, and the wagon with its couplings and roof panel, both in the value's colour.

#include "platform/sdl/looks.h"

namespace app::looks {

void paintLocomotive(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);
void paintWagon(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);

} // namespace app::looks
