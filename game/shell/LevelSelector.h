#pragma once
// What the level selector shows: the player's path through the levels around the stored one, each
// with its target, the cleared ones ticked and the current one highlighted, and the coins earned in
// all. It only shows; it loads no level. The rows are filled each time the screen opens, from the
// level catalogue.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

// "a" or "an" before a number as it is read aloud: "an 8", "an 11", "an 80", "an 8000", "a 16".
const char* articleFor(int64_t number);

namespace eng {
class Engine;
class Image;
class Text;
} // namespace eng

namespace Plinthar {
class VQResource;
}

class LevelSelector : public eng::ComponentOf<LevelSelector> {
public:
    // One row of the path, top to bottom: its background, "LEVEL n" with its mark, and the target
    // on a token in the target's colour.
    struct Row {
        eng::Ref<eng::Image> background;
        eng::Ref<eng::Text> label;
        eng::Ref<eng::Image> token;
        eng::Ref<eng::Text> target;
    };
    std::vector<Row> rows;
    eng::Ref<Plinthar::VQResource> coins; // the coin counter, whose lifetime total the path shows
    eng::Ref<eng::Text> coinsLabel;
    eng::Color rowColor{1, 1, 1, 0.06f};
    eng::Color currentColor{0.95f, 0.65f, 0.15f, 0.9f};

    void onEnable() override;
    void visitRefs(eng::RefVisitor& v) override;

    // The first level the rows show when `level` is stored: the current level in the middle, never
    // below level 1.
    static int32_t firstShown(int32_t level, size_t rowCount);
    // The catalogue record a level plays: level n is record n - 1 up to the last record, then the
    // game goes on from record 1 (record 0 is the tutorial).
    static size_t recordOf(int32_t level, size_t recordCount);

private:
    void fill();
};

// The target every record of the level catalogue plays, in order (empty when it cannot be read).
std::vector<int32_t> catalogueTargets(eng::Engine& engine);
