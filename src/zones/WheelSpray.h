#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
class Transform;
}  // namespace engine

// The spray of water or mud thrown from the truck's rear wheel, shared by the mud and water zones
// and the solid spray surfaces. One wheel's spin, found on the first frame, decides which way the
// spray flies (and, in a zone, whether it flies at all) for the zone's whole life.
class WheelSpray : public engine::Component {
public:
    // The spray; when the scene leaves it empty, the first emitter on this object or beneath it.
    engine::Ref<engine::ParticleSystem> waterParticles;

    void Start() override;

protected:
    // The body whose spin decides: the first object tagged "Wheel" found on the first frame. A
    // zone that found none then (or whose truck went) looks again when it needs one.
    engine::Rigidbody2D* SpinningWheel();
    // Plays the spray at the rear wheel, mirrored when the deciding wheel turns counter-clockwise
    // (the truck rolling back), so it always flies out behind the tyre.
    void Throw(const engine::Transform& rearWheel);
    void StopSpray();

    static constexpr const char* kRearWheelName = "BackWheel";

private:
    engine::Ref<engine::Rigidbody2D> FindWheel() const;
    engine::Ref<engine::Rigidbody2D> wheel;
};
