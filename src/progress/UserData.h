#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "progress/LevelMap.h"
#include "progress/Serializer.h"

// The level progress record, one shared object for the whole run, kept in the file
// persistentDataPath()/"UserData.dat" as the .NET runtime's binary serialization of this class.
//
// Every operation works on `instance`, whichever UserData it is called on. Ownership: `instance`
// is held by the class (a shared_ptr); the first constructed UserData makes a new shared record for
// it and logs "UserData Instance created", and every constructed object has its own empty map, so
// an object that did not become the shared record can simply be dropped.
class UserData {
public:
    static std::shared_ptr<UserData> instance;  // null until the first UserData is constructed

    LevelMap unlockedLevels;  // theme -> nine flags, in the order themes were first added

    UserData();

    // Marks level index `levelNumber` (0 to 8) of `themeName` as passed and rewrites the file.
    // Throws std::out_of_range (changing and saving nothing) for another index, and passes up the
    // error of a failed save (the flag is already set in memory then).
    void UnlockLevel(const std::string& themeName, int levelNumber);
    // The flag of level index `levelNumber`; 0 when the theme has no entry. std::out_of_range
    // for an index outside 0 to 8.
    int GetLevelStatus(const std::string& themeName, int levelNumber);
    // One more than the highest passed level index; 0 when none is passed.
    int GetNextAvailableLevel(const std::string& themeName);
    // Writes `instance` to the file, merged with what the file holds at that moment (another copy
    // of the game may have passed levels since this one read it): `instance` then holds the merged
    // record. Errors go to the caller. A file that cannot be read is never replaced
    // (std::runtime_error); a damaged one is kept aside as UserData.dat.damaged (or the next free
    // numbered copy) before the new one replaces it.
    void SaveConfiguration();
    // Reads the file; a record read becomes `instance`, otherwise `instance` stays as it was. While
    // `instance` holds progress that its last save could not write (the data folder is missing,
    // read-only, full or a file), that progress is kept beside what the file holds, and the next
    // passed level tries the save again.
    void LoadConfiguration();

    static std::filesystem::path FilePath();

private:
    struct Detached {};
    explicit UserData(Detached) {}  // for the shared record and records read from a file: no log
    static UserData& Shared();
    bool unsaved_ = false;   // its last save failed: it holds more than the file

    friend struct NrbfCodec<UserData>;
};

template <>
struct NrbfCodec<UserData> {
    static std::string Write(const UserData& data);
    static std::shared_ptr<UserData> Read(std::string_view bytes, std::string& error);
};
