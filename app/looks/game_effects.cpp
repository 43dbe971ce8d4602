#include "app/looks/game_effects.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "game/board/FoodManager.h"
#include "game/scene/anim_states.h"
#include "game/shell/PlayerOptions.h"
#include "platform/animator.h"

namespace app::looks {

using eng::kPi;
using eng::sdl::bump;
using eng::sdl::Effect;
using eng::sdl::fall;
using eng::sdl::shakeAt;
using eng::sdl::swell;
namespace anim = scene::anim;

namespace {
const eng::Color kWhite{1, 1, 1, 1};
const eng::Color kRed{1.0f, 0.2f, 0.15f, 1};
const eng::Color kGold{1.0f, 0.85f, 0.3f, 1};
const eng::Color kGreen{0.3f, 0.95f, 0.45f, 1};

// How one state looks `t` real seconds after it was asked (t >= 0).
using Respond = void (*)(Effect& e, double t);

struct StateResponse {
    eng::AnimKey state;
    Respond respond;
    // For a player who asked for less motion: nothing shakes, blinks or beats, and a colour comes and
    // goes softly instead of flashing. None: the same as `respond`.
    Respond still = nullptr;
};

// A soft tint of `colour` that rises and settles over `length` seconds: what a flash becomes with
// less motion.
void tint(Effect& e, eng::Color colour, double t, double length, float amount = 0.3f) {
    e.flash = colour;
    e.flashAmount = amount * bump(t, length);
}

void closing(Effect& e, double t) {
    float k = t >= 0.5 ? 0.0f : fall(t, 0.5);
    e.alpha = k;
    swell(e, -0.08f * (1 - k));
}

// A block whose lifetime ran out: it blinks gently, and in its last two seconds it beats (swells and
// flashes white, faster and faster) so a player steering at it sees at a glance that it is about to
// move; at the very end it shrinks away. The whole look of a block about to move is here.
void despawning(Effect& e, double t) {
    constexpr double kLength = Plinthar::FoodManager::kDespawnSeconds; // the block's despawn wait
    constexpr double kWarning = 2.0;
    if (t >= kLength) {
        e.alpha = 0;
        return;
    }
    const double left = kLength - t;
    if (left > kWarning) {
        // about one blink a second
        e.alpha = 0.45f + 0.55f * static_cast<float>(std::fabs(std::cos(t * kPi)));
        return;
    }
    // from two to five beats a second
    const double into = kWarning - left;
    const double phase = into * (2.0 + 1.5 * into / kWarning) * 2 * kPi;
    const float beat = static_cast<float>(0.5 - 0.5 * std::cos(phase));
    swell(e, 0.28f * beat);
    e.flash = kWhite;
    e.flashAmount = 0.65f * beat;
    if (left < 0.3) {
        const float k = static_cast<float>(left / 0.3);
        e.scaleX *= 0.2f + 0.8f * k;
        e.scaleY *= 0.2f + 0.8f * k;
    }
}

// A part that eats a block or takes a new value: a short squash along its length, as if it gulped,
// and back (with less motion it only brightens softly for a moment).
void pickingUp(Effect& e, double t) {
    const float b = bump(t, 0.28);
    e.scaleX *= 1 - 0.2f * b;
    e.scaleY *= 1 + 0.16f * b;
}

// A wagon that took the value of the one behind it pops: it swells fast, past its size and back,
// with a white flash (with less motion only a soft white tint is left).
void merging(Effect& e, double t) {
    e.flash = kWhite;
    e.flashAmount = 0.7f * fall(t, 0.4);
    if (t >= 0.35) {
        return;
    }
    const float k = static_cast<float>(t / 0.35);
    swell(e, 0.6f * std::sin(k * kPi) * (1 - k));
}

// The same block with less motion: it dims while its lifetime runs out, and in its last two seconds
// a still ring stands around it instead of the beat; it goes without shrinking.
void despawningStill(Effect& e, double t) {
    constexpr double kLength = Plinthar::FoodManager::kDespawnSeconds;
    constexpr double kWarning = 2.0;
    if (t >= kLength) {
        e.alpha = 0;
        return;
    }
    e.alpha = 0.7f;
    if (kLength - t <= kWarning) {
        e.alpha = 1;
        e.ring = 1;
        e.ringColor = kWhite;
    }
}

// Every state the game names, with its response. Made on first use: the names are made before.
const std::vector<StateResponse>& responses() {
    static const std::vector<StateResponse> table{
        {anim::kIdle,
         [](Effect&, double) {
         }},
        {anim::kPickup, pickingUp,
         [](Effect& e, double t) {
             tint(e, kWhite, t, 0.28, 0.25f);
         }},
        {anim::kMerge, merging,
         [](Effect& e, double t) {
             tint(e, kWhite, t, 0.4);
         }},
        {anim::kRotate,
         [](Effect& e, double t) {
             swell(e, 0.12f * bump(t, 0.18));
         }},
        {anim::kCrash,
         [](Effect& e, double t) {
             float k = fall(t, 0.7);
             e.shake = shakeAt(t, 0.12f * k);
             e.flash = kRed;
             e.flashAmount = 0.6f * k;
         },
         [](Effect& e, double t) {
             tint(e, kRed, t, 0.7);
         }},
        {anim::kHit,
         [](Effect& e, double t) {
             // one red flash the eye can find: up fast, then fading
             e.flash = kRed;
             e.flashAmount = 0.85f * bump(t, 0.6);
         },
         [](Effect& e, double t) {
             tint(e, kRed, t, 0.6, 0.45f); // still the red the eye can find, without the flash
         }},
        {anim::kClick,
         [](Effect& e, double t) {
             swell(e, -0.12f * bump(t, 0.2));
         }},
        {anim::kSpawn,
         [](Effect& e, double t) {
             if (t < 0.35) {
                 // ease out with a small overshoot: 0 -> 1.1 -> 1
                 float x = static_cast<float>(t / 0.35);
                 float c = 1.70158f;
                 float s = 1 + (c + 1) * std::pow(x - 1, 3.0f) + c * std::pow(x - 1, 2.0f);
                 e.scaleX = e.scaleY = std::max(0.0f, s);
                 e.alpha = std::min(1.0f, x * 2.5f);
             }
         }},
        {anim::kDespawn, despawning, despawningStill},
        {anim::kBeckon,
         [](Effect& e, double t) {
             // a hint's arrow: a swell and a brightening that come back every 0.9 s while it shows
             const float beat = static_cast<float>(0.5 - 0.5 * std::cos(t * 2 * kPi / 0.9));
             swell(e, 0.14f * beat);
             e.flash = {1, 1, 1, 1};
             e.flashAmount = 0.25f * beat;
         },
         [](Effect& e, double) {
             e.flash = kWhite; // brightened, and still
             e.flashAmount = 0.15f;
         }},
        {anim::kOnWin,
         [](Effect& e, double t) {
             swell(e, 0.06f * static_cast<float>(std::sin(t * 2 * kPi * 1.2)));
             e.flash = kGold;
             e.flashAmount = 0.25f + 0.1f * static_cast<float>(std::sin(t * 2 * kPi * 1.2));
         },
         [](Effect& e, double) {
             e.flash = kGold; // the glow without its pulse
             e.flashAmount = 0.25f;
         }},
        {anim::kCollect,
         [](Effect& e, double t) {
             swell(e, 0.3f * bump(t, 0.3));
             e.flash = kGold;
             e.flashAmount = 0.6f * fall(t, 0.3);
         },
         [](Effect& e, double t) {
             tint(e, kGold, t, 0.45); // a coin that lands shows as a short golden fade
         }},
        {anim::kComplete,
         [](Effect& e, double t) {
             swell(e, 0.15f * bump(t, 0.5));
             e.flash = kGreen;
             e.flashAmount = 0.6f * fall(t, 0.5);
         },
         [](Effect& e, double t) {
             tint(e, kGreen, t, 0.5);
         }},
        {anim::kFailed,
         [](Effect& e, double t) {
             float k = fall(t, 0.5);
             e.shake = shakeAt(t, 0.08f * k);
             e.flash = kRed;
             e.flashAmount = 0.6f * k;
         },
         [](Effect& e, double t) {
             tint(e, kRed, t, 0.5);
         }},
        // a bar is placed along this clip frame after frame: where it stands is its fill (animatorEffect)
        {anim::kProgress,
         [](Effect&, double) {
         }},
        {anim::kSettingsOutro, closing},
        {anim::kRatingOutro, closing},
        {anim::kLevelSelectorOutro, closing},
    };
    return table;
}

const StateResponse* responseTo(eng::AnimKey state) {
    for (const StateResponse& r : responses()) {
        if (r.state == state) {
            return &r;
        }
    }
    return nullptr;
}

} // namespace

bool hasResponse(eng::AnimKey state) {
    return responseTo(state) != nullptr;
}

Effect stateEffect(eng::AnimKey state, double t) {
    Effect e;
    if (state.empty() || t < 0) {
        return e;
    }
    if (const StateResponse* r = responseTo(state)) {
        const bool still = Plinthar::CurrentOptions.reducedMotion && r->still != nullptr;
        (still ? r->still : r->respond)(e, t);
    } else {
        swell(e, 0.1f * bump(t, 0.25)); // a state of the scene's own (a pedestrian's pose)
    }
    return e;
}

namespace {
// Where a bar's "Progress" clip was last placed, 0 .. 1, if it was.
std::optional<float> progressPlace(const eng::Animator& a) {
    const auto& recent = a.recent();
    for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
        if (it->kind == eng::AnimatorRequest::Kind::Play && it->name == anim::kProgress) {
            return std::clamp(it->value, 0.0f, 1.0f); // played from the start (-1): empty
        }
    }
    return std::nullopt;
}

// How long a rider takes to fade in where it gets off to, with less motion.
constexpr double kArrivalFade = 0.3;

// When a flag was last set on, as far as the controller's short history goes back (long ago if not).
double flagSince(const eng::Animator& a, eng::AnimKey flag) {
    const auto& recent = a.recent();
    for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
        if (it->kind == eng::AnimatorRequest::Kind::Flag && it->name == flag) {
            return it->realTime;
        }
    }
    return -1e9;
}
} // namespace

