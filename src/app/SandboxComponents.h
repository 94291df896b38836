#pragma once
#include <string>

#include "platform/core/Component.h"

// Sandbox: a trigger zone that counts how often objects with a given tag enter it, into a
// preference, so a headless run's report shows the physics and the store working together.
class TriggerCounter : public engine::Component {
public:
    std::string countedTag = "Player";
    std::string preferenceKey = "SandboxEntries";

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    static void Register();
};

// Sandbox: puts a vehicle from a template where it stands when the scene is created. The program's
// --truck and --kid-car options choose another vehicle for every spawner of the run.
class VehicleSpawner : public engine::Component {
public:
    std::string templatePath = "MonsterTrucks/MonsterTruck1";
    static inline std::string overrideTemplate;

    void Awake() override;
    static void Register();
};
