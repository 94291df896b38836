// The NRBF reader and writer on the fixtures written by the .NET runtime, on round trips and on
// hostile bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <vector>
#include <stdexcept>

#include "TestSupport.h"
#include "progress/NrbfReader.h"
#include "progress/NrbfWriter.h"

using namespace progress_test;
using nrbf::ReadResult;
using nrbf::ReadUserData;
using nrbf::WriteUserData;

namespace {

// Little-endian bytes for hand-made streams.
struct Bytes {
    std::string s;
    Bytes& u8(std::uint8_t b) { s.push_back(static_cast<char>(b)); return *this; }
    // The value becomes unsigned before the shift, so negative numbers split cleanly: -1 comes out
    // as FF FF FF FF, and 99 as 63 00 00 00.
    Bytes& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // The length prefix stores seven bits a byte, the top bit meaning that another byte follows,
    // so `t` must stay under 128 bytes. Longer prefixes are spelled out by hand in the tests that
    // need them.
    Bytes& str(const std::string& t) {  // short strings only: one length byte
        u8(static_cast<std::uint8_t>(t.size()));
        s += t;
        return *this;
    }
    // Record type 0, the id of the root object, the header id -1, then major version 1 and minor
    // version 0: 17 bytes that open a valid stream.
    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
};

// `bytes` with the first occurrence of `from` replaced by `to`.
std::string Patch(std::string bytes, const std::string& from, const std::string& to) {
    // A pattern that is not found fails the test but does not stop it; the bytes then go on
    // unpatched. The replacement may differ in length, and nothing after it is adjusted, so
    // callers keep counts and prefixes consistent themselves.
    std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << "pattern not found";
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}
// Takes a list of ints because the patterns are full of zero bytes, at which a string built from a
// plain literal would end.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// An error must also come with no levels at all, so a caller can't mistake the themes read before
// the fault for a whole record.
void ExpectError(const std::string& bytes, const std::string& fragment) {
    ReadResult r = ReadUserData(bytes);
    EXPECT_EQ(r.status, ReadResult::Status::Error);
    EXPECT_NE(r.error.find(fragment), std::string::npos) << "error was: " << r.error;
    EXPECT_TRUE(r.levels.empty());
}

}  // namespace

TEST(NrbfFixtures, EmptyReadsAsEmptyMap) {
    ReadResult r = ReadUserData(Fixture("empty.dat"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.levels.empty());
}

TEST(NrbfFixtures, Desert3) {
    ReadResult r = ReadUserData(Fixture("desert-3.dat"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.levels, Desert3());
}

TEST(NrbfFixtures, MultiKeepsOrderAndFlags) {
    ReadResult r = ReadUserData(Fixture("multi.dat"));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.levels.size(), 4u);
    EXPECT_EQ(r.levels.entries()[0].first, "Usa");
    EXPECT_EQ(r.levels.entries()[3].first, "GreatWall");
    EXPECT_EQ(r.levels, Multi());
}

TEST(NrbfFixtures, TruncatedIsAnError) {
    ExpectError(Fixture("truncated.dat"), "End of Stream encountered before parsing was completed");
}

// Compares bytes rather than maps: ids, record order and dictionary bookkeeping must match the
// runtime's output too, which reading back would not show.
TEST(NrbfWriter, WritesTheFixturesBytes) {
    EXPECT_EQ(WriteUserData(Desert3()), Fixture("desert-3.dat"));
    EXPECT_EQ(WriteUserData(Multi()), Fixture("multi.dat"));
    EXPECT_EQ(WriteUserData(LevelMap{}), Fixture("empty.dat"));
}

TEST(NrbfWriter, DictionaryBookkeepingFollowsTheRuntime) {
    // Bucket table sizes of a .NET Dictionary filled one Add at a time.
    EXPECT_EQ(nrbf::DictionaryHashSize(0), 0);
    // A table is kept until it is full and then grows to the first suitable prime from twice its
    // size: 3 entries fit in 3, the 4th needs 6 and gets 7, the 8th needs 14 and gets 17. The
    // arguments 4, 8, 18 and 38 are each one past a full table.
    EXPECT_EQ(nrbf::DictionaryHashSize(1), 3);
    EXPECT_EQ(nrbf::DictionaryHashSize(3), 3);
    EXPECT_EQ(nrbf::DictionaryHashSize(4), 7);
    EXPECT_EQ(nrbf::DictionaryHashSize(8), 17);
    EXPECT_EQ(nrbf::DictionaryHashSize(18), 37);
    EXPECT_EQ(nrbf::DictionaryHashSize(38), 89);
    // One step for each Add, so the version equals the number of themes.
    EXPECT_EQ(nrbf::DictionaryVersion(4), 4);
}

TEST(NrbfWriter, RefusesWhatTheReaderWouldRefuse) {
    // The byte FF occurs nowhere in valid UTF-8.
    EXPECT_THROW(WriteUserData(Map({{"\xFF", {}}})), std::invalid_argument);
    // The name alone takes up the whole stream limit, so the records around it push the total
    // over.
    EXPECT_THROW(WriteUserData(Map({{std::string(nrbf::kMaxStreamBytes, 'a'), {}}})), std::length_error);
}

TEST(NrbfRoundTrip, OwnWriterThenOwnReader) {
    // 3 and 4, then 7 and 8, stand on either side of a bucket table growth. With 200 themes the
    // names also pass 127 bytes, so their length prefixes take two bytes.
    for (int themes : {0, 1, 3, 4, 7, 8, 20, 200}) {
        LevelMap map;
        for (int t = 0; t < themes; ++t) {
            LevelFlags& f = map.Add((t % 3 ? "Theme" : "Thème ✓") + std::to_string(t) + std::string(t, 'x'));
            // The flags are the bits of `t`, lowest first, so themes differ from one another: t =
            // 5 gives 1,0,1,0,0,0,0,0,0.
            for (int i = 0; i < 9; ++i) f[static_cast<std::size_t>(i)] = (t >> i) & 1;
        }
        ReadResult r = ReadUserData(WriteUserData(map));
        ASSERT_TRUE(r.ok()) << themes << ": " << r.error;
        EXPECT_EQ(r.levels, map) << themes;
    }
}

TEST(NrbfEdges, BytesAfterTheEndRecordAreIgnored) {
    // The padding is twice the stream limit, so the limit must count the bytes up to the end
    // record and not the size of the input.
    ReadResult r = ReadUserData(Fixture("desert-3.dat") + "\x0B leftovers of an older, longer file" +
                                std::string(2 * nrbf::kMaxStreamBytes, '\x42'));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.levels, Desert3());
}

