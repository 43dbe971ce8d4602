#include "platform/sdl/icon.h"

#include "platform/sdl/geometry.h"

namespace eng::sdl {

SDL_Surface* makeIcon(int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (r == nullptr) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // one unit is a tenth of the icon, y upward
    const float u = static_cast<float>(size) / 10.0f;
    auto at = [&](float x, float y) {
        Affine a;
        a.origin = {x * u, (10 - y) * u};
        a.u = {u, 0};
        a.v = {0, -u};
        return a;
    };
    Batch b(r);
    b.roundedBox({10, 10}, 2.2f, at(5, 5), Color{0.85f, 0.78f, 0.55f, 1});
    b.roundedBox({9.2f, 9.2f}, 1.9f, at(5, 5), Color{0.20f, 0.27f, 0.25f, 1});
    // the path the train has come along
    const Color track{0.30f, 0.40f, 0.36f, 1};
    b.roundedBox({1.2f, 6.2f}, 0.6f, at(2.7f, 4.5f), track);
    b.roundedBox({5.0f, 1.2f}, 0.6f, at(4.6f, 7.3f), track);
    // two wagons coming up the left side, the locomotive turning right at the top
    b.roundedBox({2.0f, 2.0f}, 0.45f, at(2.7f, 2.6f), Color{0.80f, 0.47f, 0.65f, 1});
    b.roundedBox({2.0f, 2.0f}, 0.45f, at(2.7f, 5.0f), Color{0.94f, 0.89f, 0.26f, 1});
    b.roundedBox({2.6f, 2.1f}, 0.5f, at(5.3f, 7.3f), Color{0.95f, 0.65f, 0.15f, 1});
    b.roundedBox({0.9f, 1.9f}, 0.4f, at(4.45f, 7.3f), Color{0.70f, 0.47f, 0.11f, 1});
    const Vec2 tip[3] = {{-0.5f, -0.8f}, {0.9f, 0}, {-0.5f, 0.8f}};
    b.convex(tip, 3, at(7.9f, 7.3f), Color{1, 1, 1, 0.9f});
    b.flush();
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    return s;
}

} // namespace eng::sdl
