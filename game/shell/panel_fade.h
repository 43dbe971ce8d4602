#pragma once
// Not a component: how a hint's panel and its line show at a given strength, shared by the hints and
// the lessons. At 0 the panel's object is hidden; otherwise it shows `text` with the panel at
// `fullAlpha` times the strength.

#include <string_view>

#include "platform/ref.h"

namespace eng {
class Image;
class Text;
} // namespace eng

void showFaded(const eng::Ref<eng::Image>& panel, const eng::Ref<eng::Text>& label, float fullAlpha,
               std::string_view text, float alpha);
