#pragma once

namespace engine {

// Makes the paged scroller and the rect mask known to scene files (once, with the other types).
void RegisterScrollerComponents();

}  // namespace engine
