#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "progress/LevelMap.h"

// A reader of the [MS-NRBF] binary serialization stream that the .NET runtime's BinaryFormatter
// writes for the progress record `UserData` (one member `unlockedLevels`, a Dictionary<string, int[]>).
// Our own code from the published format. Depends on nothing but the standard library, so the fuzzer
// builds it on its own.
//
// The input is hostile: every length and count is checked against the bytes left before anything is
// allocated, nesting is bounded, every reference must name an object of the stream, every string
// must be UTF-8. Any fault is an Error with a message that says what and at which byte; never a
// crash, a hang or a huge allocation.
namespace nrbf {

// A progress stream is at most this long; reading stops with an error past it. Real files are a few
// kilobytes. Bytes after the end record do not count.
inline constexpr std::size_t kMaxStreamBytes = std::size_t{1} << 20;

struct ReadResult {
    enum class Status {
        Ok,           // `levels` holds the record's map
        NotUserData,  // a well-formed stream whose root is not a `UserData` (`rootClass` says what)
        Error,        // damaged, truncated or foreign bytes; `error` says why
    };
    Status status = Status::Error;
    LevelMap levels;
    std::string error;
    std::string rootClass;

    bool ok() const { return status == Status::Ok; }
};

// Reads one stream from the start of `bytes`, stops at its end record and ignores what follows.
// The root is identified by the class name "UserData"; members are read by name; the map is rebuilt
// from "KeyValuePairs" alone, in stream order ("Version" and "HashSize" are not consulted).
ReadResult ReadUserData(std::string_view bytes);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace nrbf
