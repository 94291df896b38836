/*
 * Keeps the set of writers whose last save failed, under one lock, and logs only when that set
 * goes from empty to not empty.
 */
#include "platform/services/SaveTrouble.h"

#include <mutex>
#include <set>

#include "platform/core/Log.h"

namespace engine {
namespace {
std::set<std::string>& Failing() {
    static std::set<std::string> writers;
    return writers;
}
std::mutex& Guard() {  // preferences are saved on a thread of their own
    static std::mutex mutex;
    return mutex;
}
}  // namespace

void SaveTrouble::Failed(const std::string& what, const std::string& why) {
    std::unique_lock lock(Guard());
    // Looked at before the insert: if Preferences fails and then a usage event, only the first is
    // logged, and both must work before a failure is logged again.
    const bool quiet = !Failing().empty();
    Failing().insert(what);
    if (quiet) return;
    lock.unlock();
    Log::Write(what + " not saved: " + why +
               ". The game plays on and keeps progress and preferences in memory (said once, until saving works again)");
}

void SaveTrouble::Worked(const std::string& what) {
    std::lock_guard lock(Guard());
    Failing().erase(what);
}
bool SaveTrouble::failing() {
    std::lock_guard lock(Guard());
    return !Failing().empty();
}
void SaveTrouble::Reset() {
    std::lock_guard lock(Guard());
    Failing().clear();
}

}  // namespace engine
