#include "app/tools/input_recorder.h"

#include <cmath>

#include <fmt/format.h>

#include "app/headless/headless.h"
#include "platform/numbers.h"
#include "platform/prefs.h"

namespace app {

namespace {
std::string point(eng::Vec2 p) {
    return eng::formatShortest(p.x) + " " + eng::formatShortest(p.y);
}
// A name the script can carry: one word, and no "#", which would start a comment.
bool oneWord(const std::string& name) {
    return !name.empty() && name.find_first_of(" \t#") == std::string::npos;
}
} // namespace

std::unique_ptr<InputRecorder> InputRecorder::open(const std::filesystem::path& file, std::string& problem) {
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    r->file_ = file;
    r->out_ = eng::OutputFile(file, "the input script");
    if (!r->out_.problem().empty()) {
        problem = r->out_.problem();
        return nullptr;
    }
    return r;
}

std::string InputRecorder::timeOf(int64_t index) {
    // the tiny addition keeps a time that is a whole number of ten-thousandths from being cut below it
    const double end = static_cast<double>(index + 1) * kFrameSeconds;
    return fmt::format("{:.4f}", std::floor(end * 1e4 + 1e-6) / 1e4);
}

void InputRecorder::header(const std::string& what, uint64_t seed, int32_t gameSpeed,
                           const std::map<std::string, int32_t>& prefs) {
    comment("Plinthar Rails input script: " + what);
    comment("seed " + std::to_string(seed));
    std::string stored = eng::Prefs::toJson(prefs);
    stored.erase(stored.find_last_not_of('\n') + 1); // the file's text, on one line
    comment("prefs " + stored);
    comment("game speed " + std::to_string(gameSpeed) + " %");
    comment("play it again: plinthar-rails --headless --seed " + std::to_string(seed) + " --game-speed " +
            std::to_string(gameSpeed) + " --data-dir DIR --input " + file_.filename().string() +
            ", with DIR a new folder holding the prefs above as prefs.json");
}

std::string InputRecorder::end(int64_t frames) {
    comment(std::to_string(frames) + " frames played (--frames " + std::to_string(frames) +
            " plays them all)");
    return out_.close();
}

void InputRecorder::comment(const std::string& text) {
    line("# " + text);
}

void InputRecorder::frame(int64_t index, const eng::InputFrame& input) {
    const eng::PointerState& p = input.pointer;
    if (!p.down && !p.up && p.position == position_ && input.keysPressed.empty()) {
        return;
    }
    const std::string t = timeOf(index);
    if (p.down) {
        line(t + " down " + point(p.position));
    }
    if (p.up) {
        line(t + (p.cancelled ? " cancel " : " up ") + point(p.position));
    } else if (!p.down && !(p.position == position_)) {
        line(t + " move " + point(p.position));
    }
    position_ = p.position;
    for (const std::string& key : input.keysPressed) {
        // the game reads no key whose name is more than one word; the comment keeps it for a reader
        line(oneWord(key) ? fmt::format("{} key {}", t, key)
                          : fmt::format("# {} key '{}' (not a name a script can hold)", t, key));
    }
}

void InputRecorder::line(const std::string& text) {
    out_.write(text);
    out_.write("\n");
    out_.flush();
}

} // namespace app
