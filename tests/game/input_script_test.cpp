// Input scripts: their form, their errors, and the frame each event lands in.

#include <gtest/gtest.h>

#include "app/headless/headless.h"
#include "app/headless/input_script.h"
#include "platform/quoted.h"

TEST(InputScript, EachMalformedLineIsOneMessageNamingFileAndLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"0.1 down 1 2\n0.2 jump 3 4\n",
         "s.txt:2: unknown event 'jump' (expected down, move, up, cancel or key)"},
        {"soon down 1 2\n",
         "s.txt:1: expected a time in seconds from 0 to 3600000 (1000 hours) first, found 'soon'"},
        {"-1 down 1 2\n",
         "s.txt:1: expected a time in seconds from 0 to 3600000 (1000 hours) first, found '-1'"},
        // past the longest run: its frame count would overflow
        {"1e300 down 1 2\n",
         "s.txt:1: expected a time in seconds from 0 to 3600000 (1000 hours) first, found '1e300'"},
        {"3600000.001 key R\n",
         "s.txt:1: expected a time in seconds from 0 to 3600000 (1000 hours) first, found '3600000.001'"},
        {"0.5 up 1 2\n0.4 down 1 2\n", "s.txt:2: time '0.4' is earlier than the line before"},
        {"# a comment\n\n0.1 move 1\n", "s.txt:3: 'move' takes two numbers, X and Y"},
        {"0.1 down 1,5 2\n", "s.txt:1: 'down' needs numbers for X and Y, found '1,5' and '2'"},
        // the file's text is quoted with what a terminal would act on written out, and cut short
        {"0.1 \x1b[2Jdown 1 2\n",
         "s.txt:1: unknown event '\\x1b[2Jdown' (expected down, move, up, cancel or key)"},
        {"0.1 down 1e99 \x07\n", "s.txt:1: 'down' needs numbers for X and Y, found '1e99' and '\\x07'"},
        {"0.1 " + std::string(1 << 20, 'x') + "\n",
         "s.txt:1: unknown event '" + std::string(40, 'x') + "'... (expected down, move, up, cancel or key)"},
        {"0.1 key\n", "s.txt:1: 'key' takes one key name"},
        {"0.1 cancel 3\n", "s.txt:1: 'cancel' takes two numbers, X and Y"},
        {"0.1\n", "s.txt:1: missing event after the time (down, move, up, cancel or key)"},
    };
    for (const Case& c : cases) {
        app::ParseResult r = app::parseInputScript(c.text, "s.txt");
        EXPECT_EQ(r.error, c.error) << eng::quoted(c.text);
        EXPECT_TRUE(r.events.empty());
    }
    app::ParseResult ok = app::parseInputScript("0 down 10 20 # press\n0.5 key R\n", "s.txt");
    EXPECT_TRUE(ok.error.empty());
    EXPECT_EQ(ok.events.size(), 2u);
}

TEST(InputScript, AnEventLandsInTheFirstFrameThatHasReachedItsTime) {
    // times written with many decimals (as a recorder writes them) land exactly on their frame
    app::ParseResult r = app::parseInputScript(
        "0.250000000 down 540 960\n0.266666667 move 540 1060\n0.283333333 up 540 1060\n0.3 key R\n"
        "0.31 down 10 20\n0.33 cancel 10 20\n",
        "s.txt");
    ASSERT_TRUE(r.error.empty());
    app::InputPlayer player(r.events);
    std::vector<eng::InputFrame> frames;
    for (int i = 1; i <= 20; ++i) {
        frames.push_back(player.next(i * app::kFrameSeconds));
    }
    EXPECT_TRUE(frames[14].pointer.down); // frame 15, at 0.25 s
    EXPECT_TRUE(frames[14].pointer.held);
    EXPECT_EQ(frames[15].pointer.position, (eng::Vec2{540, 1060})); // frame 16
    EXPECT_TRUE(frames[15].pointer.held);
    EXPECT_TRUE(frames[16].pointer.up); // frame 17
    EXPECT_FALSE(frames[16].pointer.held);
    EXPECT_FALSE(frames[16].pointer.cancelled);
    EXPECT_EQ(frames[17].keysPressed, std::vector<std::string>{"R"}); // frame 18, at 0.3 s
    EXPECT_TRUE(frames[18].keysPressed.empty());
    // a pointer the window lost lets go like a release that clicks nothing
    EXPECT_TRUE(frames[19].pointer.up && frames[19].pointer.cancelled); // frame 20, at 0.333 s
    EXPECT_FALSE(frames[19].pointer.held);
}

