#pragma once

// Makes the level components known to scene files.
void RegisterLevelComponents();
