/*
 * Turns a level map into one binary stream, appended record by record to a single `Out` buffer.
 * `WriteUserData` checks the count and the names first, then emits header, library, root class,
 * dictionary, comparer, pair array, level arrays and end mark in that fixed order. Records point
 * at each other by integer ids, often before the object they name has been written, so a changed
 * id must change in both places. The dictionary's version and table size are computed from the
 * entry count alone, the latter by replaying the growth of a table through `GetPrime`.
 */
#include "progress/NrbfWriter.h"

#include <stdexcept>
#include <string_view>

#include "progress/NrbfReader.h"

namespace nrbf {
namespace {

constexpr std::string_view kLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
#define BONERALLY_MSCORLIB "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
constexpr std::string_view kDictionary =
    "System.Collections.Generic.Dictionary`2[[System.String, " BONERALLY_MSCORLIB "],[System.Int32[], " BONERALLY_MSCORLIB "]]";
constexpr std::string_view kComparer =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " BONERALLY_MSCORLIB "]]";
constexpr std::string_view kPair =
    "System.Collections.Generic.KeyValuePair`2[[System.String, " BONERALLY_MSCORLIB "],[System.Int32[], " BONERALLY_MSCORLIB "]]";
#undef BONERALLY_MSCORLIB

// Record, binary and primitive type codes of [MS-NRBF] 2.1.2.
enum : std::uint8_t {
    kHeader = 0, kClassWithId = 1, kSystemClassWithMembersAndTypes = 4, kClassWithMembersAndTypes = 5,
    kObjectString = 6, kBinaryArray = 7, kMemberReference = 9, kMessageEnd = 11, kLibrary = 12,
    kArraySinglePrimitive = 15,
};
enum : std::uint8_t { kTypePrimitive = 0, kTypeString = 1, kTypeSystemClass = 3, kTypePrimitiveArray = 7 };
constexpr std::uint8_t kInt32 = 8;

class Out {
public:
    void Byte(std::uint8_t b) { s.push_back(static_cast<char>(b)); }
    void Int32(std::int32_t v) {
        // Shifting the unsigned copy gives the two's complement bytes, lowest first: -6 goes out
        // as FA FF FF FF.
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void String(std::string_view text) {  // LengthPrefixedString
        auto n = static_cast<std::uint32_t>(text.size());
        // The length goes out seven bits at a time, low bits first, with the high bit set while
        // more follow: 200 becomes C8 01. Testing at the end makes an empty text still write its
        // single zero byte.
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            Byte(n ? (b | 0x80) : b);
        } while (n);
        s.append(text);
    }
    std::string s;
};

