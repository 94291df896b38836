#include "progress/Serializer.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "progress/NrbfReader.h"

namespace serializer_detail {

std::optional<std::string> ReadStreamFile(const std::filesystem::path& filename, bool& missing,
                                          std::string& error) {
    std::error_code ec;
    bool exists = std::filesystem::exists(filename, ec);
    if (!exists && !ec) {
        missing = true;
        return std::nullopt;
    }
    errno = 0;
    std::ifstream in(filename, std::ios::binary);
    if (!in) {
        error = "cannot open: " + std::string(std::strerror(errno ? errno : EIO));
        return std::nullopt;
    }
    std::string bytes(nrbf::kMaxStreamBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        error = "cannot read: " + std::string(std::strerror(errno ? errno : EIO));
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void WriteStreamFile(const std::filesystem::path& filename, std::string_view bytes) {
    std::string error;
    if (!engine::WriteFileAtomically(filename, bytes, &error)) throw std::runtime_error(error);
}

void LogLoadError(const std::filesystem::path& filename, const std::string& error) {
    engine::Log::Write("Cannot read " + filename.string() + ": " + error);
}

}  // namespace serializer_detail
