#pragma once
// The window face's drawing without a window: SDL's software renderer into a surface of its own,
// with the shipped font and the game's painters, for tests that look at what is drawn.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "app/looks/game_effects.h"
#include "app/looks/game_looks.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/text_cache.h"

class RenderStage {
protected:
    // `withEffects`: the game's animation states move, scale and tint what they play on, as in the
    // window; without, everything is drawn as it stands.
    RenderStage(int w, int h, bool withEffects = false) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        std::string error;
        text_ = eng::sdl::TextCache::open(renderer_, eng::sdl::kDefaultFontFile, error);
        EXPECT_TRUE(text_) << error;
        eng::sdl::LookRegistry painters;
        app::looks::registerGameLooks(painters);
        scene_ = std::make_unique<eng::sdl::SceneRenderer>(
            renderer_, *text_, std::move(painters),
            withEffects ? eng::sdl::AnimatorEffects(app::looks::animatorEffect)
                        : eng::sdl::AnimatorEffects());
    }
    ~RenderStage() {
        scene_.reset();
        text_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    RenderStage(const RenderStage&) = delete;
    RenderStage& operator=(const RenderStage&) = delete;

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<eng::sdl::TextCache> text_;
    std::unique_ptr<eng::sdl::SceneRenderer> scene_;
};