TEST(NrbfEdges, RootOtherThanUserDataIsNoError) {
    // The new name has the same eight letters' length, so the length byte in front stays true and
    // the class name is all that differs.
    ReadResult r = ReadUserData(Patch(Fixture("desert-3.dat"), "\x08UserData", "\x08UserDatb"));
    EXPECT_EQ(r.status, ReadResult::Status::NotUserData);
    EXPECT_EQ(r.rootClass, "UserDatb");
    EXPECT_TRUE(r.error.empty());
    // A root that is a bare string, not a class, gets the same status.
    EXPECT_EQ(ReadUserData(Bytes().header(1).u8(6).i32(1).str("just a string").u8(11).s).status,
              ReadResult::Status::NotUserData);
}

TEST(NrbfEdges, EveryPrefixIsAnErrorAndEveryByteFlipIsSafe) {
    const std::string multi = Fixture("multi.dat");
    // `n` stops short of the full size; the longest prefix lacks just the end record's single
    // byte.
    for (std::size_t n = 0; n < multi.size(); ++n)
        EXPECT_EQ(ReadUserData(multi.substr(0, n)).status, ReadResult::Status::Error) << n;
    for (std::size_t i = 0; i < multi.size(); ++i) {
        // Flips the lowest bit, the highest bit and then all eight bits of each byte, which
        // reaches small changes of value as well as sign and continuation bits.
        for (int x : {0x01, 0x80, 0xFF}) {
            std::string damaged = multi;
            damaged[i] = static_cast<char>(damaged[i] ^ x);
            ReadResult r = ReadUserData(damaged);  // any status; never a crash, a hang or a huge allocation
            // Holds both ways: an error has a text, and the other statuses leave it empty.
            EXPECT_EQ(r.status == ReadResult::Status::Error, !r.error.empty());
        }
    }
}

