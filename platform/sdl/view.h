#pragma once
// Where the game's screen sits in the window. The game always sees a portrait screen of the
// reference size (1080 x 1920 pixels, y upward); the window shows it as large as fits, centred,
// with bars on the sides that are left over (letterboxing).

#include "platform/math.h"

namespace eng::sdl {

inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;

struct View {
    float gameWidth = kReferenceWidth;
    float gameHeight = kReferenceHeight;
    float scale = 1;   // output pixels per game pixel
    float offsetX = 0; // output pixels left of the game's screen
    float offsetY = 0; // output pixels above it
    int outputWidth = static_cast<int>(kReferenceWidth);
    int outputHeight = static_cast<int>(kReferenceHeight);

    // The game's screen fitted into an output of w x h pixels (a window, its drawable, a surface).
    static View fit(int w, int h, float gameW = kReferenceWidth, float gameH = kReferenceHeight) {
        View v;
        v.gameWidth = gameW;
        v.gameHeight = gameH;
        v.outputWidth = w;
        v.outputHeight = h;
        float sw = static_cast<float>(w) / gameW;
        float sh = static_cast<float>(h) / gameH;
        v.scale = sw < sh ? sw : sh;
        v.offsetX = (static_cast<float>(w) - gameW * v.scale) * 0.5f;
        v.offsetY = (static_cast<float>(h) - gameH * v.scale) * 0.5f;
        return v;
    }

    // Game pixels (y upward) to output pixels (y downward), and back.
    Vec2 toOutput(Vec2 game) const {
        return {offsetX + game.x * scale, offsetY + (gameHeight - game.y) * scale};
    }
    Vec2 toGame(Vec2 out) const {
        return {(out.x - offsetX) / scale, gameHeight - (out.y - offsetY) / scale};
    }
};

} // namespace eng::sdl
