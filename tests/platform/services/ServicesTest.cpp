#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Resources.h"
#include "platform/services/SaveTrouble.h"
#include "platform/services/UsageEvents.h"
#include "support/TempDir.h"

using namespace engine;

TEST(ResourcesTest, LoadsByPathCachesAndReleasesUnused) {
    // Counts successful loads only, since "missing" returns before the increment. Usa is asked for
    // twice and KidCar1 once, yet the count is 2.
    int loads = 0;
    Resources::Clear();
    Resources::SetLoader<std::string>([&](const std::string& path) -> std::shared_ptr<std::string> {
        if (path == "missing") return nullptr;
        ++loads;
        return std::make_shared<std::string>("loaded " + path);
    });
    auto held = Resources::Load<std::string>("ThemeBackgrounds/Usa");
    ASSERT_TRUE(held);
    EXPECT_EQ(*held, "loaded ThemeBackgrounds/Usa");
    // Comparing shared pointers compares identity: the second request must return the cached
    // object itself, not an equal copy.
    EXPECT_EQ(Resources::Load<std::string>("ThemeBackgrounds/Usa"), held);
    { auto dropped = Resources::Load<std::string>("KidCars/KidCar1"); }
    EXPECT_EQ(loads, 2);
    Log::Clear();
    EXPECT_EQ(Resources::Load<std::string>("missing"), nullptr);
    EXPECT_TRUE(Log::Contains("missing"));
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);  // the kid car nobody holds
    // Only Usa is left, because held still owns it; the failed load added nothing to the count.
    EXPECT_EQ(Resources::cachedCount(), 1u);
}

TEST(UsageEventsTest, ReportsGoToTheSinkInOrderAndTheLocalFileHoldsNoIdentifiers) {
    test_support::TempDir dir;
    // The list of reports outlives a test. Starting empty makes the final count exact: two reports
    // through the memory sink and one through the file sink give 3.
    UsageEvents::ClearReported();
    MemoryUsageSink memory;
    UsageEvents::SetSink(&memory);
    UsageEvents::Report("theme_selected", "usa");
    UsageEvents::Report("spin_wheel", "daily");
    EXPECT_EQ(memory.events, (std::vector<std::pair<std::string, std::string>>{{"theme_selected", "usa"}, {"spin_wheel", "daily"}}));

    JsonLinesUsageSink file(dir / "events.jsonl");
    // Sinks are installed by address and both are locals here, so SetSink(nullptr) has to run
    // before the test returns.
    UsageEvents::SetSink(&file);
    UsageEvents::Report("car_selected", "car3");
    UsageEvents::SetSink(nullptr);
    std::ifstream in(dir / "events.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["event"], "select_content");
    EXPECT_EQ(j["parameter"], "car_selected");
    EXPECT_EQ(j["value"], "car3");
    // A list of allowed keys rather than forbidden ones: a new field in the file fails this test
    // until someone adds it here on purpose.
    for (auto& [key, value] : j.items()) EXPECT_TRUE(key == "event" || key == "parameter" || key == "value" || key == "time") << key;
    EXPECT_EQ(UsageEvents::reported().size(), 3u);
}

// The local log stays small: once full it becomes the one older log and a new one begins, so two
// files hold the latest events, whole lines only. A link or a pipe in its place is never followed
// nor written to, and says so once.
TEST(UsageEventsTest, TheLocalLogRollsOverIntoOneOlderFileAndIsNeverFollowedThroughALink) {
    test_support::TempDir dir;
    const auto log = dir / "usage-events.jsonl", older = dir / "usage-events.1.jsonl";
    JsonLinesUsageSink file(log);
    const std::string value(200, 'v');
    int reported = 0;
    SetFlushToDisk(false);  // as a headless run: the files are the same, the disk is not waited for
    for (; reported < 700; ++reported) file.Report("theme_selected", value + std::to_string(reported));
    SetFlushToDisk(true);
    EXPECT_LE(std::filesystem::file_size(log), JsonLinesUsageSink::kLargestLog);
    EXPECT_LE(std::filesystem::file_size(older), JsonLinesUsageSink::kLargestLog);
    EXPECT_GT(std::filesystem::file_size(older), JsonLinesUsageSink::kLargestLog - 400);
    std::string last;
    for (const auto& path : {older, log}) {
        std::istringstream lines(*ReadWholeFile(path));
        for (std::string line; std::getline(lines, line);) last = nlohmann::json::parse(line).at("value");
    }
    EXPECT_EQ(last, value + std::to_string(reported - 1));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);

    std::ofstream(dir / "elsewhere") << "a file of someone else's\n";
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (const char* target : {"elsewhere", "pipe"}) {
        std::filesystem::remove(log);
        std::filesystem::create_symlink(dir / target, log);
        Log::Clear();
        Log::SetEcho(false);
        SaveTrouble::Reset();
        file.Report("spin_wheel", "daily");
        file.Report("spin_wheel", "daily");
        EXPECT_EQ(Log::Count("not saved"), 1u) << target;
        EXPECT_TRUE(Log::Contains(log.string())) << ::testing::PrintToString(Log::Lines());
        EXPECT_TRUE(std::filesystem::is_symlink(log)) << target;
    }
    EXPECT_EQ(ReadWholeFile(dir / "elsewhere"), "a file of someone else's\n");
    SaveTrouble::Reset();
}

