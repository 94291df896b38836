/*
 * Tells the registry which keys a scene file may set on each UI component and how each value
 * reaches the object. Plain settings are written straight to a member, enums are matched by name,
 * and values whose change has side effects go through a setter. Event keys run a custom reader,
 * which turns the JSON into listeners through BindScene.
 */
#include "platform/ui/UiComponents.h"

#include "platform/content/Registry.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

using nlohmann::json;

namespace engine {

namespace {
// Scene bindings go in as the event's scene listeners, apart from those code adds.
template <class... Args>
void BindScene(UiEvent<Args...>& event, const json& j, const LoadContext& ctx) {
    // The lambdas below copy the call, because the listener is kept by the event long after this
    // loop variable is gone.
    for (auto& call : ReadBindings(j, ctx)) {
        // Only an event with exactly one bool argument passes its value on; other events call with
        // monostate, which carries no value. The choice must be made at compile time, since a
        // lambda taking a bool does not convert to the listener type of an event without
        // arguments.
        if constexpr (sizeof...(Args) == 1 && (std::is_same_v<Args, bool> && ...))
            event.AddPersistentListener([call](bool value) { call(value); });
        else
            event.AddPersistentListener([call](Args...) { call(std::monostate{}); });
    }
}

// Adds the keys that Image and Text share and returns the builder, so the caller can go on
// chaining the keys of its own type.
template <class T>
ComponentType<T> GraphicSettings(ComponentType<T> type) {
    return type.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
}

}  // namespace

void RegisterUiComponents() {
    auto& r = Registry::Get();
    r.Add<Canvas>("Canvas")
        .Enum("scaleMode", &Canvas::scaleMode,
              {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}})
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Enum("screenMatchMode", &Canvas::screenMatchMode,
              {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight}, {"Expand", ScreenMatchMode::Expand}})
        .Field("constantScaleFactor", &Canvas::constantScaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // Plain writes are enough here, as the rect is worked out from these settings when layout
    // runs.
    r.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    GraphicSettings(r.Add<Image>("Image")).Field("sprite", &Image::sprite);
    GraphicSettings(r.Add<Text>("Text"))
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Enum("alignment", &Text::alignment,
              {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
               {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
               {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
               {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
               {"LowerRight", TextAnchor::LowerRight}});
    r.Add<Button>("Button")
        .Property("interactable", &Button::SetInteractable)
        .Custom("onClick", [](Button& b, const json& j, const LoadContext& ctx) { BindScene(b.onClick, j, ctx); });
    // The interactable key uses the setter because turning it off must also forget presses. The
    // isOn key uses the silent setter, so loading reports no change and leaves the rest of the
    // group alone. If the graphic is not set by then, ShowState does nothing and Awake shows the
    // state later.
    r.Add<Toggle>("Toggle")
        .Property("interactable", &Toggle::SetInteractable)
        .Property("isOn", &Toggle::SetIsOnWithoutNotify)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Custom("onValueChanged", [](Toggle& t, const json& j, const LoadContext& ctx) { BindScene(t.onValueChanged, j, ctx); });
    // Membership is not listed here: each toggle names its group and adds itself when it wakes.
    r.Add<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    r.Add<AspectRatioFitter>("AspectRatioFitter")
        .Enum("aspectMode", &AspectRatioFitter::aspectMode,
              {{"None", AspectMode::None}, {"WidthControlsHeight", AspectMode::WidthControlsHeight},
               {"HeightControlsWidth", AspectMode::HeightControlsWidth}, {"FitInParent", AspectMode::FitInParent},
               {"EnvelopeParent", AspectMode::EnvelopeParent}})
        .Field("aspectRatio", &AspectRatioFitter::aspectRatio);
    r.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup").Field("spacing", &HorizontalLayoutGroup::spacing);
    r.Add<PointerTrigger>("PointerTrigger")
        .Custom("onPointerDown", [](PointerTrigger& t, const json& j, const LoadContext& ctx) { BindScene(t.onPointerDown, j, ctx); })
        .Custom("onPointerUp", [](PointerTrigger& t, const json& j, const LoadContext& ctx) { BindScene(t.onPointerUp, j, ctx); })
        .Custom("onPointerClick", [](PointerTrigger& t, const json& j, const LoadContext& ctx) { BindScene(t.onPointerClick, j, ctx); });
}

}  // namespace engine
