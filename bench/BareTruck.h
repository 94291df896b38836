/*
 * Builds a Box2D world from plain points and template JSON, then drives it one fixed step at a
 * time. The RawTrack constructor lays the ground and assembles the truck, reading its numbers
 * through the JSON helpers. Step depends on that finished setup and carries the growing
 * acceleration over from call to call, so a run's outcome depends on how many steps were taken.
 * x() gives the distance reached, for comparison with another simulation.
 */
#pragma once
// The bare Box2D world the engine's physics is measured against: the same truck on the same ground,
// built on Box2D itself from the truck's template, with no engine in between.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/content/ContentLoader.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace bench {

using nlohmann::json;

inline const std::filesystem::path kContent = BONERALLY_CONTENT_DIR;
constexpr float kStep = engine::Time::kFixedStep;

inline json ReadJson(const std::filesystem::path& file) { return engine::ContentLoader::ReadJsonFile(file); }

inline b2Vec2 Vec(const json& j) { return {j[0].get<float>(), j[1].get<float>()}; }

// Returns the index-th component of the given type, counting from 0. The decrement sits behind &&,
// so only components of that type use up the index: with A, B, A and index 1, the first A lowers
// it to 0 and the second A is returned. The reference points into `object`, which must outlive it.
inline const json& ComponentOf(const json& object, const std::string& type, int index = 0) {
    for (const json& c : object["components"])
        if (c["type"] == type && index-- == 0) return c;
    throw std::runtime_error("no " + type + " on " + object.value("name", "?"));
}

// The same bodies on Box2D itself: the track's ground as a chain, the first truck's chassis polygon
// with its two sensors, two circle wheels on spring wheel joints; masses, friction and springs from
// the template. Gas is given the way the controller gives it, so the truck travels the same road.
struct RawTrack {
    b2World world{b2Vec2(0.0f, -9.81f)};
    // The world owns the bodies and frees them with itself; these pointers only borrow them.
    b2Body* chassis = nullptr;
    b2Body* wheels[2] = {};
    float acceleration = 0.1f, maxAcceleration = 1, maxSpeed = 5;

    // `ground`: the ground's points left to right; `start`: where the truck stands.
    RawTrack(std::vector<b2Vec2> ground, float friction, b2Vec2 start) {
        BuildGround(std::move(ground), friction);
        // The base truck holds the first truck's own values.
        BuildTruck(ReadJson(kContent / "templates" / "MonsterTrucks" / "MonsterTruckBase.json"), start);
    }

    void BuildGround(std::vector<b2Vec2> points, float friction) {
        std::reverse(points.begin(), points.end());  // Box2D's chains are solid on their right
        b2BodyDef def;
        b2Body* ground = world.CreateBody(&def);
        b2ChainShape chain;
        // The last two arguments are ghost vertices, which let Box2D treat the chain's ends as if
        // the ground ran straight on: ends (10,0), (8,1) give (12,-1). At least two points are
        // needed.
        chain.CreateChain(points.data(), static_cast<int32>(points.size()), 2.0f * points[0] - points[1],
                          2.0f * points.back() - points[points.size() - 2]);
        b2FixtureDef fixture;
        fixture.shape = &chain;
        fixture.friction = friction;
        // CreateFixture clones the shape, so the local chain may go out of scope.
        ground->CreateFixture(&fixture);
    }

    // Call this after the fixtures are attached, because it rescales the inertia Box2D derived
    // from them. Adding a fixture with density later would recompute the mass and discard these
    // values.
    static void SetMass(b2Body* body, float mass, b2Vec2 centre) {
        b2MassData shape;
        body->GetMassData(&shape);  // density 1: the shapes' own spread
        b2MassData md;
        md.mass = mass;
        md.center = centre;
        // Box2D gives and takes inertia about the body's origin, so this moves it to the old
        // centre, scales it by mass and moves it out to the new centre. Mass 2, I 5, centre (1,0)
        // changed to mass 4, centre (0,0.5) gives (5 - 2) * 2 + 4 * 0.25 = 7.
        md.I = (shape.I - shape.mass * b2Dot(shape.center, shape.center)) * (mass / shape.mass) + mass * b2Dot(centre, centre);
        body->SetMassData(&md);
    }

