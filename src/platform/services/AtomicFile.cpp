#include "platform/services/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace {
// A writer killed between creating its temporary file and the rename leaves the temporary behind;
// the next write of the same file clears such leftovers so they never pile up.
void RemoveStaleTemporaries(const std::filesystem::path& dir, const std::string& name) {
    std::error_code ec;
    const std::string prefix = name + ".tmp";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string other = entry.path().filename().string();
        if (other.size() == prefix.size() + 6 && other.rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
}
}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + " " + path.string() + ": " + std::strerror(errno);
        return false;
    };
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    RemoveStaleTemporaries(dir, path.filename().string());
    std::string temp = (dir / (path.filename().string() + ".tmpXXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("cannot create a temporary file for");
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            return fail("cannot write");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("cannot flush");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail("cannot replace");
    }
    // Make the rename itself durable.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

}  // namespace engine
