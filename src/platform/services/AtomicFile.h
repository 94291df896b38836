#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the new
// one: the bytes go to a temporary file in the same folder, are flushed to disk, and the temporary
// file is renamed over the old one. Returns false (and leaves the old file) on any failure; `error`
// then says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Reads a whole file; nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace engine