// Every single-byte change of a record of several themes is refused, or reads back a record of
// every theme and level the file's structure declares (one name or one flag changed at most):
// never fewer themes, least of all none. Over the runtime's own file every other value of every
// byte; over ours for three worlds passed whole (as `progress unlock` writes it) every bit flip.
TEST(NrbfEdges, EverySingleByteChangeIsRefusedOrReadsEveryThemeAndLevel) {
    LevelMap three;
    for (const char* theme : {"Usa", "Desert", "Russia"}) three.Add(theme) = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::string ours = WriteUserData(three);
    // The byte at 630 is a letter of the member name "KeyValuePairs": the record once read as empty.
    ASSERT_EQ(ours.substr(ours.find("KeyValuePairs"), 13), "KeyValuePairs");
    ASSERT_EQ(ours.find("KeyValuePairs"), 630u);

    struct Sweep {
        std::string bytes;
        LevelMap record;
        std::vector<int> changes;  // what each byte is XORed with
    };
    std::vector<int> everyValue, everyBit;
    for (int x = 1; x < 256; ++x) everyValue.push_back(x);
    for (int bit = 0; bit < 8; ++bit) everyBit.push_back(1 << bit);
    for (const Sweep& sweep : {Sweep{Fixture("multi.dat"), Multi(), everyValue}, Sweep{ours, three, everyBit}}) {
        int refused = 0, read = 0, lost = 0;
        for (std::size_t i = 0; i < sweep.bytes.size(); ++i) {
            for (int x : sweep.changes) {
                std::string changed = sweep.bytes;
                changed[i] = static_cast<char>(changed[i] ^ x);
                ReadResult r = ReadUserData(changed);
                if (!r.ok()) {
                    ++refused;
                    EXPECT_TRUE(r.levels.empty());
                    EXPECT_EQ(r.status == ReadResult::Status::Error, !r.error.empty());
                    continue;
                }
                ++read;
                std::size_t differ = 0;
                if (r.levels.size() == sweep.record.size())
                    for (std::size_t t = 0; t < r.levels.size(); ++t) differ += r.levels.entries()[t] != sweep.record.entries()[t];
                if (r.levels.size() != sweep.record.size() || differ > 1) {
                    ++lost;
                    ADD_FAILURE() << "byte " << i << " ^ " << x << " reads as " << r.levels.size() << " themes";
                }
            }
        }
        EXPECT_EQ(lost, 0);
        std::printf("%zu bytes, %zu changes each: %d refused, %d read back whole\n", sweep.bytes.size(), sweep.changes.size(),
                    refused, read);
    }
}

TEST(NrbfHostile, UnknownRecordType) {
    // The pattern is the whole array header (type, id 8, length 9, element type 8), since a lone
    // 0F byte could match elsewhere.
    ExpectError(Patch(Fixture("desert-3.dat"), B({0x0F, 8, 0, 0, 0, 9, 0, 0, 0, 8}), B({0x42, 8, 0, 0, 0, 9, 0, 0, 0, 8})),
                "unknown record type 0x42");
}

TEST(NrbfHostile, ReferenceToAMissingObject) {
    ExpectError(Patch(Fixture("desert-3.dat"), B({0x09, 8, 0, 0, 0}), B({0x09, 99, 0, 0, 0})),
                "reference to object 99");
}

TEST(NrbfHostile, StringThatIsNotUtf8) {
    // The literals are split after \x06 because D and e are hex digits and would be taken into the
    // escape. C0 AF is an overlong form of "/"; with "sert" it still makes six bytes, so the
    // length prefix holds and the encoding alone is at fault.
    ExpectError(Patch(Fixture("desert-3.dat"), "\x06" "Desert", "\x06\xC0\xAF" "sert"), "not UTF-8");
    ExpectError(Patch(Fixture("desert-3.dat"), "\x06" "Desert", "\x06\xED\xA0\x80" "ert"), "not UTF-8");  // surrogate
}

TEST(NrbfHostile, LevelArrayThatIsNotNineInt32) {
    const std::string desert = Fixture("desert-3.dat");
    // Array header: record type, id 8, nine elements, Int32. The cases below keep the rest of the
    // stream readable, so the shape of the value is what fails. The string case claims 36 bytes,
    // exactly the 9 * 4 bytes of the numbers it covers.
    const std::string array = B({0x0F, 8, 0, 0, 0, 9, 0, 0, 0, 8});
    // eight ints
    std::string eight = Patch(desert, array, B({0x0F, 8, 0, 0, 0, 8, 0, 0, 0, 8}));
    // Drops the last integer, the four bytes just before the one-byte end record, to agree with
    // the count of 8.
    eight.erase(eight.size() - 5, 4);
    ExpectError(eight, "are not nine 32-bit integers");
    // ten ints
    std::string ten = Patch(desert, array, B({0x0F, 8, 0, 0, 0, 10, 0, 0, 0, 8}));
    // Adds a tenth integer in front of the end record.
    ten.insert(ten.size() - 1, 4, '\0');
    ExpectError(ten, "are not nine 32-bit integers");
    // nine UInt32
    ExpectError(Patch(desert, array, B({0x0F, 8, 0, 0, 0, 9, 0, 0, 0, 15})), "are not nine 32-bit integers");
    // a string in place of the array
    ExpectError(Patch(desert, array, B({0x06, 8, 0, 0, 0, 36})), "are not nine 32-bit integers");
}

