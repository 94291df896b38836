#include "level/LevelComponents.h"

#include "level/GameplayManager.h"
#include "platform/content/Registry.h"

void RegisterLevelComponents() {
    engine::Registry::Get().Add<GameplayManager>("GameplayManager").Operation("ChangeScene", &GameplayManager::ChangeScene);
}