    void BuildTruck(const json& truck, b2Vec2 at) {
        const json& body = truck["children"][0];
        const float scale = body["scale"][0].get<float>();
        const json& controller = ComponentOf(body, "CarControllerNew");
        acceleration = controller["accelerationSpeed"].get<float>();
        maxAcceleration = controller["maxAccelerationSpeed"].get<float>();
        maxSpeed = controller["maxSpeed"].get<float>();

        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = at;
        def.angularDamping = ComponentOf(body, "Rigidbody2D")["angularDrag"].get<float>();
        chassis = world.CreateBody(&def);
        std::vector<b2Vec2> outline;
        for (const json& p : ComponentOf(body, "PolygonCollider2D")["points"]) outline.push_back(scale * Vec(p));
        b2PolygonShape hull;
        // Set keeps the convex hull of the points and accepts at most b2_maxPolygonVertices of
        // them.
        hull.Set(outline.data(), static_cast<int32>(outline.size()));
        b2FixtureDef solid;
        solid.shape = &hull;
        solid.density = 1;
        solid.friction = ComponentOf(body, "PolygonCollider2D")["friction"].get<float>();
        chassis->CreateFixture(&solid);
        for (const json& child : body["children"]) {
            // The const operator[] needs the key to exist, so children without components must be
            // skipped before the lookup.
            if (!child.contains("components")) continue;
            const json& box = ComponentOf(child, "BoxCollider2D");
            b2Vec2 centre = child.contains("position") ? scale * Vec(child["position"]) : b2Vec2(0, 0);
            if (box.contains("offset")) centre += scale * Vec(box["offset"]);
            b2PolygonShape sensorShape;
            // SetAsBox takes half extents, hence the division by 2.
            sensorShape.SetAsBox(scale * box["size"][0].get<float>() / 2, scale * box["size"][1].get<float>() / 2, centre, 0);
            b2FixtureDef sensor;
            sensor.shape = &sensorShape;
            sensor.isSensor = true;
            // Zero density keeps the sensors out of the mass and inertia that SetMass reads.
            sensor.density = 0;
            chassis->CreateFixture(&sensor);
        }
        const json& marker = body["children"][0];
        SetMass(chassis, ComponentOf(body, "Rigidbody2D")["mass"].get<float>(), Vec(marker["position"]));

        for (int i = 0; i < 2; ++i) {
            const json& wheel = truck["children"][1 + i];  // back, then front
            const json& rigid = ComponentOf(wheel, "Rigidbody2D");
            const json& circle = ComponentOf(wheel, "CircleCollider2D");
            b2BodyDef wdef;
            wdef.type = b2_dynamicBody;
            wdef.position = at + Vec(wheel["position"]);
            wdef.gravityScale = rigid["gravityScale"].get<float>();
            wdef.angularDamping = rigid["angularDrag"].get<float>();
            wheels[i] = world.CreateBody(&wdef);
            b2CircleShape shape;
            shape.m_radius = circle["radius"].get<float>() * wheel["scale"][0].get<float>();
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1;
            fixture.friction = circle["friction"].get<float>();
            fixture.restitution = circle["bounciness"].get<float>();
            wheels[i]->CreateFixture(&fixture);
            SetMass(wheels[i], rigid["mass"].get<float>(), b2Vec2(0, 0));

            // The i-th wheel joint on the chassis belongs to the i-th wheel, so both lists must
            // keep the same order.
            const json& joint = ComponentOf(body, "WheelJoint2D", i);
            b2WheelJointDef jdef;
            jdef.Initialize(chassis, wheels[i], wheels[i]->GetPosition(), b2Vec2(0, 1));
            jdef.enableMotor = false;
            // The conversion uses the masses of both bodies, so both SetMass calls must come
            // first. Masses 3 and 1 act as 3 * 1 / (3 + 1) = 0.75.
            b2LinearStiffness(jdef.stiffness, jdef.damping, joint["suspension"]["frequency"].get<float>(),
                              joint["suspension"]["dampingRatio"].get<float>(), chassis, wheels[i]);
            world.CreateJoint(&jdef);
        }
    }

    void Step() {
        // Closes a fixed share of the remaining gap each step, even when no impulse follows: from
        // 0.1 toward 1 with a 0.02 s step, the first result is 0.118.
        acceleration += (maxAcceleration - acceleration) * kStep;
        const b2Vec2 v = chassis->GetLinearVelocity();
        // 2000 degrees a second in radians, about 34.9.
        const float limit = 2000.0f * b2_pi / 180.0f;
        bool spinning = std::fabs(wheels[0]->GetAngularVelocity()) >= limit || std::fabs(wheels[1]->GetAngularVelocity()) >= limit;
        // Negative impulses turn the wheels clockwise, which rolls the truck toward +x. They are
        // not scaled by the step length, so a different kStep would change the drive.
        if (v.x + std::fabs(v.y) < maxSpeed && !spinning)
            for (b2Body* wheel : wheels) wheel->ApplyAngularImpulse(-acceleration, true);
        world.Step(kStep, engine::PhysicsWorld::kVelocityIterations, engine::PhysicsWorld::kPositionIterations);
    }
    float x() const { return chassis->GetPosition().x; }
};

}  // namespace bench
