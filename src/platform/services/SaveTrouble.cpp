/*
 * Keeps the set of writers whose latest reported save failed, and logs only when that set goes
 * from empty to non-empty.
 */
#include "platform/services/SaveTrouble.h"

#include <set>

#include "platform/core/Log.h"

namespace engine {
namespace {
std::set<std::string>& Failing() {
    static std::set<std::string> writers;
    return writers;
}
}  // namespace

void SaveTrouble::Failed(const std::string& what, const std::string& why) {
    // Taken before the insert, since afterwards the set is never empty. If A and then B fail, only
    // A is logged, and A working again does not end the silence while B is still in the set.
    const bool quiet = !Failing().empty();
    Failing().insert(what);
    if (quiet) return;
    Log::Write(what + " not saved: " + why +
               ". The game plays on and keeps progress and preferences in memory (said once, until saving works again)");
}

void SaveTrouble::Worked(const std::string& what) { Failing().erase(what); }
bool SaveTrouble::failing() { return !Failing().empty(); }
void SaveTrouble::Reset() { Failing().clear(); }

}  // namespace engine