// The keys and the pointer of every frame a script plays, for comparing two scripts.
std::vector<std::string> played(const app::ParseResult& r, int frames) {
    app::InputPlayer player(r.events);
    std::vector<std::string> out;
    for (int i = 1; i <= frames; ++i) {
        const eng::InputFrame f = player.next(i * app::kFrameSeconds);
        std::string line = std::to_string(f.pointer.down) + std::to_string(f.pointer.held) +
                           std::to_string(f.pointer.up) + std::to_string(f.pointer.cancelled) + " " +
                           std::to_string(f.pointer.position.x) + "," + std::to_string(f.pointer.position.y);
        for (const std::string& key : f.keysPressed) {
            line += " " + key;
        }
        out.push_back(line);
    }
    return out;
}

TEST(InputScript, EventsPlayInFileOrderWhateverTheLineEndsAre) {
    // a frame's keys keep the order of their lines; Windows line ends and a last line without its end
    // are read as any other line
    const app::ParseResult r = app::parseInputScript(
        "# keys\r\n0.1 key A\r\n0.1 key C\r\n\r\n0.1 key B\r\n0.2 down 3 4\r\n0.25 up 5 6", "s.txt");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.events.size(), 5u);
    EXPECT_EQ(r.events.lastTime(), 0.25);
    const std::vector<std::string> frames = played(r, 16);
    EXPECT_EQ(frames[5], "0000 0.000000,0.000000 A C B"); // frame 6, at 0.1 s
    EXPECT_EQ(frames[11], "1100 3.000000,4.000000");      // frame 12, at 0.2 s
    EXPECT_EQ(frames[14], "0010 5.000000,6.000000");      // frame 15, at 0.25 s
    EXPECT_EQ(frames[15], "0000 5.000000,6.000000");
}

TEST(InputScript, ALeadingByteOrderMarkIsSkippedAndAnyOtherIsNoTime) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string script = "0.1 down 540 960\n0.2 move 540 1060\n0.3 up 540 1060\n0.3 key R\n";
    const app::ParseResult plain = app::parseInputScript(script, "s.txt");
    const app::ParseResult marked = app::parseInputScript(bom + script, "s.txt");
    ASSERT_EQ(marked.error, "");
    EXPECT_EQ(marked.events.size(), 4u);
    EXPECT_EQ(played(marked, 30), played(plain, 30));

    const std::string noTime = "expected a time in seconds from 0 to 3600000 (1000 hours) first, found ";
    const std::pair<std::string, std::string> cases[] = {
        {bom, ""}, // nothing but the mark: no events
        {bom + "# one\n0.2 up 1 2\n0.1 key R\n", "s.txt:3: time '0.1' is earlier than the line before"},
        {"0.1 up 1 2\n" + bom + "0.2 key R\n", "s.txt:2: " + noTime + "'\\xef\\xbb\\xbf0.2'"},
        {bom + bom + "0.1 key R\n", "s.txt:1: " + noTime + "'\\xef\\xbb\\xbf0.1'"},
    };
    for (const auto& [text, error] : cases) {
        EXPECT_EQ(app::parseInputScript(text, "s.txt").error, error) << eng::quoted(text);
    }
}
