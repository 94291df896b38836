#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Where usage events go. Events carry no identifier of the device or the child.
class UsageEventSink {
public:
    virtual ~UsageEventSink() = default;
    virtual void Report(const std::string& parameter, const std::string& value) = 0;
};

// Keeps events in memory, for tests.
class MemoryUsageSink : public UsageEventSink {
public:
    void Report(const std::string& parameter, const std::string& value) override { events.emplace_back(parameter, value); }
    std::vector<std::pair<std::string, std::string>> events;
};

// Adds one JSON object a line to a local file; nothing leaves the device. The file is replaced
// whole at each event (so it never holds half a line) and stays small: once it would pass
// kLargestLog it becomes the one older log (usage-events.1.jsonl beside usage-events.jsonl, over
// the one before) and a new log begins. A link, a folder, a pipe or a device in its place is never
// followed or written to: the event is not written, and the log says so once.
class JsonLinesUsageSink : public UsageEventSink {
public:
    static constexpr std::size_t kLargestLog = std::size_t{64} << 10;
    explicit JsonLinesUsageSink(std::filesystem::path file) : file_(std::move(file)) {}
    void Report(const std::string& parameter, const std::string& value) override;

private:
    std::filesystem::path file_;
};

// The reporter the game calls: one select-content event with one named parameter. The caller
// neither waits for nor inspects a result.
class UsageEvents {
public:
    static constexpr const char* kEventKind = "select_content";
    static void Report(const std::string& parameter, const std::string& value);
    static void SetSink(UsageEventSink* sink);  // nullptr: events are only remembered for this run
    // Every event reported in this run, in order.
    static const std::vector<std::pair<std::string, std::string>>& reported();
    static void ClearReported();
};

}  // namespace engine
