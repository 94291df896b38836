#pragma once
// A content folder of a test's own, made of the game's folders copied into it: never symbolic
// links to them, as the game refuses a content path whose link leads out of its content folder.
#include <filesystem>

namespace test_support {

inline void CopyContent(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

}  // namespace test_support
