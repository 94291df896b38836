#pragma once

namespace engine {

// A part of the engine that joins the frame loop (input, physics, UI events, drawing, sound).
// Systems run in the order they were added.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void PollInput() {}          // step 1 of a frame
    virtual void PhysicsStep(float) {}   // after every FixedUpdate pass
    virtual void AfterPhysicsStep() {}   // contact callbacks of that step
    virtual void AfterUpdate() {}        // after Update, routines and tweens
    virtual void Draw() {}               // after LateUpdate
    virtual void EndOfFrame() {}         // after destroys and a scene load
    virtual void BeforeSceneUnload() {}  // a scene load is about to remove the scene's objects
};

}  // namespace engine
