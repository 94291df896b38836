#include "platform/services/UsageEvents.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/services/DateTime.h"
#include "platform/services/SaveTrouble.h"
#include "platform/services/SavedFiles.h"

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
    nlohmann::json line = {{"event", UsageEvents::kEventKind},
                           {"parameter", parameter},
                           {"value", value},
                           {"time", DateTime::Now().ToString()}};
    std::ofstream out(file_, std::ios::app);
    out << line.dump() << '\n';
    out.flush();
    if (out) {
        KeepSavedFiles();
        SaveTrouble::Worked(kWriter);
    } else {
        SaveTrouble::Failed(kWriter, "cannot append to " + file_.string());
    }
}

void UsageEvents::Report(const std::string& parameter, const std::string& value) {
    Reported().emplace_back(parameter, value);
    if (Sink()) Sink()->Report(parameter, value);
}
void UsageEvents::SetSink(UsageEventSink* sink) { Sink() = sink; }
const std::vector<std::pair<std::string, std::string>>& UsageEvents::reported() { return Reported(); }
void UsageEvents::ClearReported() { Reported().clear(); }

}  // namespace engine
