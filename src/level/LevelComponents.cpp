#include "level/LevelComponents.h"

#include "level/GameplayManager.h"
#include "level/TerrainRenderer.h"
#include "level/TrackTiles.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/content/Registry.h"

using namespace engine;

void RegisterLevelComponents() {
    auto& r = Registry::Get();
    r.Add<GameplayManager>("GameplayManager").Operation("ChangeScene", &GameplayManager::ChangeScene);
    r.Add<TerrainRenderer>("TerrainRenderer")
        .Field("sprite", &TerrainRenderer::sprite)
        .Field("color", &TerrainRenderer::color)
        .Field("sortingOrder", &TerrainRenderer::sortingOrder)
        .Enum("part", &TerrainRenderer::part, {{"Fill", TerrainRenderer::Part::Fill}, {"Edge", TerrainRenderer::Part::Edge}})
        .Field("depth", &TerrainRenderer::depth)
        .Field("edgeAbove", &TerrainRenderer::edgeAbove)
        .Field("edgeBelow", &TerrainRenderer::edgeBelow);
    r.Add<TrackTiles>("TrackTiles")
        .Field("track", &TrackTiles::track)
        .Field("before", &TrackTiles::before)
        .Field("after", &TrackTiles::after);
}
