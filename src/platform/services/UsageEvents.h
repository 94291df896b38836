#pragma once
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

// Appends one JSON object a line to a local file; nothing leaves the device.
class JsonLinesUsageSink : public UsageEventSink {
public:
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