TEST(ApplicationTest, LinksGoThroughTheOpenerAndPackagesAreUnknownOffAndroid) {
    RecordingLinkOpener opener;
    Application::SetLinkOpener(&opener);
    Application::OpenURL("mailto:hello@example.org");
    Application::SetLinkOpener(nullptr);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"mailto:hello@example.org"});
    EXPECT_FALSE(Application::IsPackageInstalled("com.example.other"));
}

TEST(AtomicFileTest, ReplacesWholeAndReportsFailure) {
    test_support::TempDir dir;
    auto file = dir / "f.bin";
    ASSERT_TRUE(WriteFileAtomically(file, "first"));
    ASSERT_TRUE(WriteFileAtomically(file, "second"));
    EXPECT_EQ(ReadWholeFile(file), "second");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir / "no" / "such" / "f.bin", "x", &error));
    EXPECT_FALSE(error.empty());
    // Counts directory entries: two successful writes and one failed one must leave f.bin alone in
    // the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

// A write cut short (here by a file-size limit, as on a full disk) is never renamed over the good
// file: it stays as it was, with no temporary beside it.
TEST(AtomicFileTest, AShortWriteNeverReplacesTheGoodFile) {
    test_support::TempDir dir;
    const auto file = dir / "f.bin";
    ASSERT_TRUE(WriteFileAtomically(file, "good"));
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    const bool wrote = WriteFileAtomically(file, std::string(1000, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_FALSE(wrote);
    EXPECT_NE(error.find("cannot write " + file.string()), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(file), "good");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a temporary was left";
}

// What is not a file where the game reads or writes one is refused at once (a named pipe would
// hold an open until a writer comes, a device is endless or full) and never replaced; nothing is
// left beside it.
TEST(AtomicFileTest, WhatIsNotAFileIsRefusedAtOnceAndNeverReplaced) {
    test_support::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "pipe", dir / "to-pipe");
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    std::filesystem::create_symlink("/dev/full", dir / "full");
    std::filesystem::create_directory(dir / "folder");
    for (const char* name : {"pipe", "to-pipe", "zero", "full", "folder"}) {
        const auto path = dir / name;
        const auto type = std::filesystem::status(path).type();
        const auto start = std::chrono::steady_clock::now();
        FileContents read = ReadFileContents(path, 1 << 20);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << name;
        EXPECT_EQ(read.state, FileContents::State::Unreadable) << name;
        EXPECT_NE(read.error.find(", not a file"), std::string::npos) << name << ": " << read.error;
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(path, "picture", &error)) << name;
        EXPECT_NE(error.find("it is kept as it is"), std::string::npos) << name << ": " << error;
        EXPECT_EQ(std::filesystem::status(path).type(), type) << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5) << "something was written beside them";
    // A file the game appends to is never read through a link, even to a good file.
    std::ofstream(dir / "log") << "{}\n";
    std::filesystem::create_symlink(dir / "log", dir / "to-log");
    FileContents linked = ReadFileContents(dir / "to-log", 100, Links::Refuse);
    EXPECT_EQ(linked.state, FileContents::State::Unreadable);
    EXPECT_EQ(ReadFileContents(dir / "to-log", 100).bytes, "{}\n");
    EXPECT_EQ(ReadFileContents(dir / "dangling-link-target-absent").state, FileContents::State::Missing);
}

