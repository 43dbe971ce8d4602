/*
 * Connects a component to its engine through the object that owns it. The forwarding calls hand
 * over the component itself along with their arguments, and they need an owner to be set.
 */
#include "platform/component.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

#include "platform/engine.h"

namespace eng {

std::string Component::typeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Copies the text before the buffer is freed; if demangling fails, the raw name is used and
    // freeing null does nothing.
    std::string out = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled); // NOLINT: the demangler hands out malloc'd text
    // Keeps what follows the last "::", so eng::Animator becomes Animator.
    if (auto p = out.rfind("::"); p != std::string::npos) {
        out = out.substr(p + 2);
    }
    return out;
}

void Component::setEnabled(bool on) {
    // Setting the same state again stops here, so the engine is told of real changes only.
    if (enabled_ == on) {
        return;
    }
    enabled_ = on;
    // Without an owner the flag is still stored, but there is no engine to notify.
    if (owner_ != nullptr) {
        owner_->engine().componentEnabledChanged(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && woken_ && owner_->isLive();
}
Transform& Component::transform() const {
    return owner_->transform();
}
Engine& Component::engine() const {
    return owner_->engine();
}
RoutineHandle Component::StartRoutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine));
}
void Component::StopAllRoutines() {
    engine().StopAllRoutines(*this);
}
void Component::Invoke(std::string_view name, float delaySeconds) {
    engine().Invoke(*this, name, delaySeconds);
}
void Component::CancelInvoke(std::string_view name) {
    engine().CancelInvoke(*this, name);
}

} // namespace eng
