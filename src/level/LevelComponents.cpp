/*
 * Binds string names to the level's component classes and to chosen members of each: data as
 * fields, enum members as word tables, methods as operations. RegisterLevelComponents is the way
 * in; it runs RegisterLevelPlay first, and both write to the one registry that Registry::Get
 * returns. The strings are the contract with the scene files, so a C++ member can be renamed
 * freely, while changing its string breaks the content that uses it.
 */
#include "level/LevelComponents.h"

#include "level/Baloon.h"
#include "level/BeachBall.h"
#include "level/BeachUmbrella.h"
#include "level/Bone.h"
#include "level/BoneManager.h"
#include "level/GameplayManager.h"
#include "level/LanternParticles.h"
#include "level/LevelEnd.h"
#include "level/Obstacle.h"
#include "level/PanelButtonRow.h"
#include "level/PanelCompletedMenuButton.h"
#include "level/PauseButton.h"
#include "level/Rope.h"
#include "level/TerrainRenderer.h"
#include "level/TrackTiles.h"
#include "level/UICoinText.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/content/Registry.h"

using namespace engine;

namespace {
// Bones and the coin counter, the props, the panels and the finish line.
void RegisterLevelPlay() {
    auto& r = Registry::Get();
    r.Add<Bone>("Bone");
    // Operations may differ in their parameters: BoneCollected takes the bone's tag, BaloonPopped
    // takes nothing. coinsCollected is public but not registered, so this table gives content no
    // way to preset a run's count.
    r.Add<BoneManager>("BoneManager").Operation("BoneCollected", &BoneManager::BoneCollected).Operation("BaloonPopped", &BoneManager::BaloonPopped);
    r.Add<UICoinText>("UICoinText").Operation("UpdateCoinCount", &UICoinText::UpdateCoinCount);
    r.Add<Baloon>("Baloon").Field("baloons", &Baloon::baloons).Field("baloonSprites", &Baloon::baloonSprites);
    r.Add<BeachBall>("BeachBall");
    r.Add<BeachUmbrella>("BeachUmbrella");
    r.Add<Obstacle>("Obstacle");
    // Only the gap between sparkles can be set here; the quiet first second comes from the private
    // cooldown_, which starts at 1.
    r.Add<LanternParticles>("LanternParticles").Field("cooldownDuration", &LanternParticles::cooldownDuration);
    // Both modes are written in content as words, not numbers, so reordering the enumerators does
    // no harm. A mode added to either enum needs its own pair here before a file can name it.
    r.Add<Rope>("Rope")
        .Field("SegmentPrefabs", &Rope::SegmentPrefabs)
        .Enum("SegmentSelection", &Rope::SegmentSelection,
              {{"RoundRobin", Rope::SegmentSelectionMode::RoundRobin}, {"Random", Rope::SegmentSelectionMode::Random}})
        .Enum("OverflowMode", &Rope::OverflowMode,
              {{"Round", Rope::LineOverflowMode::Round}, {"Shrink", Rope::LineOverflowMode::Shrink}, {"Extend", Rope::LineOverflowMode::Extend}})
        .Field("useBendLimit", &Rope::useBendLimit)
        .Field("bendLimit", &Rope::bendLimit)
        .Field("HangFirstSegment", &Rope::HangFirstSegment)
        .Field("FirstSegmentConnectionAnchor", &Rope::FirstSegmentConnectionAnchor)
        .Field("HangLastSegment", &Rope::HangLastSegment)
        .Field("LastSegmentConnectionAnchor", &Rope::LastSegmentConnectionAnchor)
        .Field("BreakableJoints", &Rope::BreakableJoints)
        .Field("BreakForce", &Rope::BreakForce)
        .Field("overlapFactor", &Rope::overlapFactor)
        .Field("nodes", &Rope::nodes)
        .Field("EnablePhysics", &Rope::EnablePhysics);
    r.Add<PauseButton>("PauseButton")
        .Field("panelOverlay", &PauseButton::panelOverlay)
        .Field("panelPause", &PauseButton::panelPause)
        .Field("buttonMenu", &PauseButton::buttonMenu)
        .Field("buttonReplay", &PauseButton::buttonReplay)
        .Field("buttonContinue", &PauseButton::buttonContinue)
        .Field("completedMenu", &PauseButton::completedMenu)
        .Field("completedReplay", &PauseButton::completedReplay)
        .Field("completedNext", &PauseButton::completedNext)
        .Operation("TogglePanelOverlay", &PauseButton::TogglePanelOverlay)
        .Operation("PauseButtonClicked", &PauseButton::PauseButtonClicked);
    r.Add<PanelCompletedMenuButton>("PanelCompletedMenuButton");
    // Arrange pairs buttons and plates by index, so content must list both in the same order:
    // plate 2 is shown, hidden and moved with button 2.
    r.Add<PanelButtonRow>("PanelButtonRow")
        .Field("buttons", &PanelButtonRow::buttons)
        .Field("plates", &PanelButtonRow::plates)
        .Field("spacing", &PanelButtonRow::spacing)
        .Operation("Arrange", &PanelButtonRow::Arrange);
    // Only these four references come from content. LevelEnd::Awake finds the panels and gameplay
    // buttons by tag, and the canvas and pause button by type, so those need no field.
    r.Add<LevelEnd>("LevelEnd")
        .Field("baloons", &LevelEnd::baloons)
        .Field("fireworks", &LevelEnd::fireworks)
        .Field("sprite1", &LevelEnd::sprite1)
        .Field("sprite2", &LevelEnd::sprite2);
}
}  // namespace

void RegisterLevelComponents() {
    RegisterLevelPlay();
    auto& r = Registry::Get();
    r.Add<GameplayManager>("GameplayManager").Operation("ChangeScene", &GameplayManager::ChangeScene);
    // One class serves both parts of the terrain; the word given for "part" picks Fill or Edge for
    // each instance.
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
