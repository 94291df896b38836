#pragma once

// Makes the driving components known to scene and template files.
void RegisterDrivingComponents();
