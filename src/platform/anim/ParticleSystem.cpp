#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/Sprite.h"

namespace engine {
namespace {
// A frame can cover several short cycles; past this many the rest of the frame is dropped
// rather than stalling it (a content mistake such as a cycle of a millisecond).
constexpr int kMaxCyclesPerFrame = 64;
constexpr float kShortestCycle = 0.01f;
constexpr Color kWhite{1, 1, 1, 1};

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void ParticleSystem::Awake() { random_.Seed(randomSeed ? randomSeed : Random::SeedForStream()); }

void ParticleSystem::OnEnable() {
    if (playOnAwake && autoPlayPending_) Play();
    autoPlayPending_ = false;
}

void ParticleSystem::OnDisable() {
    // Like a switched-off light: nothing left hanging in the air, and it starts afresh when the
    // object comes back (playing again by itself if it plays on awake).
    Clear();
    playing_ = emitting_ = false;
    autoPlayPending_ = true;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    autoPlayPending_ = false;
    if (playing_ && emitting_) return;
    if (randomSeed) random_.Seed(randomSeed);
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    delayLeft_ = startDelay;
    rateCarry_ = 0;
}

void ParticleSystem::Stop() {
    autoPlayPending_ = false;
    playing_ = emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
    EndWhenDone();
}

void ParticleSystem::EndWhenDone() {
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Age(dt);
    if (emitting_) Emit(dt);
    EndWhenDone();
}

Vector2 ParticleSystem::GravityInSimulationSpace() const {
    if (simulationSpace == SimulationSpace::World) return gravity;
    // Gravity pulls down the screen whichever way the emitter is turned or mirrored.
    const Transform& t = transform();
    Vector3 origin = t.position();
    return (t.InverseTransformPoint(origin + Vector3{gravity.x, gravity.y, 0}) - t.InverseTransformPoint(origin)).xy();
}

void ParticleSystem::Step(Particle& p, float dt, Vector2 gravityHere) const {
    p.velocity += gravityHere * dt;
    if (drag > 0) p.velocity = p.velocity * std::max(0.0f, 1.0f - drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    p.age += dt;
}

void ParticleSystem::Age(float dt) {
    if (particles_.empty()) return;
    Vector2 g = GravityInSimulationSpace();
    for (Particle& p : particles_) Step(p, dt, g);
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Emit(float dt) {
    if (delayLeft_ > 0) {
        float waited = std::min(delayLeft_, dt);
        delayLeft_ -= waited;
        dt -= waited;
        if (dt <= 0) return;
    }
    float cycleLength = std::max(duration, kShortestCycle);
    float left = dt;  // of this frame, still to be run through the cycle
    for (int guard = 0; left > 0 && emitting_ && guard < kMaxCyclesPerFrame; ++guard) {
        float from = cycleTime_;
        float to = std::min(from + left, cycleLength);
        left -= to - from;
        EmitCycle(from, to, left);
        cycleTime_ = to;
        if (to < cycleLength) break;
        if (looping)
            cycleTime_ = 0;
        else
            emitting_ = false;
    }
}

// Births between cycle times [from, to); a particle born at cycle time c has lived (to - c) +
// after seconds by the end of the frame, so a long frame spreads births as a short one would.
void ParticleSystem::EmitCycle(float from, float to, float after) {
    float span = to - from;
    if (rateOverTime > 0 && span > 0) {
        float earned = rateCarry_ + rateOverTime * span;
        int births = static_cast<int>(std::floor(earned));
        for (int k = 1; k <= births; ++k) {
            float at = from + (static_cast<float>(k) - rateCarry_) / rateOverTime;
            Spawn((to - at) + after);
        }
        rateCarry_ = earned - static_cast<float>(births);
    }
    for (const ParticleBurst& b : bursts) {
        int first = 0;
        if (b.interval > 0 && from > b.time) first = static_cast<int>(std::ceil((from - b.time) / b.interval - 1e-6f));
        for (int j = first; b.cycles == 0 || j < b.cycles; ++j) {
            float at = b.time + static_cast<float>(j) * std::max(b.interval, 0.0f);
            if (at >= to) break;
            if (at >= from) {
                int count = random_.Range(std::min(b.minCount, b.maxCount), std::max(b.minCount, b.maxCount) + 1);
                for (int n = 0; n < count; ++n) Spawn((to - at) + after);
            }
            if (b.interval <= 0) break;
        }
    }
}

void ParticleSystem::Spawn(float age) {
    if (particles_.size() >= static_cast<size_t>(std::max(maxParticles, 0))) return;
    Vector2 at, heading;
    shape.Sample(random_, at, heading);
    Particle p;
    p.lifetime = std::max(startLifetime.Pick(random_), 1e-3f);
    float speed = startSpeed.Pick(random_);
    p.size = startSize.Pick(random_);
    p.rotation = startRotation.Pick(random_);
    p.angularVelocity = angularVelocity.Pick(random_);
    p.color = startColor.Pick(random_);
    if (flipX) at.x = -at.x, heading.x = -heading.x;

    if (simulationSpace == SimulationSpace::World) {
        // The emitter's turn, scale and mirroring place the birth and aim the flight.
        const Transform& t = transform();
        Vector3 origin = t.TransformPoint({0, 0, 0});
        Vector3 world = t.TransformPoint({at.x, at.y, 0});
        Vector2 aim = (t.TransformPoint({heading.x, heading.y, 0}) - origin).xy();
        float length = aim.magnitude();
        p.position = world.xy();
        p.z = world.z;
        p.velocity = (length > 1e-6f ? aim / length : heading) * speed;
    } else {
        p.position = at;
        p.velocity = heading * speed;
    }
    if (age > 0) Step(p, age, GravityInSimulationSpace());
    if (p.age < p.lifetime) particles_.push_back(p);
}

const Texture* ParticleSystem::texture() const { return sprite ? sprite->texture().get() : nullptr; }

Bounds ParticleSystem::bounds() const {
    const Transform& t = transform();
    if (particles_.empty()) return {t.position(), {}};
    float grow = 1;
    for (const auto& [at, value] : sizeOverLifetime.keys) grow = std::max(grow, value);
    Vector2 lo = particles_.front().position, hi = lo;
    float reach = 0;
    for (const Particle& p : particles_) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        reach = std::max(reach, p.size);
    }
    reach *= grow * 0.75f;  // half the longer side, turned to any angle
    lo -= {reach, reach};
    hi += {reach, reach};
    float z = t.position().z;
    if (simulationSpace == SimulationSpace::World) return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
    Vector3 corners[4] = {t.TransformPoint({lo.x, lo.y, 0}), t.TransformPoint({hi.x, lo.y, 0}),
                          t.TransformPoint({hi.x, hi.y, 0}), t.TransformPoint({lo.x, hi.y, 0})};
    Vector3 a = corners[0], b = corners[0];
    for (const Vector3& c : corners) {
        a = {std::min(a.x, c.x), std::min(a.y, c.y), z};
        b = {std::max(b.x, c.x), std::max(b.y, c.y), z};
    }
    return Bounds::FromMinMax(a, b);
}

void ParticleSystem::AppendQuads(std::vector<Vertex>& out) const {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Vector2 shapeOf{1, 1};  // the picture's sides as shares of its longer side
    if (sprite) {
        sprite->TexCoords(u0, v0, u1, v1);
        PixelRect r = sprite->rect();
        float longer = std::max(r.width, r.height);
        if (longer > 0) shapeOf = {r.width / longer, r.height / longer};
    }
    // Emitter-space particles are placed through the emitter's transform (affine: an origin and
    // two axis steps), which also turns, scales and mirrors their pictures.
    const bool local = simulationSpace == SimulationSpace::Local;
    const Transform& t = transform();
    Vector3 origin{}, ax{1, 0, 0}, ay{0, 1, 0};
    if (local) {
        origin = t.TransformPoint({0, 0, 0});
        ax = t.TransformPoint({1, 0, 0}) - origin;
        ay = t.TransformPoint({0, 1, 0}) - origin;
    }
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    out.reserve(out.size() + particles_.size() * 4);
    for (const Particle& p : particles_) {
        float life = p.age / p.lifetime;
        float size = p.size * sizeOverLifetime.Evaluate(life, 1.0f);
        Vertex v;
        PremultipliedBytes(Multiply(p.color, colorOverLifetime.Evaluate(life, kWhite)), v);
        float cs = 1, sn = 0;
        if (p.rotation != 0) {
            float r = p.rotation * Mathf::Deg2Rad;
            cs = std::cos(r), sn = std::sin(r);
        }
        float hx = 0.5f * size * shapeOf.x, hy = 0.5f * size * shapeOf.y;
        for (int i = 0; i < 4; ++i) {
            float x = sx[i] * hx, y = sy[i] * hy;
            Vector2 at{p.position.x + x * cs - y * sn, p.position.y + x * sn + y * cs};
            Vector3 w = local ? origin + ax * at.x + ay * at.y : Vector3{at.x, at.y, p.z};
            v.x = w.x, v.y = w.y, v.z = w.z;
            v.u = uv[i][0], v.v = uv[i][1];
            out.push_back(v);
        }
    }
}

}  // namespace engine
