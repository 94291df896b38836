/*
 * Registers the paged scroller with its settings, page events and operations, and the rect mask by
 * name alone. The page events become persistent listeners that are handed the page number, while
 * the operations expose scroller methods by name.
 */
#include "platform/ui/registry/ScrollerComponents.h"

#include "platform/content/Registry.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
// Operations bound without an argument are called plainly; those taking a number get the page.
void BindPageEvent(UiEvent<int>& event, const nlohmann::json& j, const LoadContext& ctx) {
    // Each listener holds its own copy of the call, because it outlives this loop.
    for (auto& call : ReadBindings(j, ctx)) event.AddPersistentListener([call](int page) { call(page); });
}
}  // namespace

void RegisterScrollerComponents() {
    auto& r = Registry::Get();
    // The starting page goes through its setter; the other settings are written straight to their
    // members.
    r.Add<PagedScroller>("PagedScroller")
        .Field("content", &PagedScroller::content)
        .Field("pagination", &PagedScroller::pagination)
        .Property("startingPage", &PagedScroller::SetStartingPage)
        .Field("snapDuration", &PagedScroller::snapDuration)
        .Field("flickSpeed", &PagedScroller::flickSpeed)
        .Field("arrowKeys", &PagedScroller::arrowKeys)
        .Custom("onPageChanged", [](PagedScroller& s, const nlohmann::json& j, const LoadContext& ctx) {
            BindPageEvent(s.onPageChanged, j, ctx);
        })
        .Custom("onPageSettled", [](PagedScroller& s, const nlohmann::json& j, const LoadContext& ctx) {
            BindPageEvent(s.onPageSettled, j, ctx);
        })
        .Operation("GoToPage", &PagedScroller::GoToPage)
        .Operation("GoToPageImmediately", &PagedScroller::GoToPageImmediately)
        .Operation("NextPage", &PagedScroller::NextPage)
        .Operation("PreviousPage", &PagedScroller::PreviousPage)
        .Operation("RemovePage", &PagedScroller::RemovePage);
    // The mask takes no settings from the scene, so its type name is enough.
    r.Add<RectMask2D>("RectMask2D");
}

}  // namespace engine