// Clearing what killed writers left behind takes only temporaries that no writer holds and that
// are older than a writer's first moments: another writer's live one stays.
TEST(AtomicFileTest, OnlyTemporariesNoLiveWriterHoldsAreCleared) {
    test_support::TempDir dir;
    auto temporary = [&](const char* suffix, bool old) {
        auto path = dir / (std::string("f.bin.tmp") + suffix);
        std::ofstream(path) << "partial";
        // Two hours back puts the file well past the age at which a writer might still be about to
        // take its lock.
        if (old) std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
        return path;
    };
    const auto held = temporary("Held01", true), leftover = temporary("Left01", true), fresh = temporary("Newer1", false);
    const auto other = temporary("x", true);  // not one of ours: another name
    // A flock lock belongs to the open file description, so this separate open conflicts with one
    // made by the writing code even inside the same process. That lets one test play both writers.
    int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // a writer at work
    // Nothing asks for a cleanup explicitly; an ordinary write to f.bin clears the leftovers that
    // belong to that name.
    ASSERT_TRUE(WriteFileAtomically(dir / "f.bin", "whole"));
    ::close(fd);
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(ReadWholeFile(dir / "f.bin"), "whole");
}

TEST(AtomicFileTest, ReadsTellAMissingFileFromOneThatCannotBeRead) {
    test_support::TempDir dir;
    EXPECT_EQ(ReadFileContents(dir / "none").state, FileContents::State::Missing);
    std::filesystem::create_directory(dir / "folder");
    FileContents folder = ReadFileContents(dir / "folder");
    EXPECT_EQ(folder.state, FileContents::State::Unreadable);
    EXPECT_FALSE(folder.error.empty());
    std::ofstream(dir / "long") << "0123456789";
    FileContents head = ReadFileContents(dir / "long", 4);
    EXPECT_EQ(head.state, FileContents::State::Read);
    EXPECT_EQ(head.bytes, "0123");
    ASSERT_TRUE(KeepAside(dir / "long"));
    EXPECT_EQ(ReadWholeFile(dir / "long.damaged"), "0123456789");
    EXPECT_TRUE(KeepAside(dir / "long")) << "nothing there any more is no failure";
    // Later damaged copies never replace the first: numbered, the last one replaced once all are taken.
    for (int copy = 2; copy <= kDamagedCopies + 1; ++copy) {
        std::ofstream(dir / "long") << "copy " << copy;
        std::filesystem::path keptAs;
        ASSERT_TRUE(KeepAside(dir / "long", nullptr, &keptAs));
        EXPECT_EQ(keptAs.filename(), "long." + std::to_string(std::min(copy, kDamagedCopies)) + ".damaged");
    }
    EXPECT_EQ(ReadWholeFile(dir / "long.damaged"), "0123456789");
    EXPECT_EQ(ReadWholeFile(dir / "long.2.damaged"), "copy 2");
    EXPECT_EQ(ReadWholeFile(dir / ("long." + std::to_string(kDamagedCopies) + ".damaged")), "copy " + std::to_string(kDamagedCopies + 1));
}

TEST(ResourcesTest, ReleasingUnusedGoesDownEveryChainAndKeepsWhatIsHeld) {
    // A picture holds its texture; both are cached under their own path.
    struct Texture {};
    struct Picture {
        std::shared_ptr<Texture> texture;
    };
    Resources::Clear();
    Resources::SetLoader<Texture>([](const std::string&) { return std::make_shared<Texture>(); });
    Resources::SetLoader<Picture>([](const std::string& path) {
        auto p = std::make_shared<Picture>();
        // The loader calls back into Resources while a load is running. Picture and Texture share
        // a path but are cached apart by type, so two pictures make 4 entries.
        p->texture = Resources::Load<Texture>(path);
        return p;
    });
    // The picture's pointer is a temporary that dies with this statement, leaving the cache as its
    // only owner. The weak pointer watches the texture without keeping it alive.
    std::weak_ptr<Texture> dropped = Resources::Load<Picture>("particles/Spark")->texture;
    auto held = Resources::Load<Picture>("particles/Leaf");
    std::weak_ptr<Texture> heldTexture = held->texture;
    EXPECT_EQ(Resources::cachedCount(), 4u);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);  // the spark's picture, then its texture
    EXPECT_TRUE(dropped.expired());
    EXPECT_FALSE(heldTexture.expired());
    EXPECT_EQ(Resources::cachedCount(), 2u);
    EXPECT_EQ(Resources::Load<Picture>("particles/Leaf"), held);
    held.reset();
    // With held gone, the leaf's picture is released first, which frees its texture to go in the
    // same call.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);
    EXPECT_EQ(Resources::cachedCount(), 0u);
}
