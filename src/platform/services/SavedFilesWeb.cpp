#include "platform/services/SavedFiles.h"

#include <emscripten.h>

// The module's start-up script (runtime/web/module.js) mounted the data folder on IndexedDB and
// keeps the stores in order: one at a time, another after it when saves came meanwhile.
EM_JS(void, StoreDataFolder, (), { if (Module.keepSavedFiles) Module.keepSavedFiles(); });

namespace engine {

void KeepSavedFiles() { StoreDataFolder(); }

}  // namespace engine
