#pragma once
// The looks of the interface's own pieces: a coin of the counter (and every coin in flight), and the
// level's progress bar, a stretch of track filled as far as the train has climbed.

#include "platform/sdl/looks.h"

namespace app::looks {

void paintCoin(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);
void paintProgressBar(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);

} // namespace app::looks
