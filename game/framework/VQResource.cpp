#include "game/framework/VQResource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/scene/anim_states.h"
#include "game/shell/PlayerOptions.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/interface.h"
#include "platform/numbers.h"
#include "platform/ui.h"

namespace Plinthar {

namespace {

// A sum that stays at the ends of the int range instead of running past them.
int32_t saturatingAdd(int32_t a, int32_t b) {
    // Added in 64 bits, where two int32_t values cannot overflow, and only then clamped.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void setText(const eng::Ref<eng::Text>& label, std::string text) {
    if (eng::Text* t = label.get()) {
        t->text = std::move(text);
    }
}

void setText(const eng::Ref<eng::Text>& label, const eng::Message& m) {
    if (eng::Text* t = label.get()) {
        t->show(m);
    }
}

std::string whole(double v) {
    return eng::formatNoDecimals(v);
}

} // namespace

void VQResource::start() {
    audioSource = engine().FindObjectOfType<eng::AudioSource>();
    LoadResource();
}

void VQResource::LoadResource() {
    value = engine().prefs().GetInt(resourceCode, value);
    TotalEarned = engine().prefs().GetInt(resourceCode + kTotalSuffix, TotalEarned);
    shown = value;
    UpdateResourceUI();
}

void VQResource::update() {
    if (!refillable || isUpdating) {
        return;
    }
    if (value >= valueMax) {
        UpdateRefill(); // full: the countdown waits where it stands
        return;
    }
    if (refillTime <= 0) {
        return; // a countdown only runs from a positive time
    }
    refillTime -= engine().time().deltaTime;
    UpdateRefill();
    if (refillTime <= 0) {
        // Keeps update() from counting down while the refill is applied; UpdateRefillableValue()
        // clears it as its last step.
        isUpdating = true;
        UpdateRefillableValue();
    }
}

void VQResource::UpdateRefillableValue() {
    refillTime = kRefillSeconds;
    value = std::min(saturatingAdd(value, refillAmount), valueMax);
    engine().prefs().SetInt(resourceCode, value); // a refill is not earned: the total stays
    shown = value;
    UpdateResourceUI();
    UpdateRefill();
    isUpdating = false;
}

void VQResource::UpdateRefill() {
    if (!refillable) {
        return;
    }
    if (value == valueMax) {
        setText(refillText, kFull);
        return;
    }
    if (refillTime >= 60) {
        const double minutes = std::floor(refillTime / 60);
        const double seconds = std::floor(std::fmod(static_cast<double>(refillTime), 60.0));
        setText(refillText, eng::trn("{0} more in {1}m {2}s", "{0} more in {1}m {2}s", refillAmount)
                                .words(whole(refillAmount))
                                .words(whole(minutes))
                                .words(whole(seconds)));
    } else {
        // the nearest whole second, not the seconds passed: 59.7 shows as 60s
        setText(refillText, eng::trn("{0} more in {1}s", "{0} more in {1}s", refillAmount)
                                .words(whole(refillAmount))
                                .words(whole(refillTime)));
    }
}

void VQResource::UpdateResourceUI() {
    if (valueMax <= 0) {
        setText(valueText, eng::coinFigure(shown));
        return;
    }
    value = std::clamp(value, 0, valueMax); // in memory only: the store keeps what was added
    shown = std::clamp(shown, 0, valueMax);
    setText(valueText, whole(shown) + "/" + whole(valueMax));
    if (eng::Image* f = fill.get()) {
        f->fillAmount = static_cast<float>(shown) / static_cast<float>(valueMax);
    }
    setText(iconText, whole(level));
}

void VQResource::store() {
    engine().prefs().SetInt(resourceCode, value);
    engine().prefs().SetInt(resourceCode + kTotalSuffix, TotalEarned);
}

void VQResource::credit(int32_t amount) {
    value = saturatingAdd(value, amount);
    if (amount > 0) {
        TotalEarned = saturatingAdd(TotalEarned, amount);
    }
    store(); // before the display clamps the amount to the maximum
}

void VQResource::showValue(int32_t amount) {
    shown = std::min(saturatingAdd(shown, amount), value);
    UpdateResourceUI();
}

void VQResource::SetResource(int32_t setValue) {
    eng::PlayState(iconAnimator, scene::anim::kCollect);
    value = setValue;
    store();
    shown = value;
    UpdateResourceUI();
}

void VQResource::SetResource(int32_t setValue, int32_t setLevel) {
    level = setLevel;
    value = setValue;
    shown = value;
    UpdateResourceUI();
}

void VQResource::AddToResource(int32_t amount) {
    credit(amount);
    shown = value;
    UpdateResourceUI();
}

VQResource& VQResource::payee() {
    // the level manager's counter takes the payout; without one, the counter that sends the coins
    VQResource* counter = payeeOf ? payeeOf() : nullptr;
    return counter != nullptr ? *counter : *this;
}

void VQResource::CollectResource(int32_t collectValue, eng::Vec3 collectFrom, eng::Vec3 collectTo,
                                 int32_t collectAmount, float spread, float startScale, float /*gravity*/) {
    if (collectAmount < 1) {
        return;
    }
    const int32_t each = collectValue / collectAmount; // what does not divide evenly is not paid
    // The whole payout is stored now, in this frame's one write: coins still flying when the game is
    // closed are not lost, and none is paid twice. The flight only shows it.
    payee().credit(static_cast<int32_t>(int64_t{each} * collectAmount));
    for (int32_t i = collectAmount - 1; i >= 0; --i) {
        StartRoutine(flyCoin(each, static_cast<float>(i) * 0.03f, collectFrom, collectTo,
                             static_cast<float>(collectAmount), spread, startScale, Flight::Payout));
    }
}

void VQResource::PayAhead(int32_t amount) {
    payee().credit(amount);
}

void VQResource::FlyPaidCoin(eng::Vec3 collectFrom) {
    const eng::GameObject* coin = resourceObject.get();
    const eng::Vec2 to = coin != nullptr ? eng::screenPointOf(engine(), *coin) : eng::Vec2{};
    StartRoutine(flyCoin(1, 0, collectFrom, {to.x, to.y, 0}, 1, 0, 1, Flight::PaidAhead));
}

void VQResource::FakeCollect(eng::ObjectRef /*collectFrom*/, eng::ObjectRef /*collectTo*/,
                             int32_t /*collectAmount*/, float /*spread*/, float /*gravity*/) {}

// Turns reference pixels into screen pixels; without a canvas they count as equal.
float VQResource::canvasScale() const {
    const eng::Canvas* c = thisCanvas.get();
    return c != nullptr ? c->scaleFactor : 1.0f;
}

// A coin flies on the level clock: it stands still with the level behind a screen.
eng::Routine VQResource::flyCoin(int32_t addValue, float collectDelay, eng::Vec3 collectFrom,
                                 eng::Vec3 collectTo, float collectAmount, float spread, float startScale,
                                 Flight flight) {
    eng::GameObject* original = resourceObject.get();
    if (original == nullptr) {
        payee().showValue(addValue); // nothing to fly: the label shows the payout at once
        co_return;
    }
    eng::Engine& e = engine();
    const auto frameTime = [&e] {
        return e.time().deltaTime;
    };

    // Spawned behind the counter's own pieces; a payout's coins to the right of where it comes from.
    const int offset = flight == Flight::Payout ? e.random().range(50, 650) : 0;
    eng::GameObject& spawned = e.Instantiate(*original, &gameObject());
    const eng::ObjectRef newResourceObject(spawned);
    spawned.transform().setLocalRotation({});
    spawned.setActive(true);
    spawned.transform().setAsFirstSibling();
    eng::moveToScreenPoint(e, spawned,
                           {collectFrom.x + canvasScale() * static_cast<float>(offset), collectFrom.y});
    spawned.transform().setLocalScale({0.05f, 0.05f, 0.05f});
    if (eng::Image* look = CurrentOptions.reducedMotion ? spawned.getComponent<eng::Image>() : nullptr) {
        // With less motion the coin flies unseen, on the same path and clock, and shows only as the
        // counter's short golden fade as it lands.
        look->color.a = 0;
    }
    const auto position = [&] {
        return eng::screenPointOf(e, *newResourceObject);
    };

    float gravityDrop = -1;
    float spreadTimeout = std::clamp(collectAmount * 0.04f, 0.4f, 0.6f);
    if (spread > 0) {
        const eng::Vec3 p = e.random().insideUnitSphere();
        const eng::Vec2 spreadPosition = position() + eng::Vec2{p.x, p.y} * (spread * canvasScale());
        spawned.transform().setLocalEulerAngles({0, 0, static_cast<float>(e.random().range(-10, 10))});
        const eng::Vec3 spreadScale{startScale, startScale, startScale};
        while (spreadTimeout > collectDelay) {
            if (frameTime() <= 0) { // the level clock stands still: so does the coin, drop included
                co_await eng::NextFrame{};
                if (!newResourceObject) {
                    payee().showValue(addValue);
                    co_return;
                }
                continue;
            }
            gravityDrop *= 1.2f;
            eng::Transform& t = newResourceObject->transform();
            t.setLocalScale(eng::moveTowards(t.localScale(), spreadScale, frameTime() * 6));
            const float k = eng::clamp01(frameTime() * 15);
            const eng::Vec2 at = position();
            eng::moveToScreenPoint(
                e, *newResourceObject,
                {at.x + k * (spreadPosition.x - at.x), at.y + k * (spreadPosition.y + gravityDrop - at.y)});
            spreadTimeout -= frameTime();
            co_await eng::NextFrame{};
            if (!newResourceObject) {
                payee().showValue(addValue); // a coin taken away still counts on the label
                co_return;
            }
        }
    }

    // The flight ends within 50 reference pixels of the counter, and never closer than one screen pixel.
    const float arrival = std::max(50 * canvasScale(), 1.0f);
    const eng::Vec2 target{collectTo.x, collectTo.y};
    while ((position() - target).length() > arrival) {
        const float k = eng::clamp01(frameTime() * 10);
        const eng::Vec2 at = position();
        eng::moveToScreenPoint(e, *newResourceObject, at + (target - at) * k);
        eng::Transform& t = newResourceObject->transform();
        t.setLocalScale(eng::moveTowards(t.localScale(), {1, 1, 1}, frameTime() * 10));
        co_await eng::NextFrame{};
        if (!newResourceObject) {
            payee().showValue(addValue); // a coin taken away still counts on the label
            co_return;
        }
    }

    newResourceObject->transform().setLocalScale({1, 1, 1});
    e.Destroy(*newResourceObject);
    eng::PlayState(iconAnimator, scene::anim::kCollect);
    payee().showValue(addValue); // paid when the coins set off

    if (eng::AudioSource* source = audioSource.get();
        flight == Flight::Payout && source != nullptr && !soundCollect.empty()) {
        const int pick = e.random().range(0, static_cast<int>(soundCollect.size()));
        source->PlayOneShot(soundCollect[static_cast<size_t>(pick)]);
    }
}

void VQResource::visitRefs(eng::RefVisitor& v) {
    v(refillText);
    v(valueText);
    v(iconText);
    v(fill);
    v(thisCanvas);
    v(resourceObject);
    v(iconAnimator);
    v(audioSource);
}

} // namespace Plinthar
