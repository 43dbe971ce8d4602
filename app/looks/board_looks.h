#pragma once
// The looks on and around the board, seen from above: the number block's round token, the obstacle's
// barrier block with its black and white danger stripes, the station's building with its platform
// and lit windows, and a person (a rider or a pedestrian): shoulders and a head.

#include "platform/sdl/looks.h"

namespace app::looks {

void paintBlockToken(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);
void paintObstacle(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);
void paintStation(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);
void paintPerson(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);

} // namespace app::looks
