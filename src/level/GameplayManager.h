#pragma once
#include <string>

#include "platform/core/Component.h"

// One in every level, standing at the truck's start: creates the chosen vehicle there when the
// level is created (the kid car of a kid-car ride, otherwise the stored truck) and offers the
// level's way out, ChangeScene.
class GameplayManager : public engine::Component {
public:
    void Awake() override;
    void ChangeScene(std::string sceneName);

    // The template the stored choice asks for: the kid car of a ride, otherwise the stored truck
    // (the first one when the stored number names none).
    static std::string ChosenTemplate();
    engine::GameObject* playerCar() const { return playerCar_.get(); }

private:
    engine::Ref<engine::GameObject> playerCar_;
};
