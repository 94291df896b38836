#pragma once

// Makes the menus' component types known to scene files (once, with the other game folders).
void RegisterMenuComponents();
