#pragma once
#include <string>

namespace engine {

// Saving into the data folder failed (the folder is missing, read-only, full, or a file): said
// once in the log, naming what was not saved and why, and that the game plays on keeping progress
// and preferences in memory; not said again until every writer that failed has saved again. Every
// writer of the data folder reports here, so a folder that fails everything is one line, not one
// per save (nor one each time a small append squeezes onto a nearly full disk between them).
class SaveTrouble {
public:
    // `what` names the writer ("Preferences", "The passed level", ...).
    static void Failed(const std::string& what, const std::string& why);
    static void Worked(const std::string& what);
    static bool failing();
    static void Reset();  // a new run
};

}  // namespace engine
