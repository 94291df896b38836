#pragma once
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// How a stored type becomes an [MS-NRBF] stream and back; specialised next to each stored type with
//   static std::string Write(const T& data);
//   static std::shared_ptr<T> Read(std::string_view bytes, std::string& error);
// Read yields null with `error` empty for a well-formed stream whose root is not a T, and null with
// `error` set when the bytes do not read.
template <class T>
struct NrbfCodec;

namespace serializer_detail {
// Reads the file (at most what a stream may hold, plus one byte). nullopt with `missing` set when
// there is no such file, nullopt with `error` set when it cannot be read.
std::optional<std::string> ReadStreamFile(const std::filesystem::path& filename, bool& missing,
                                          std::string& error);
// Replaces the file atomically (temporary file in the same folder, flush, rename); throws
// std::runtime_error when that fails, leaving the old file as it was.
void WriteStreamFile(const std::filesystem::path& filename, std::string_view bytes);
void LogLoadError(const std::filesystem::path& filename, const std::string& error);
}  // namespace serializer_detail

// A stateless utility that saves and loads one record as a binary stream.
class Serializer {
public:
    Serializer() = default;

    // Writes `data` as one stream to `filename`. Errors are not caught: they reach the caller.
    template <class T>
    static void Save(const std::filesystem::path& filename, const T& data) {
        serializer_detail::WriteStreamFile(filename, NrbfCodec<T>::Write(data));
    }

    // Null, silently, when the file does not exist or holds a stream of another type; null, with the
    // error's message in the log, when it cannot be opened or read.
    template <class T>
    static std::shared_ptr<T> Load(const std::filesystem::path& filename) {
        std::string error;
        std::shared_ptr<T> data;
        try {
            bool missing = false;
            std::optional<std::string> bytes = serializer_detail::ReadStreamFile(filename, missing, error);
            if (missing) return nullptr;
            if (bytes) data = NrbfCodec<T>::Read(*bytes, error);
        } catch (const std::exception& e) {
            data = nullptr;
            error = e.what();
        }
        if (!error.empty()) serializer_detail::LogLoadError(filename, error);
        return data;
    }
};
