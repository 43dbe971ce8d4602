#include "game/scene/palette.h"

#include <cstdint>
#include <memory>
#include <string>

#include "platform/assets.h"

namespace scene {

namespace {

struct Entry {
    int32_t value;
    uint32_t rgb; // 0xRRGGBB
};

// Okabe-Ito has seven hues for eleven values; the four "step" entries are darker or lighter versions
// of its hues. The order keeps neighbours far apart under simulated colour-blind vision too (the
// tests check it), and dark and light entries alternate so lightness alone tells most neighbours apart.
constexpr Entry kLadder[] = {
    {2, 0xCC79A7},    // reddish purple
    {4, 0x7A3E00},    // dark orange (step)
    {8, 0xF0E442},    // yellow
    {16, 0x009E73},   // bluish green
    {32, 0x7A2E5C},   // dark reddish purple (step)
    {64, 0xF5C766},   // light orange (step)
    {128, 0x56B4E9},  // sky blue
    {256, 0xD55E00},  // vermillion
    {512, 0x0072B2},  // blue
    {1024, 0x8ED3F5}, // light sky blue (step)
    {2048, 0xE69F00}, // orange
};

eng::Color fromRgb(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

eng::Finish finishOf(int32_t value) {
    if (value <= 64) {
        return eng::Finish::Matte;
    }
    return value <= 512 ? eng::Finish::Glossy : eng::Finish::Metallic;
}

} // namespace

std::vector<Plinthar::VQThemeManager::ColorSet> valuePalette() {
    std::vector<Plinthar::VQThemeManager::ColorSet> sets;
    for (const Entry& e : kLadder) {
        eng::Color color = fromRgb(e.rgb);
        auto material = std::make_shared<const eng::Material>(
            eng::Material{"Value" + std::to_string(e.value), color, finishOf(e.value)});
        sets.push_back({e.value, color, std::move(material)});
    }
    return sets;
}

} // namespace scene
