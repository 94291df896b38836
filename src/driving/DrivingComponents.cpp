/*
 * Fills the registry with the driving components, pairing text names with pointers to their fields
 * and operations. Both truck types go through TruckSettings, which adds the shared settings and
 * hands the entry back so that a type can append its own. Truck members found at run time, such as
 * the body and the engine sound, are not listed.
 */
#include "driving/DrivingComponents.h"

#include "driving/BackgroundLayers.h"
#include "driving/CameraFollow.h"
#include "driving/CarControllerAI.h"
#include "driving/CarControllerNew.h"
#include "driving/CarInput.h"
#include "driving/GroundedChecker.h"
#include "driving/WheelParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/Sprite.h"

using namespace engine;

namespace {
// A template because both trucks inherit these members but each needs an entry of its own type; a
// setting added here once reaches both.
template <class T>
ComponentType<T> TruckSettings(ComponentType<T> type) {
    return type.Field("centerOfMass", &T::centerOfMass)
        .Field("motorWheelBack", &T::motorWheelBack)
        .Field("motorWheelFront", &T::motorWheelFront)
        .Field("frontMotorWheelRigidBody", &T::frontMotorWheelRigidBody)
        .Field("backMotorWheelRigidBody", &T::backMotorWheelRigidBody)
        .Field("accelerationSpeed", &T::accelerationSpeed)
        .Field("backMaxSpeed", &T::backMaxSpeed)
        .Field("maxAccelerationSpeed", &T::maxAccelerationSpeed)
        .Field("maxSpeed", &T::maxSpeed)
        .Field("jumpForce", &T::jumpForce)
        .Field("decelerationSpeed", &T::decelerationSpeed)
        .Field("isMobile", &T::isMobile)
        .Field("canJump", &T::canJump)
        .Field("isEnabled", &T::isEnabled)
        .Field("carSprites", &T::carSprites)
        .Field("Multiplyer", &T::Multiplyer)
        .Field("minP", &T::minP)
        .Field("maxP", &T::maxP)
        .Operation("Acceleration", &T::Acceleration)
        .Operation("Brake", &T::Brake)
        .Operation("GasBrakeRelease", &T::GasBrakeRelease)
        .Operation("CarJump", &T::CarJump)
        .Operation("UnlockRotation", &T::UnlockRotation)
        .Operation("EngineSoundMobile", &T::EngineSoundMobile)
        .Operation("EngineSoundEditor", &T::EngineSoundEditor)
        .Operation("EngineSoundMin", &T::EngineSoundMin);
}
}  // namespace

void RegisterDrivingComponents() {
    auto& r = Registry::Get();
    // Only this truck has the horn choice, so it is chained after the shared settings.
    TruckSettings(r.Add<CarControllerNew>("CarControllerNew")).Field("isMonsterTruck", &CarControllerNew::isMonsterTruck);
    TruckSettings(r.Add<CarControllerAI>("CarControllerAI"));
    r.Add<CarInput>("CarInput")
        .Field("carController", &CarInput::carController)
        .Operation("Gas", &CarInput::Gas)
        .Operation("Brake", &CarInput::Brake)
        .Operation("ReleaseGasBrake", &CarInput::ReleaseGasBrake)
        .Operation("Jump", &CarInput::Jump);
    // GroundedChecker does not search for its truck, so the handle has to be set from outside,
    // through this field.
    r.Add<GroundedChecker>("GroundedChecker").Field("carController", &GroundedChecker::carController);
    r.Add<WheelFrictionController>("WheelFrictionController");
    // No fields are listed: the tuning comes from the defaults in the class and the narrow-screen
    // change in its Start.
    r.Add<CameraFollow>("CameraFollow");
    r.Add<BackgroundFollow>("BackgroundFollow")
        .Field("backGround1", &BackgroundFollow::backGround1)
        .Field("backGround2", &BackgroundFollow::backGround2);
    r.Add<BackgroundFrontFollow>("BackgroundFrontFollow");
    r.Add<ScrollBackground>("ScrollBackground").Field("speed", &ScrollBackground::speed);
    r.Add<BackgroundResizer>("BackgroundResizer");
    r.Add<CarDragController>("CarDragController");
}
