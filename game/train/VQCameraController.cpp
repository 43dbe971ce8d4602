/*
 * Moves the rig and its camera by a share of the remaining distance each frame, a share that grows
 * with the frame time. The goal is rebuilt every update, so a moving target is followed without
 * extra state. The zoom is measured from the camera position stored in awake.
 */
#include "game/train/VQCameraController.h"

#include <algorithm>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace Plinthar {

void VQCameraController::awake() {
    if (!eng::claimInstanceSlot(Instance, *this)) {
        return;
    }
    thisTransform = gameObject();
    thisCamera = gameObject().getComponentInChildren<eng::Camera>();
    thisAnimator = gameObject().getComponentInChildren<eng::Animator>();
    if (const eng::Camera* c = thisCamera.get()) {
        initialCameraPosition = c->transform().localPosition();
    }
}

void VQCameraController::update() {
    const eng::GameObject* target = followTarget.get();
    if (target == nullptr) {
        return;
    }
    const float dt = engine().time().deltaTime;
    const eng::Vec3 t = target->transform().position();
    targetPosition = {t.x, std::max(t.y, minimumHeight), t.z};
    transform().setPosition(eng::slerp(transform().position(), targetPosition, moveSpeed * dt));
    if (eng::Camera* cam = thisCamera.get()) {
        eng::Transform& ct = cam->transform();
        const eng::Vec3 c = ct.localPosition();
        const eng::Vec3 zoomed = initialCameraPosition + eng::Vec3{0, 0, 1} * targetZoom;
        // With zoomSpeed 10, a 0.02 s frame covers 0.2 of the gap; without the clamp, a frame
        // longer than 0.1 s would overshoot.
        const float f = std::clamp(zoomSpeed * dt, 0.0f, 1.0f);
        ct.setLocalPosition(c + (zoomed - c) * f);
    }
}

} // namespace Plinthar