TEST(NrbfHostile, HugeLengthsAreRefusedBeforeAllocating) {
    const std::string desert = Fixture("desert-3.dat");
    // One clock runs over every case below, so a reader that filled or walked the claimed 2^31
    // elements before refusing would show up as time.
    auto start = std::chrono::steady_clock::now();
    // a string claiming 2^31 - 1 bytes
    ExpectError(Patch(desert, "\x06" "Desert", B({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "Desert"), "End of Stream");
    // a length prefix past 2^31 - 1
    ExpectError(Patch(desert, "\x06" "Desert", B({0x80, 0x80, 0x80, 0x80, 0x08})), "string length is out of range");
    // an Int32 array of 2^31 - 1 elements
    ExpectError(Patch(desert, B({0x0F, 8, 0, 0, 0, 9, 0, 0, 0}), B({0x0F, 8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})),
                "End of Stream");
    // a class of 2^31 - 1 members
    ExpectError(Patch(desert, B({1, 0, 0, 0, 14}) + "unlockedLevels", B({0xFF, 0xFF, 0xFF, 0x7F, 14}) + "unlockedLevels"),
                "more than the stream holds");
    // negative lengths
    ExpectError(Patch(desert, B({0x0F, 8, 0, 0, 0, 9, 0, 0, 0}), B({0x0F, 8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})),
                "negative array length");
    // an object array of 2^31 - 2 elements and a run of 2^31 - 1 nulls
    ExpectError(Bytes().header().u8(16).i32(1).i32(0x7FFFFFFE).u8(14).i32(0x7FFFFFFF).u8(14).i32(1).u8(11).s,
                "null run passes the end");
    // a stream that does not end within what a progress file may hold
    ExpectError(Bytes().header().u8(6).i32(1).u8(0x80).u8(0x80).u8(0x50).s + std::string(1310720, 'a') + "\x0B",
                "longer than");
    // The prefix 80 80 50 of the last case is 0x50 << 14 = 1310720, exactly the bytes supplied, so
    // that stream fails on the limit and not by running out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(NrbfHostile, DeepNesting) {
    Bytes b;
    b.header();
    const int depth = 100000;
    // Each object is the value of the member before it, and record type 4 carries no library id,
    // so no library has to be declared. A reader that recursed without a limit would run out of
    // stack here.
    for (int i = 0; i < depth; ++i)  // class Nest { object inner; } nested inline
        b.u8(4).i32(i + 1).str("Nest").i32(1).str("inner").u8(2);
    // A null ends the innermost object, which leaves the depth as the one thing wrong with the
    // stream.
    b.u8(10);
    b.u8(11);
    ExpectError(b.s, "nested more than");
}

TEST(NrbfHostile, LibraryRecords) {
    Bytes b;
    b.header();
    // Record type 5 ends with the id of its library, here 2, which no earlier record has defined.
    b.u8(5).i32(1).str("UserData").i32(1).str("unlockedLevels").u8(2).i32(2);  // library 2 missing
    ExpectError(b.s + "\x0B", "unknown library 2");
    Bytes c;
    c.header().u8(12).i32(2).str("L");
    c.u8(5).i32(1).str("UserData").i32(1).str("unlockedLevels").u8(2).i32(2);
    for (int i = 0; i < 100000; ++i) c.u8(12).i32(100 + i).str("L");  // before the member's value
    // The null member value is what gets refused, so this error shows that the reader passed all
    // 100,000 library records and reached it.
    c.u8(10).u8(11);
    ExpectError(c.s, "unlockedLevels is not a dictionary");  // read through, without recursion
}

TEST(NrbfHostile, CyclicReferences) {
    const std::string desert = Fixture("desert-3.dat");
    // A reference turned back leaves what it referred to outside the record.
    // unlockedLevels refers to the root itself
    ExpectError(Patch(desert, B({0x09, 3, 0, 0, 0, 4, 3, 0, 0, 0}), B({0x09, 1, 0, 0, 0, 4, 3, 0, 0, 0})),
                "is outside the record");
    // KeyValuePairs refers to the dictionary
    ExpectError(Patch(desert, B({0x09, 5, 0, 0, 0, 4, 4, 0, 0, 0}), B({0x09, 3, 0, 0, 0, 4, 4, 0, 0, 0})),
                "outside the record");
    // a pair's value refers to the pair array
    ExpectError(Patch(desert, B({0x09, 8, 0, 0, 0}), B({0x09, 5, 0, 0, 0})), "is outside the record");
    // a record that is nothing but a root holding itself
    ExpectError(Bytes().header().u8(12).i32(2).str("L").u8(5).i32(1).str("UserData").i32(1).str("unlockedLevels").u8(4).str("D").i32(2)
                    .i32(2).u8(9).i32(1).u8(11).s,
                "unlockedLevels refers back");
}

// What the file declares of its dictionary must agree with the pairs it holds, and every member is
// one the record has: a byte changed in a member's name or a count no longer reads as less.
TEST(NrbfHostile, MembersAndCountsThatDoNotAddUp) {
    const std::string multi = Fixture("multi.dat");
    ExpectError(Patch(multi, "\x0DKeyValuePairs", "\x0DKeyValuePaies"), "member \"KeyValuePaies\" that the record does not have");
    ExpectError(Patch(multi, "\x07Version", "\x07Versiom"), "member \"Versiom\"");
    ExpectError(Patch(multi, "\x0EunlockedLevels", "\x0EunlockedLevelz"), "member \"unlockedLevelz\"");
    ExpectError(Patch(multi, "\x05value", "\x05valuf"), "member \"valuf\"");
    // The pair array declares three pairs, and the fourth lies outside the record.
    ExpectError(Patch(multi, B({0x07, 5, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0}), B({0x07, 5, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0})),
                "outside the record");
    // HashSize and Version against four pairs
    ExpectError(Patch(multi, "[]" + B({4, 0, 0, 0, 9, 4, 0, 0, 0, 7, 0, 0, 0}), "[]" + B({4, 0, 0, 0, 9, 4, 0, 0, 0, 3, 0, 0, 0})),
                "4 pairs do not fit its HashSize 3");
    ExpectError(Patch(multi, "[]" + B({4, 0, 0, 0, 9, 4, 0, 0, 0, 7, 0, 0, 0}), "[]" + B({3, 0, 0, 0, 9, 4, 0, 0, 0, 7, 0, 0, 0})),
                "and Version 3");
    // An empty dictionary that counts entries.
    const std::string empty = Fixture("empty.dat");
    ExpectError(Patch(empty, B({8, 0, 0, 0, 0, 9, 4, 0, 0, 0, 0, 0, 0, 0}), B({8, 0, 0, 0, 0, 9, 4, 0, 0, 0, 3, 0, 0, 0})),
                "holds no pairs but declares HashSize 3");
    // A level marked neither passed nor not.
    ExpectError(Patch(Fixture("desert-3.dat"), B({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11}),
                      B({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11})),
                "level 4 of theme \"Desert\" is marked 2");
}

TEST(NrbfHostile, DuplicateIdsAndThemes) {
    const std::string desert = Fixture("desert-3.dat");
    // The theme's string takes id 3, which the dictionary already holds.
    ExpectError(Patch(desert, B({0x06, 7, 0, 0, 0}), B({0x06, 3, 0, 0, 0})), "defined twice");
    // two pairs named "Desert": the runtime refuses a repeated key too
    ExpectError(Patch(Fixture("multi.dat"), "\x03Usa", "\x06" "Desert"), "theme \"Desert\" appears twice");
}

TEST(NrbfHostile, WrongRecordsInPlace) {
    // The stream opens with record type 1 where type 0 must stand.
    ExpectError(Bytes().u8(1).s, "no header");
    ExpectError(Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).u8(11).s, "unsupported stream version 2.0");
    ExpectError(Bytes().header().u8(9).i32(1).u8(11).s, "not allowed here");
    ExpectError(Bytes().header().u8(11).s, "root object 1 is not in the stream");
    // Record type 1 borrows its layout from an earlier object, here 7, which was not defined.
    ExpectError(Bytes().header().u8(1).i32(1).i32(7).u8(11).s, "unknown class");
    // Record type 3 lists members but not their types, so their values could not be decoded.
    ExpectError(Bytes().header().u8(3).i32(1).str("UserData").i32(0).u8(11).s, "without member types");
}
