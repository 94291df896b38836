#include "platform/services/SavedFiles.h"

namespace engine {

// The rename into place (flushed to the disk where asked) is all a desktop file needs.
void KeepSavedFiles() {}

}  // namespace engine
