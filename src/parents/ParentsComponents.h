#pragma once

// The parents area's component types: the parental gate, the parents page and the more-apps page.
void RegisterParentsComponents();
