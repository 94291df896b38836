/*
 * Exercises the services a game leans on: the resource cache, usage reports, links and packages,
 * and whole-file replacement. Loaders, sinks, openers and the cache are static state shared by the
 * whole process, so the tests clear or install what they need first and detach local sinks and
 * openers before these go out of scope. File tests work in a temporary folder and judge the code
 * by what is left on disk.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Resources.h"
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
    // The second argument caps the bytes read. A longer file still counts as Read and gives its
    // first 4 bytes.
    FileContents head = ReadFileContents(dir / "long", 4);
    EXPECT_EQ(head.state, FileContents::State::Read);
    EXPECT_EQ(head.bytes, "0123");
    ASSERT_TRUE(KeepAside(dir / "long"));
    EXPECT_EQ(ReadWholeFile(dir / "long.damaged"), "0123456789");
    // The first call moved the file away, so this one finds no source.
    EXPECT_TRUE(KeepAside(dir / "long")) << "nothing there any more is no failure";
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
