#pragma once
// A counter of one currency (coins in this game): its amount and the lifetime total of everything
// earned, both kept in the preference store under the counter's code, an optional refill over time
// up to a maximum, its display, and the flying coins that carry a payout from a point of the screen
// to the counter's icon. A payout is stored whole the moment it is made, so a game stopped while its
// coins fly keeps all of them; the label then rises coin by coin as they arrive.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/lang.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/routine.h"

namespace eng {
class Animator;
class AudioSource;
class Canvas;
class Image;
class Text;
} // namespace eng

namespace Plinthar {

class VQResource : public eng::ComponentOf<VQResource> {
public:
    static constexpr const char* kTotalSuffix = "TOTAL"; // the total's key: the code followed by this
    static constexpr const char* kFull = eng::N_("Full");
    static constexpr float kRefillSeconds = 60; // every countdown after the first

    int32_t value = 0;       // also the default of the stored read; what the store holds
    int32_t shown = 0;       // what the label shows: behind `value` while paid coins are in flight
    int32_t TotalEarned = 0; // the sum of every positive addition
    int32_t valueMax = 0;    // 0 or less: no maximum
    float refillTime = 0;    // seconds left until the next refill
    int32_t refillAmount = 5;
    bool refillable = false;
    eng::Ref<eng::Text> refillText;
    std::string resourceCode = "XX"; // names the stored entries
    int32_t level = 0;               // shown on iconText
    eng::Ref<eng::Text> valueText;
    bool isUpdating = false; // while a refill is applied
    eng::LookKey icon;       // the currency's picture; nothing here draws it
    eng::Ref<eng::Text> iconText;
    eng::Ref<eng::Image> fill; // filled to value / valueMax
    eng::Ref<eng::Canvas> thisCanvas;
    eng::ObjectRef resourceObject; // copies of it fly; where it stands is where they land
    eng::Ref<eng::Animator> iconAnimator;
    eng::Ref<eng::AudioSource> audioSource; // found in the start step
    std::vector<eng::ClipRef> soundCollect; // one picked at random for every coin that arrives
    // Set by the level manager: the counter a payout goes to (its coin counter), or null when this
    // counter keeps what it sends.
    std::function<VQResource*()> payeeOf;

    void start() override;
    void update() override;
    void visitRefs(eng::RefVisitor& v) override;

    void LoadResource();
    void UpdateResourceUI();
    void UpdateRefill();
    void SetResource(int32_t setValue);
    // For the display only: nothing is stored.
    void SetResource(int32_t setValue, int32_t setLevel);
    void AddToResource(int32_t amount);
    // Pays `collectValue` at once (what divides evenly by `collectAmount`) and lets `collectAmount`
    // coins fly from `collectFrom` to `collectTo` (screen points, the interface's world space), each
    // raising the label by its share as it lands; `gravity` is taken and not used.
    void CollectResource(int32_t collectValue, eng::Vec3 collectFrom, eng::Vec3 collectTo,
                         int32_t collectAmount, float spread, float startScale, float gravity);
    // Pays `amount` at once and leaves the label where it is: coins flown later with FlyPaidCoin
    // show it, one each.
    void PayAhead(int32_t amount);
    // One coin of a payout made ahead flies from `collectFrom` (a screen point) to the counter, with
    // no sound of its own, and raises the label by one as it lands.
    void FlyPaidCoin(eng::Vec3 collectFrom);
    // Kept interface: does nothing.
    void FakeCollect(eng::ObjectRef collectFrom, eng::ObjectRef collectTo, int32_t collectAmount,
                     float spread, float gravity);

private:
    // A payout's coin sets off to the right of where the payout comes from and rings as it lands; a
    // coin paid ahead sets off from its own point and lands quietly.
    enum class Flight : uint8_t { Payout, PaidAhead };
    void UpdateRefillableValue();
    void store();
    void credit(int32_t amount);    // stored at once; the label stays
    void showValue(int32_t amount); // the label rises toward the stored amount
    VQResource& payee();            // the counter a payout of this one's coins goes to
    eng::Routine flyCoin(int32_t addValue, float collectDelay, eng::Vec3 collectFrom, eng::Vec3 collectTo,
                         float collectAmount, float spread, float startScale, Flight flight);
    float canvasScale() const;
};

} // namespace Plinthar
