// libFuzzer target for the progress file reader (src/progress/NrbfReader.cpp), built with clang++.
// Any crash, sanitizer report, hang or allocation past -malloc_limit_mb is a finding. On top of
// that, two properties: an error always carries a message, and what reads, writes back and reads
// again as the same record.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "progress/NrbfReader.h"
#include "progress/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    nrbf::ReadResult read = nrbf::ReadUserData(bytes);
    if (read.status == nrbf::ReadResult::Status::Error && read.error.empty()) __builtin_trap();
    if (!read.ok()) return 0;
    std::string written;
    try {
        written = nrbf::WriteUserData(read.levels);
    } catch (const std::length_error&) {
        return 0;  // shared level arrays can make a record whose stream passes the size limit
    }
    nrbf::ReadResult again = nrbf::ReadUserData(written);
    if (!again.ok() || !(again.levels == read.levels)) __builtin_trap();
    return 0;
}
