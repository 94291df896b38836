/*
 * Keeps level progress in one shared record and moves it between memory and the progress file.
 * Passing a level sets its flag in the record and saves at once, and the save puts the merged map
 * it gets back into the record. A load swaps in a whole new record, so a reference from Shared()
 * must not be kept across it. A failed save sets unsaved_, which makes the next load merge the two
 * instead of dropping what memory holds.
 */
#include "progress/UserData.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "progress/NrbfReader.h"
#include "progress/NrbfWriter.h"
#include "progress/ProgressFile.h"

std::shared_ptr<UserData> UserData::instance;

UserData::UserData() {
    if (!instance) {
        // The Detached constructor leaves `instance` alone, so this does not recurse.
        instance = std::shared_ptr<UserData>(new UserData(Detached{}));
        engine::Log::Write("UserData Instance created");
    }
}

UserData& UserData::Shared() {
    if (!instance) throw std::logic_error("UserData::instance is null: construct a UserData first");
    return *instance;
}

std::filesystem::path UserData::FilePath() {
    return engine::Application::persistentDataPath() / "UserData.dat";
}

void UserData::UnlockLevel(const std::string& themeName, int levelNumber) {
    Shared().unlockedLevels.SetPassed(themeName, levelNumber);
    SaveConfiguration();
}

int UserData::GetLevelStatus(const std::string& themeName, int levelNumber) {
    // Checked before the lookup, so a bad index throws even for a theme without an entry.
    LevelMap::CheckIndex(levelNumber);
    const LevelFlags* flags = Shared().unlockedLevels.Find(themeName);
    return flags ? (*flags)[static_cast<std::size_t>(levelNumber)] : 0;
}

int UserData::GetNextAvailableLevel(const std::string& themeName) {
    const LevelFlags* flags = Shared().unlockedLevels.Find(themeName);
    int result = 0;
    // The last hit wins, gaps included: flags set at 0 and 3 alone give 4.
    if (flags)
        for (int i = 0; i < 9; ++i)
            if ((*flags)[static_cast<std::size_t>(i)] == 1) result = i + 1;
    return result;
}

void UserData::SaveConfiguration() {
    try {
        Shared().unlockedLevels = SaveProgressFile(FilePath(), Shared().unlockedLevels);
    } catch (...) {
        Shared().unsaved_ = true;
        throw;
    }
    Shared().unsaved_ = false;
}

void UserData::LoadConfiguration() {
    LoadOutcome outcome = LoadOutcome::Missing;
    std::shared_ptr<UserData> read = Serializer::Load<UserData>(FilePath(), &outcome);
    if (!read) return;
    // Progress that could not be saved lives on in memory, beside what the file holds.
    if (Shared().unsaved_) {
        read->unlockedLevels.MergeFrom(Shared().unlockedLevels);
        // The new record starts with the flag clear; without this, a second load would lose the
        // progress still not on disk.
        read->unsaved_ = true;
    }
    instance = std::move(read);
}

std::string NrbfCodec<UserData>::Write(const UserData& data) { return nrbf::WriteUserData(data.unlockedLevels); }

std::shared_ptr<UserData> NrbfCodec<UserData>::Read(std::string_view bytes, std::string& error) {
    nrbf::ReadResult result = nrbf::ReadUserData(bytes);
    if (result.status == nrbf::ReadResult::Status::Error) error = result.error;
    if (!result.ok()) return nullptr;
    auto data = std::shared_ptr<UserData>(new UserData(UserData::Detached{}));
    data->unlockedLevels = std::move(result.levels);
    return data;
}
