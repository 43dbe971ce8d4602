#pragma once
// The looks of the interface's own pieces: a coin of the counter (and every coin in flight), the
// level's progress bar, a stretch of track filled as far as the train has climbed, and the top bar's
// round buttons.

#include "platform/sdl/looks.h"

namespace app::looks {

void paintCoin(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);
void paintProgressBar(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);
// The round buttons of the top bar: a gear for the settings, three lines for the level path.
void paintSettingsButton(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);
void paintLevelsButton(eng::sdl::Batch& batch, const eng::sdl::PaintContext& c);

} // namespace app::looks
