/*
 * Remembers each reported event in a process-wide list and passes it to the sink, if one is set.
 * The file sink reads the whole log, adds a line and replaces the file, all under the folder's
 * lock, and tells SaveTrouble how it went.
 */
#include "platform/services/UsageEvents.h"

#include <nlohmann/json.hpp>

#include "platform/services/AtomicFile.h"
#include "platform/services/DateTime.h"
#include "platform/services/SaveTrouble.h"

namespace engine {
namespace {
constexpr const char* kWriter = "A usage event";
UsageEventSink*& Sink() {
    static UsageEventSink* sink = nullptr;
    return sink;
}
std::vector<std::pair<std::string, std::string>>& Reported() {
    static std::vector<std::pair<std::string, std::string>> events;
    return events;
}
}  // namespace

void JsonLinesUsageSink::Report(const std::string& parameter, const std::string& value) {
    nlohmann::json event = {{"event", UsageEvents::kEventKind},
                            {"parameter", parameter},
                            {"value", value},
                            {"time", DateTime::Now().ToString()}};
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Another copy of the game may report to the same log: its events stay.
    FolderLock lock(file_);
    if (!lock.ok()) return SaveTrouble::Failed(kWriter, lock.error());
    FileContents now = ReadFileContents(file_, kLargestLog + 1, Links::Refuse);
    // Stopping here matters: taken as empty, an unreadable log would be replaced by one holding
    // just this event.
    if (now.state == FileContents::State::Unreadable)
        return SaveTrouble::Failed(kWriter, file_.string() + ": " + now.error + "; it is kept as it is and no event is added to it");
    std::string log = now.state == FileContents::State::Read ? std::move(now.bytes) : std::string();
    std::string error;
    // The new line counts too: with 65,500 bytes held and a line of 100, the sum passes 65,536 and
    // the log is moved on first.
    if (log.size() + line.size() > kLargestLog) {  // a new log begins, and the full one is kept as the older
        std::filesystem::path older = file_;
        older.replace_extension(".1" + file_.extension().string());
        // Written before the current log is replaced, so a failure here loses no earlier event,
        // only the new one.
        if (!WriteFileAtomically(older, log, &error)) return SaveTrouble::Failed(kWriter, error);
        log.clear();
    }
    log += line;
    if (WriteFileAtomically(file_, log, &error))
        SaveTrouble::Worked(kWriter);
    else
        SaveTrouble::Failed(kWriter, error);
}

void UsageEvents::Report(const std::string& parameter, const std::string& value) {
    Reported().emplace_back(parameter, value);
    if (Sink()) Sink()->Report(parameter, value);
}
// The sink is not owned: it must live until another, or nullptr, is set.
void UsageEvents::SetSink(UsageEventSink* sink) { Sink() = sink; }
// Refers to the live list, which later reports extend and ClearReported empties.
const std::vector<std::pair<std::string, std::string>>& UsageEvents::reported() { return Reported(); }
void UsageEvents::ClearReported() { Reported().clear(); }

}  // namespace engine