Effect animatorEffect(const eng::Animator& a, double now) {
    Effect e = stateEffect(a.currentState(), now - a.currentStateSince());
    // a progress bar is filled as far as its clip was placed; "Complete" fills it, "Failed" leaves it
    e.fill = a.currentState() == anim::kComplete ? std::optional<float>(1.0f) : progressPlace(a);
    // the latest trigger gets a small swell of its own
    const auto& recent = a.recent();
    for (auto it = recent.rbegin(); it != recent.rend(); ++it) {
        if (it->kind == eng::AnimatorRequest::Kind::Trigger) {
            swell(e, 0.1f * bump(now - it->realTime, 0.25));
            break;
        }
    }
    if (Plinthar::CurrentOptions.reducedMotion) {
        // a rider who gets off is placed where it runs to, and fades in there; nobody bobs
        if (a.GetBool(anim::kRunning)) {
            e.alpha *= std::clamp(static_cast<float>((now - flagSince(a, anim::kRunning)) / kArrivalFade),
                                  0.0f, 1.0f);
        }
        return e;
    }
    // riders running and people walking bob up and down
    if (a.GetBool(anim::kRunning) || a.GetFloat(anim::kMoveSpeed) > 0.05f) {
        float b = static_cast<float>(std::fabs(std::sin(now * 11.0)));
        e.shake.y += 0.08f * b;
        e.scaleY *= 1 + 0.05f * b;
    }
    return e;
}

} // namespace app::looks
