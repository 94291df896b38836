#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/ParticleSettings.h"
#include "platform/core/RandomStream.h"
#include "platform/render/BatchedSprites.h"

namespace engine {

class Sprite;

enum class SimulationSpace {
    Local,  // particles move with the emitter (a lantern's glow)
    World,  // particles stay where they were born (spray behind a moving wheel)
};

// A particle emitter: bursts and a steady stream of small pictures that fly, fall, turn, grow
// and fade over their lives, drawn as one batch. It runs on game time (at time scale 0 it stands
// still) and draws from its own random stream (Random::SeedForStream), so a seeded run repeats
// and emitters never change the game's own draws.
//
// Mirroring: a negative x scale on the emitter (or above it), or flipX, mirrors where particles
// are born and which way they fly.
class ParticleSystem : public BatchedSprites {
public:
    // Settings (defaults in brackets).
    std::shared_ptr<Sprite> sprite;                // the picture [none: plain squares]
    bool playOnAwake = true;                       // plays whenever the object becomes active
    float duration = 5;                            // seconds of one cycle
    bool looping = true;                           // cycles again and again
    float startDelay = 0;                          // seconds from Play to the first particle
    FloatRange startLifetime{5, 5};                // seconds
    FloatRange startSpeed{5, 5};                   // world units per second
    FloatRange startSize{1, 1};                    // world units (the picture's longer side)
    FloatRange startRotation{0, 0};                // degrees
    FloatRange angularVelocity{0, 0};              // degrees per second
    ColorRange startColor;                         // [white]
    Vector2 gravity{0, 0};                         // world units per second², in world axes
    float drag = 0;                                // share of speed lost per second
    SizeOverLifetime sizeOverLifetime;             // multiplies startSize [1]
    ColorOverLifetime colorOverLifetime;           // multiplies startColor, alpha too [white]
    float rateOverTime = 10;                       // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    EmitterShape shape;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;                       // births wait while this many live
    bool flipX = false;
    uint32_t randomSeed = 0;                       // 0: seeded through the game's seed;
                                                   // else the same pattern at every Play

    // Starts a cycle from its beginning; one that is playing goes on.
    void Play();
    // No more births; the living particles finish their lives.
    void Stop();
    // Removes every living particle.
    void Clear();
    // From Play until Stop, or until a cycle that does not loop has ended and its last
    // particle is gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    // Advances the emitter by dt seconds (the frame's game time in Update).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    size_t quadCount() const override { return particles_.size(); }
    const Texture* texture() const override;
    Bounds bounds() const override;
    void AppendQuads(std::vector<Vertex>& out) const override;

private:
    void Age(float dt);
    void Emit(float dt);
    void EmitCycle(float from, float to, float frameEnd);
    void Spawn(float age);
    void Step(Particle& p, float dt, Vector2 gravityHere) const;
    Vector2 GravityInSimulationSpace() const;
    void EndWhenDone();

    std::vector<Particle> particles_;
    RandomStream random_;
    bool playing_ = false;
    bool emitting_ = false;
    bool autoPlayPending_ = true;  // until Play or Stop is called, or the object wakes
    float delayLeft_ = 0;
    float cycleTime_ = 0;
    float rateCarry_ = 0;  // the share of the next steady birth already earned
};

}  // namespace engine
