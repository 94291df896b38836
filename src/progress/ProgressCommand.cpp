/*
 * Runs the dump and unlock commands on a progress file and turns each outcome into an exit code: 0
 * when done, 1 when the file could not be read or written, 2 for wrong words. Dump parses the file
 * and prints its map. Unlock checks its words before touching the file, leaves the read, merge and
 * write to SaveProgressFile, and calls ReadFile only to explain why a file was set aside.
 */
#include "progress/ProgressCommand.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <optional>

#include "progress/NrbfReader.h"
#include "progress/NrbfWriter.h"
#include "progress/ProgressFile.h"
#include "progress/Serializer.h"

namespace {

constexpr const char* kUsage =
    "usage: bonerally progress dump FILE\n"
    "       bonerally progress unlock FILE THEME INDEX   (INDEX 0 to 8: level number minus one)\n";

int Usage(std::ostream& err, const std::string& problem) {
    if (!problem.empty()) err << "bonerally progress: " << problem << "\n";
    err << kUsage;
    return 2;
}

// The file's record; nullopt (with the reason in `error`) when it does not read.
std::optional<LevelMap> ReadFile(const std::string& file, LoadOutcome& outcome, std::string& error) {
    serializer_detail::StreamFile stream = serializer_detail::ReadStreamFile(file);
    outcome = stream.outcome;
    error = stream.error;
    if (outcome == LoadOutcome::Missing) error = "no such file";
    if (outcome != LoadOutcome::Read) return std::nullopt;
    // Bytes that are there count as damaged until the parse says otherwise: Ok turns this back to
    // Read, NotUserData turns it to Foreign, and Error leaves it standing.
    outcome = LoadOutcome::Damaged;
    nrbf::ReadResult result = nrbf::ReadUserData(stream.bytes);
    switch (result.status) {
        case nrbf::ReadResult::Status::Ok: outcome = LoadOutcome::Read; return std::move(result.levels);
        case nrbf::ReadResult::Status::NotUserData:
            outcome = LoadOutcome::Foreign;
            error = "the stream's root is " + result.rootClass + ", not a UserData record";
            break;
        case nrbf::ReadResult::Status::Error: error = result.error; break;
    }
    return std::nullopt;
}

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    LoadOutcome outcome;
    std::string error;
    std::optional<LevelMap> levels = ReadFile(file, outcome, error);
    if (!levels) {
        err << file << ": " << error << "\n";
        return 1;
    }
    for (const auto& [theme, flags] : levels->entries()) {
        out << theme << ":";
        // A space goes before the first flag and a comma before each later one, so flags 1, 0, 0
        // print as "Theme: 1,0,0".
        for (std::size_t i = 0; i < flags.size(); ++i) out << (i ? "," : " ") << flags[i];
        out << "\n";
    }
    return 0;
}

int Unlock(const std::string& file, const std::string& theme, const std::string& indexText,
           std::ostream& err) {
    int index = -1;
    // from_chars stops at the first character that is not part of the number, so the end has to be
    // checked too: "3x" parses as 3 but is refused, as are "", "+3" and "9".
    auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (ec != std::errc() || end != indexText.data() + indexText.size() || index < 0 || index > 8)
        return Usage(err, "INDEX must be a number from 0 to 8, not \"" + indexText + "\"");
    if (theme.empty() || !nrbf::IsValidUtf8(theme) || theme.find_first_of("\r\n") != std::string::npos)
        return Usage(err, "THEME must be a non-empty name on one line");

    // Merged with what the file holds when it is written, as the game saves: a game open on the
    // same folder loses nothing, and neither does this.
    LevelMap level;
    level.SetPassed(theme, index);
    std::filesystem::path aside;
    try {
        SaveProgressFile(file, level, &aside);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    if (!aside.empty()) {
        LoadOutcome outcome;
        std::string error;
        // Only the reason is wanted here: the save hands back just the path of the copy, so the
        // copy is parsed again to learn what was wrong with it.
        ReadFile(aside.string(), outcome, error);
        err << file << ": " << error << "; it is kept aside as " << aside.filename().string()
            << " and the progress starts from empty, as the game does\n";
    }
    return 0;
}

}  // namespace

int RunProgressCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "dump") return Dump(args[1], out, err);
    if (args.size() == 4 && args[0] == "unlock") return Unlock(args[1], args[2], args[3], err);
    // With no words at all the problem is empty, so the usage is printed alone.
    return Usage(err, args.empty() ? "" : "unknown or incomplete command \"" + args[0] + "\"");
}