// The runtime's HashHelpers.primes and GetPrime.
constexpr std::int32_t kPrimes[] = {
    3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107, 131, 163, 197, 239, 293, 353, 431, 521, 631, 761,
    919, 1103, 1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419, 10103, 12143, 14591,
    17519, 21023, 25229, 30293, 36353, 43627, 52361, 62851, 75431, 90523, 108631, 130363, 156437,
    187751, 225307, 270371, 324449, 389357, 467237, 560689, 672827, 807403, 968897, 1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

bool IsPrime(std::int64_t n) {
    if (n % 2 == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

std::int64_t GetPrime(std::int64_t min) {
    for (std::int32_t p : kPrimes)
        if (p >= min) return p;
    // Past the table the search starts at an odd number and stays on odd ones; a prime that is one
    // more than a multiple of 101 is passed over.
    for (std::int64_t i = min | 1; i < INT32_MAX; i += 2)
        if (IsPrime(i) && (i - 1) % 101 != 0) return i;
    return min;
}

}  // namespace

std::int32_t DictionaryVersion(std::size_t count) { return static_cast<std::int32_t>(count); }

// Replays the growth step by step because each size depends on the one before: for 8 keys it goes
// 3, then GetPrime(6) = 7, then GetPrime(14) = 17. The 64-bit size keeps the doubling from
// overflowing.
std::int32_t DictionaryHashSize(std::size_t count) {
    if (count == 0) return 0;
    std::int64_t size = GetPrime(0);  // the first Add
    while (static_cast<std::int64_t>(count) > size) size = GetPrime(2 * size);  // Resize when full
    return static_cast<std::int32_t>(size);
}

std::string WriteUserData(const LevelMap& levels) {
    const auto& entries = levels.entries();
    const std::size_t n = entries.size();
    // Keeps the object ids within 32 bits: the highest is 3n + 5, here at most 300,000,005.
    if (n > 100'000'000) throw std::invalid_argument("too many themes");
    for (const auto& [theme, flags] : entries)
        if (!IsValidUtf8(theme)) throw std::invalid_argument("theme name is not UTF-8");
    const bool any = n > 0;  // the runtime leaves "KeyValuePairs" out of an empty map

    Out o;
    // Root id 1, header id -1, format version 1.0; the root record below must carry id 1.
    o.Byte(kHeader); o.Int32(1); o.Int32(-1); o.Int32(1); o.Int32(0);
    o.Byte(kLibrary); o.Int32(2); o.String(kLibraryName);

    // 1: the root, class UserData { Dictionary<string, int[]> unlockedLevels; }
    o.Byte(kClassWithMembersAndTypes); o.Int32(1); o.String("UserData");
    o.Int32(1); o.String("unlockedLevels");
    o.Byte(kTypeSystemClass); o.String(kDictionary);
    o.Int32(2);  // library
    o.Byte(kMemberReference); o.Int32(3);

    // 3: the dictionary, through its own serialization
    o.Byte(kSystemClassWithMembersAndTypes); o.Int32(3); o.String(kDictionary);
    // The member count, names, type codes, extra type data and values must agree in number and
    // order, so each `any` test down to the pair array has to stay in step.
    o.Int32(any ? 4 : 3);
    o.String("Version"); o.String("Comparer"); o.String("HashSize");
    if (any) o.String("KeyValuePairs");
    // All type codes come first, then the extra data in the same member order: a primitive code
    // for the two integers, a class name for the others.
    o.Byte(kTypePrimitive); o.Byte(kTypeSystemClass); o.Byte(kTypePrimitive);
    if (any) o.Byte(kTypeSystemClass);
    o.Byte(kInt32); o.String(kComparer); o.Byte(kInt32);
    if (any) o.String(std::string(kPair) + "[]");
    o.Int32(DictionaryVersion(n));
    o.Byte(kMemberReference); o.Int32(4);
    o.Int32(DictionaryHashSize(n));
    if (any) { o.Byte(kMemberReference); o.Int32(5); }

    // 4: the comparer, no members
    o.Byte(kSystemClassWithMembersAndTypes); o.Int32(4); o.String(kComparer); o.Int32(0);

    if (any) {
        // 5: the pair array; pair i is a value type written inline with id -(6 + 3i), its key string
        // is 7 + 3i, its level array 8 + 3i.
        o.Byte(kBinaryArray); o.Int32(5); o.Byte(0 /* single */); o.Int32(1 /* rank */);
        o.Int32(static_cast<std::int32_t>(n));
        o.Byte(kTypeSystemClass); o.String(kPair);
        for (std::size_t i = 0; i < n; ++i) {
            // Pair 0 gets ids -6, 7 and 8, pair 1 gets -9, 10 and 11.
            const auto base = static_cast<std::int32_t>(6 + 3 * i);
            // Only the first pair spells out its class and members; later pairs borrow that
            // description by naming id -6.
            if (i == 0) {
                o.Byte(kSystemClassWithMembersAndTypes); o.Int32(-base); o.String(kPair);
                o.Int32(2); o.String("key"); o.String("value");
                o.Byte(kTypeString); o.Byte(kTypePrimitiveArray); o.Byte(kInt32);
            } else {
                o.Byte(kClassWithId); o.Int32(-base); o.Int32(-6);
            }
            // The key string stands inline as the member's value, while the level array is only
            // referenced and follows after the last pair.
            o.Byte(kObjectString); o.Int32(base + 1); o.String(entries[i].first);
            o.Byte(kMemberReference); o.Int32(base + 2);
        }
        for (std::size_t i = 0; i < n; ++i) {
            // Must equal `base + 2` of the same pair, or its reference would lead to the wrong
            // array or none.
            o.Byte(kArraySinglePrimitive); o.Int32(static_cast<std::int32_t>(8 + 3 * i));
            // The length is a constant, so the loop below must yield exactly nine values; any
            // other number would shift every record after it.
            o.Int32(9); o.Byte(kInt32);
            for (std::int32_t flag : entries[i].second) o.Int32(flag);
        }
    }
    o.Byte(kMessageEnd);
    // Checked once the end mark is in, so the limit covers the whole stream; exactly the limit
    // still passes.
    if (o.s.size() > kMaxStreamBytes) throw std::length_error("the progress record is too large for a progress file");
    // A member of a local is not moved implicitly, so without the move the buffer would be copied.
    return std::move(o.s);
}

}  // namespace nrbf
