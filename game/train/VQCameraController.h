#pragma once
// A camera rig: its object moves toward a followed object (never below a minimum height) along a
// spherical path about the world origin, and slides its camera along the rig's z axis to a zoom
// offset. With nothing to follow it leaves the rig and the camera where the scene put them.

#include "platform/component.h"
#include "platform/instance_slot.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace eng {
class Animator;
class Camera;
} // namespace eng

namespace Plinthar {

class VQCameraController : public eng::ComponentOf<VQCameraController> {
public:
    static inline eng::InstanceSlot<VQCameraController> Instance;

    eng::ObjectRef thisTransform;
    eng::Ref<eng::Camera> thisCamera;
    eng::Ref<eng::Animator> thisAnimator; // nothing plays it
    eng::Vec3 initialCameraPosition;
    eng::Vec3 targetPosition;
    eng::ObjectRef followTarget;
    float minimumHeight = -6;
    float moveSpeed = 10;
    float targetZoom = 100;
    float zoomSpeed = 10;

    void awake() override;
    void update() override;
    void SetTarget(eng::ObjectRef setValue) { followTarget = setValue; }
    void SetTargetZoom(float setValue) { targetZoom = setValue; }

    void visitRefs(eng::RefVisitor& v) override {
        v(thisTransform);
        v(thisCamera);
        v(thisAnimator);
        v(followTarget);
    }
};

} // namespace Plinthar
