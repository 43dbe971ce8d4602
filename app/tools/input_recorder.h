#pragma once
// Writes the input a game was given, frame by frame, as an input script that plays the same game
// again headless: the window's recording of a player and the bot's record of what it played. Each
// line is written and flushed as its frame is played, so a run that crashes still leaves its input.
//
// A frame's events carry the time at the end of that frame (real time, in frames of 1/60 s, as input
// scripts count it) cut to 4 decimals (never later, so they land in that frame and no other): its
// press, its release (a "cancel" when the window lost the pointer), or else where the pointer moved,
// then its keys in order.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/output_file.h"

namespace app {

class InputRecorder {
public:
    // Opens `file` for writing (replacing it); nullptr and an error text in `problem` on failure.
    static std::unique_ptr<InputRecorder> open(const std::filesystem::path& file, std::string& problem);

    // The comment lines a script starts with: what it is, the seed, the game speed in percent and the
    // stored preferences the game started from, and how to play it again (at that speed).
    void header(const std::string& what, uint64_t seed, int32_t gameSpeed,
                const std::map<std::string, int32_t>& prefs);
    // The comment line that ends it (how many frames were played), then the close. Empty when every
    // line reached the file, else "cannot write the input script FILE: why".
    std::string end(int64_t frames);
    // A comment line ("# text").
    void comment(const std::string& text);
    // The input of frame `index` (0 for the first frame of the run).
    void frame(int64_t index, const eng::InputFrame& input);

    // The time written for frame `index`: the end of the frame in real seconds, cut to 4 decimals.
    static std::string timeOf(int64_t index);

private:
    InputRecorder() = default;
    void line(const std::string& text);

    std::filesystem::path file_;
    eng::OutputFile out_;
    eng::Vec2 position_; // where the pointer is for a player of the lines written so far
};

} // namespace app
