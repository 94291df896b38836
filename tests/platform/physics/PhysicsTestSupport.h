/*
 * Gives the physics tests a ready world, short ways to build objects in it, and a recorder for
 * contact callbacks. The fixture owns a World with a PhysicsWorld attached, and its builders
 * return references to objects that the World holds. Tests advance time through Step or StepUntil,
 * one fixed step per frame, and then read bodies, transforms or the recorded entries.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"

namespace physics_test {

using namespace engine;

// Writes down every contact callback its object hears, as "CollisionEnter:Other".
class ContactLog : public Component {
public:
    // Kept in the order heard and not cleared between steps, so counts cover the whole test so
    // far.
    std::vector<std::string> entries;
    std::function<void(const std::string& kind, Collider2D& other)> onEvent;  // acts inside a callback
    std::function<void(Collision2D&)> onCollision;

    // An empty `other` matches any partner. The colon is part of the prefix, so "Collision" does
    // not match "CollisionEnter:Ground", while "CollisionEnter" does.
    int Count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (const auto& e : entries)
            if (e.rfind(kind + ":", 0) == 0 && (other.empty() || e == kind + ":" + other)) ++n;
        return n;
    }
    // Index of the first entry, or -1.
    int IndexOf(const std::string& entry) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry) return static_cast<int>(i);
        return -1;
    }

    void OnTriggerEnter2D(Collider2D& o) override { Note("TriggerEnter", o); }
    void OnTriggerStay2D(Collider2D& o) override { Note("TriggerStay", o); }
    void OnTriggerExit2D(Collider2D& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter2D(Collision2D& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay2D(Collision2D& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit2D(Collision2D& c) override { NoteCollision("CollisionExit", c); }

private:
    // `onCollision` runs before the entry is written and `onEvent` after it, so a handler in
    // `onEvent` already finds its own event in `entries`. Trigger callbacks skip this method and
    // reach `onEvent` alone.
    void NoteCollision(const std::string& kind, Collision2D& c) {
        if (onCollision) onCollision(c);
        Note(kind, c.collider());
    }
    void Note(const std::string& kind, Collider2D& other) {
        entries.push_back(kind + ":" + other.name());
        if (onEvent) onEvent(kind, other);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    // The order of these two matters: `physics` is built from `world`, and members are destroyed
    // in reverse, so the world outlives it.
    World world;
    PhysicsWorld physics{world};

    // A frame of exactly one fixed step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Frame(Time::kFixedStep);
    }

    // The position is local when a parent is given and in world space otherwise: {1, -1} under a
    // parent at (0, 10) lands at (1, 9).
    GameObject& Make(const std::string& name, Vector2 position, Transform* parent = nullptr) {
        GameObject& o = world.CreateGameObject(name, parent);
        if (parent)
            o.transform().SetLocalPosition(position);
        else
            o.transform().SetPosition(position);
        return o;
    }

    // A static box whose top face is at `top`.
    GameObject& Ground(const std::string& name, float left, float right, float top = 0) {
        // The box is 1 m high, so its centre lies half a metre under `top`: edges -5 and 5 with
        // top 0 give centre (0, -0.5) and size 10 x 1.
        GameObject& o = Make(name, {(left + right) / 2, top - 0.5f});
        o.SetTag("Ground");
        o.AddComponent<BoxCollider2D>().SetSize({right - left, 1});
        return o;
    }

    GameObject& DynamicBox(const std::string& name, Vector2 position, Vector2 size = {1, 1}) {
        GameObject& o = Make(name, position);
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<BoxCollider2D>().SetSize(size);
        return o;
    }

    GameObject& DynamicCircle(const std::string& name, Vector2 position, float radius = 0.5f) {
        GameObject& o = Make(name, position);
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<CircleCollider2D>().SetRadius(radius);
        return o;
    }

    // The object must have a Rigidbody2D, as the pointer is dereferenced unchecked.
    static Rigidbody2D& Body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }

    // Steps until `done` holds (at most `limit` steps); returns the steps taken, or -1.
    int StepUntil(const std::function<bool()>& done, int limit = 300) {
        // Steps before it asks, so success is at least 1 even if the condition already held.
        // Callers compare with 0 to tell it from the -1 of a timeout, which by default comes after
        // 6 s of game time.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }
};

}  // namespace physics_test
