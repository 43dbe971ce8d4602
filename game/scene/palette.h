#pragma once
// The colour and material of every ladder value.

#include <vector>

#include "game/board/VQThemeManager.h"
#include "platform/math.h"

namespace scene {

// One entry per ladder value 2 .. 2048, in ladder order. The hues are the Okabe-Ito colour-blind-safe
// set plus four lighter or darker steps of its hues, ordered so that neighbouring values differ
// strongly in hue and lightness for normal, red-weak, green-weak and blue-weak vision alike. The
// finish adds a cue that needs no colour at all: matte up to 64, glossy up to 512, metallic above.
std::vector<Plinthar::VQThemeManager::ColorSet> valuePalette();

} // namespace scene
