/*
 * Turns the bytes of a .NET binary serialization stream into a LevelMap, or into an error that
 * says what is wrong. Parser first reads the records one after another into a table of objects
 * keyed by id; UserDataView then walks that table from the root and checks it against the shape a
 * UserData record must have. ReadUserData runs them in that order, since the second relies on what
 * the first has proved, such as that references have targets. Both report trouble by throwing
 * ParseError, which becomes an error result. The view holds pointers into the parser's table, so
 * the parser must outlive it.
 */
#include "progress/NrbfReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <map>
#include <unordered_set>
#include <vector>

namespace nrbf {
namespace {

// [MS-NRBF] 2.1.2.1 RecordTypeEnumeration
enum Record : std::uint8_t {
    // The numeric values are the bytes found in the stream, so they cannot be renumbered.
    kHeader = 0,
    // Carries ids and values only: its member names and types come from an earlier record, looked
    // up in Parser::metadata_.
    kClassWithId = 1,
    // This form and the next carry no member types, without which a bare primitive cannot be told
    // from a record; ReadRecord refuses both.
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kLibrary = 12,
    // The two null runs differ in the width of their count: one byte here, a four-byte integer in
    // the next.
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// 2.1.2.2 BinaryTypeEnumeration
enum BinaryType : std::uint8_t {
    // kPrimitiveArray must stay the highest value: type bytes are refused by testing whether they
    // are greater than it.
    kPrimitive = 0, kString = 1, kObject = 2, kSystemClass = 3, kClass = 4,
    kObjectArray = 5, kStringArray = 6, kPrimitiveArray = 7,
};

// 2.1.2.3 PrimitiveTypeEnumeration (only those a value may carry)
enum Primitive : std::uint8_t {
    // 4 has no enumerator, so PrimitiveSize answers -1 for it and PrimitiveType refuses it.
    kBoolean = 1, kByte = 2, kChar = 3, kDecimal = 5, kDouble = 6, kInt16 = 7, kInt32 = 8,
    kInt64 = 9, kSByte = 10, kSingle = 11, kTimeSpan = 12, kDateTime = 13, kUInt16 = 14,
    kUInt32 = 15, kUInt64 = 16,
};

// Fixed size of a primitive in bytes; 0 for the variable-length ones (Char, Decimal); -1 invalid.
int PrimitiveSize(std::uint8_t type) {
    // Callers rely on the difference between 0 and -1: PrimitiveType refuses only -1,
    // PrimitiveElements counts 0 as at least one byte per element, and PrimitiveValue handles the
    // 0 types before its fixed-size branch.
    switch (type) {
        case kBoolean: case kByte: case kSByte: return 1;
        case kInt16: case kUInt16: return 2;
        case kInt32: case kUInt32: case kSingle: return 4;
        case kInt64: case kUInt64: case kDouble: case kTimeSpan: case kDateTime: return 8;
        case kChar: case kDecimal: return 0;
        default: return -1;
    }
}

// Bounds the recursion from ReadRecord through ClassValues and RecordElements back to ReadRecord,
// so nesting in the input cannot deepen the call stack without limit. Top-level records are at
// depth 0; depth 65 fails.
constexpr int kMaxDepth = 64;  // nested inline records; the progress record needs 3

// Not derived from std::exception, so a handler for that type would miss it; ReadUserData catches
// it by its own type.
struct ParseError {
    std::string message;
};

// A member value or array element.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Ref } kind = Kind::Null;
    // The default of 1 makes a plain null record count as one array element with no special case.
    std::uint32_t nulls = 1;   // Null: how many consecutive null elements it stands for
    std::int32_t ref = 0;      // Ref: the object id
    std::int64_t number = 0;   // Primitive: the value (integers sign- or zero-extended)
};

// The three vectors run in parallel, one entry per member. The object that defines the class and
// later ones that reuse it share one instance.
struct ClassInfo {
    std::string name;
    std::vector<std::string> members;
    std::vector<std::uint8_t> types;       // BinaryType per member
    std::vector<std::uint8_t> primitives;  // PrimitiveType per member (Primitive, PrimitiveArray)
};

// Built with brace lists that give the fields by position, so reordering or inserting fields means
// changing those lists too.
struct Object {
    enum class Kind : std::uint8_t { Class, String, PrimitiveArray, ObjectArray } kind;
    std::shared_ptr<const ClassInfo> cls;  // Class
    std::vector<Value> values;             // Class: one per member; ObjectArray: elements
    std::string text;                      // String
    std::uint8_t primitive = 0;            // PrimitiveArray: element type
    std::vector<std::int64_t> numbers;     // PrimitiveArray: elements
};

// Parse must have returned normally before Root or Find is relied on. From then on the table does
// not change.
class Parser {
public:
    // Keeps a view, not a copy: the bytes must stay alive until parsing ends. `capped` says the
    // view was cut from a longer input, and only affects the message given when the data runs out.
    Parser(std::string_view bytes, bool capped) : data_(bytes), capped_(capped) {}

    // Reads the 17-byte header, then records up to the end record, and only then checks
    // references, because a reference may come before the object it names. Bytes after the end
    // record are not looked at.
    void Parse() {
        if (Byte() != kHeader) Fail("not a binary serialization stream (no header record)", 0);
        // The root id occupies bytes 1 to 4, which is why a missing root is reported at byte 1
        // below.
        root_ = Int32();
        Int32();  // header id: unused
        // Declarators in one declaration are evaluated left to right, so major is read before
        // minor, as the stream has them.
        std::int32_t major = Int32(), minor = Int32();
        if (major != 1 || minor != 0)
            Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            if (pos_ >= data_.size()) EndOfStream();
            // The end record is peeked at and consumed here, since ReadRecord treats it as an
            // error.
            if (static_cast<std::uint8_t>(data_[pos_]) == kMessageEnd) {
                ++pos_;
                break;
            }
            ReadRecord(Context::TopLevel);
        }
        // Only explicit reference records are in refs_. An object defined in place needs no such
        // check: it is in the table before ReadRecord yields the reference to it.
        for (const auto& [id, at] : refs_)
            if (!objects_.count(id))
                Fail("reference to object " + std::to_string(id) + ", which the stream does not hold", at);
        if (!objects_.count(root_))
            Fail("the root object " + std::to_string(root_) + " is not in the stream", 1);
        // Must follow the root check, because it looks the root up with at().
        EveryObjectBelongsToTheRoot();
    }

    const Object& Root() const { return objects_.at(root_); }
    const Object* Find(std::int32_t id) const {
        auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : &it->second;
    }

private:
    // Decides which records are legal at a position: null runs only as array elements; references,
    // single nulls and typed primitives as members or elements, but not at top level.
    enum class Context { TopLevel, Member, Element };

    [[noreturn]] void Fail(const std::string& what) { Fail(what, pos_); }
    [[noreturn]] static void Fail(const std::string& what, std::size_t at) {
        throw ParseError{what + " (at byte " + std::to_string(at) + ")"};
    }
    // Reached when a read needs more bytes than remain. For a cut input the message speaks of its
    // size, as the stream itself did not end there.
    [[noreturn]] void EndOfStream() {
        if (capped_)
            Fail("the stream is longer than the " + std::to_string(kMaxStreamBytes) +
                 " bytes a progress file can hold");
        Fail("End of Stream encountered before parsing was completed");
    }

    // Cannot wrap: reads call Need, or compare with the size, before they advance pos_, so it
    // stays within the data.
    std::size_t Left() const { return data_.size() - pos_; }
    void Need(std::uint64_t n) {
        if (n > Left()) EndOfStream();
    }
    std::uint8_t Byte() {
        Need(1);
        return static_cast<std::uint8_t>(data_[pos_++]);
    }
    // Little-endian, put together byte by byte so the host's byte order does not matter: 2C 01
    // gives 0x2C | 0x01 << 8 = 300. `size` must be 1 to 8, as more would shift past 64 bits.
    std::uint64_t Unsigned(int size) {
        Need(static_cast<std::uint64_t>(size));
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= std::uint64_t{static_cast<std::uint8_t>(data_[pos_ + i])} << (8 * i);
        pos_ += static_cast<std::size_t>(size);
        return v;
    }
    std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }
    // A count that is not negative and needs at least `minBytesEach` bytes per item from what is left.
    std::uint32_t Count(const char* what, std::uint64_t minBytesEach) {
        std::size_t at = pos_;
        std::int32_t n = Int32();
        if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n), at);
        // Multiplied in 64 bits, so a count near 2^31 does not wrap. With 10 bytes left and 2 per
        // item, 5 passes and 6 fails before the caller allocates. A minimum of 0 turns this bound
        // off, leaving it to the caller.
        if (static_cast<std::uint64_t>(n) * minBytesEach > Left())
            Fail(std::string(what) + " " + std::to_string(n) + " is more than the stream holds", at);
        return static_cast<std::uint32_t>(n);
    }

    // LengthPrefixedString: a 7-bit encoded byte length (at most 5 bytes) and UTF-8 bytes.
    std::string String() {
        std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {  // at most 5 bytes: the fifth has no continuation bit
            std::uint8_t b = Byte();
            // The fifth byte supplies only bits 28 to 30, so the length stays within 2^31 - 1. A
            // continuation bit there also exceeds 0x07, which is what ends the loop.
            if (shift == 28 && b > 0x07) Fail("string length is out of range", at);
            // Seven bits per byte, lowest first: 80 01 gives 0 | 1 << 7 = 128.
            length |= std::uint32_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
        }
        Need(length);
        std::string_view text = data_.substr(pos_, length);
        // Checked before the copy is returned, so class, member and theme names quoted in error
        // messages are valid UTF-8.
        if (!IsValidUtf8(text)) Fail("string is not UTF-8", pos_);
        pos_ += length;
        return std::string(text);
    }

    // Consumes one bare value. Signed types are cast through their own width so the sign carries:
    // FF FF is -1 as Int16 but 65535 as UInt16. Single and Double yield their raw bits; Char and
    // Decimal are checked for form and yield 0.
    std::int64_t PrimitiveValue(std::uint8_t type) {
        switch (type) {
            case kSByte: return static_cast<std::int8_t>(Byte());
            case kInt16: return static_cast<std::int16_t>(Unsigned(2));
            case kInt32: return Int32();
            case kInt64: case kTimeSpan: case kDateTime: return static_cast<std::int64_t>(Unsigned(8));
            case kChar: {  // one UTF-8 encoded character
                std::size_t at = pos_;
                std::uint8_t lead = Byte();
                // Judged from the lead byte alone. A stray continuation byte such as 0x80 gets
                // length 2 and is then refused by the UTF-8 check.
                std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
                Need(length - 1);
                pos_ += length - 1;
                if (!IsValidUtf8(data_.substr(at, length))) Fail("character is not UTF-8", at);
                return 0;
            }
            case kDecimal: String(); return 0;
            default: {
                int size = PrimitiveSize(type);
                if (size <= 0) Fail("invalid primitive type " + std::to_string(type));
                return static_cast<std::int64_t>(Unsigned(size));
            }
        }
    }
    std::uint8_t PrimitiveType() {
        std::uint8_t t = Byte();
        // pos_ - 1 points the message at the type byte just consumed.
        if (PrimitiveSize(t) < 0) Fail("invalid primitive type " + std::to_string(t), pos_ - 1);
        return t;
    }

    // Called once an object's contents have been read, so nested objects enter the table before
    // the one that holds them. `at` is where the record starts. Negative ids are accepted; 0 and
    // repeats are not.
    void AddObject(std::int32_t id, Object object, std::size_t at) {
        if (id == 0) Fail("object id 0", at);
        if (!objects_.emplace(id, std::move(object)).second)
            Fail("object id " + std::to_string(id) + " is defined twice", at);
        definedAt_.emplace(id, at);
    }

    // The serializer writes only what the root holds, so an object nothing leads to is a sign of
    // damage: a count or a reference changed, leaving part of the record outside it.
    void EveryObjectBelongsToTheRoot() {
        // Ids are marked when queued, not when visited, so shared objects and cycles are queued
        // once and the loop ends. A work list is used because chains of references are not limited
        // by kMaxDepth and would deepen a recursive walk.
        std::unordered_set<std::int32_t> reached{root_};
        std::vector<std::int32_t> next{root_};
        while (!next.empty()) {
            const Object& object = objects_.at(next.back());
            next.pop_back();
            // Strings and primitive arrays have no `values`, so the walk stops at them.
            for (const Value& v : object.values)
                if (v.kind == Value::Kind::Ref && objects_.count(v.ref) && reached.insert(v.ref).second) next.push_back(v.ref);
        }
        for (const auto& [id, at] : definedAt_)
            if (!reached.count(id))
                Fail("object " + std::to_string(id) + " is outside the record: nothing of the root leads to it", at);
    }
    Value RefTo(std::int32_t id) {
        Value v;
        v.kind = Value::Kind::Ref;
        v.ref = id;
        return v;
    }

    // ClassInfo and MemberTypeInfo of a class record (the object id is read by the caller).
    std::shared_ptr<ClassInfo> ClassHeader(bool withTypes) {
        auto info = std::make_shared<ClassInfo>();
        info->name = String();
        // A member takes at least two bytes when types are present, one for its name's length and
        // one for its type, so the stream's size bounds the allocations below.
        std::uint32_t count = Count("member count", withTypes ? 2 : 1);
        info->members.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) info->members.push_back(String());
        info->types.resize(count);
        info->primitives.resize(count);
        // The stream gives the type bytes of all members first and then the extra information of
        // those that have some, hence two loops.
        for (std::uint32_t i = 0; i < count; ++i) {
            info->types[i] = Byte();
            if (info->types[i] > kPrimitiveArray) Fail("invalid member type " + std::to_string(info->types[i]), pos_ - 1);
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            // Class names and library ids are read only to move past them; primitive types are
            // kept, as ClassValues needs them to know how many bytes to read.
            switch (info->types[i]) {
                case kPrimitive: case kPrimitiveArray: info->primitives[i] = PrimitiveType(); break;
                case kSystemClass: String(); break;
                case kClass: String(); Int32(); break;
                default: break;
            }
        }
        return info;
    }

    // Stores one value per member in declared order, so values[i] belongs to members[i];
    // UserDataView::MembersOf depends on that.
    void ClassValues(std::int32_t id, std::shared_ptr<const ClassInfo> info, std::size_t at, int depth) {
        // Matters for a record that reuses an earlier class: with 1000 members and 10 bytes left
        // it fails here, before reserving.
        if (info->members.size() > Left()) EndOfStream();  // every value takes at least one byte
        Object object{Object::Kind::Class, info, {}, {}, 0, {}};
        object.values.reserve(info->members.size());
        for (std::size_t i = 0; i < info->members.size(); ++i) {
            // A member declared primitive is stored as bare bytes with no record type in front;
            // the others begin with a record.
            if (info->types[i] == kPrimitive) {
                Value v;
                v.kind = Value::Kind::Primitive;
                v.number = PrimitiveValue(info->primitives[i]);
                object.values.push_back(v);
            } else {
                object.values.push_back(ReadRecord(Context::Member, depth + 1));
            }
        }
        AddObject(id, std::move(object), at);
    }

    void PrimitiveElements(std::int32_t id, std::uint32_t length, std::uint8_t type, std::size_t at) {
        int size = PrimitiveSize(type);
        // Char and Decimal have no fixed size, so one byte is taken as their least. Checking
        // before the reserve ties the declared length to the data: nine Int32 elements need 36
        // bytes.
        Need(static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(std::max(size, 1)));
        Object object{Object::Kind::PrimitiveArray, nullptr, {}, {}, type, {}};
        object.numbers.reserve(length);
        for (std::uint32_t i = 0; i < length; ++i) object.numbers.push_back(PrimitiveValue(type));
        AddObject(id, std::move(object), at);
    }

    void RecordElements(std::int32_t id, std::uint32_t length, std::size_t at, int depth) {
        // Null runs let a short stream declare a long array, so the elements are kept as read
        // (a run is one element), never expanded to `length`.
        Object object{Object::Kind::ObjectArray, nullptr, {}, {}, 0, {}};
        // An entry takes at least one byte of stream, so the bytes left bound the reservation
        // however large `length` is.
        object.values.reserve(std::min<std::size_t>(length, Left()));
        std::uint64_t filled = 0;
        while (filled < length) {
            std::size_t elementAt = pos_;
            Value v = ReadRecord(Context::Element, depth + 1);
            // With length 10, a reference followed by a run of 9 brings `filled` to 10 and keeps
            // two entries; a run of 10 would make 11 and fail.
            std::uint64_t n = v.kind == Value::Kind::Null ? v.nulls : 1;
            if (filled + n > length) Fail("null run passes the end of its array", elementAt);
            filled += n;
            object.values.push_back(v);
        }
        AddObject(id, std::move(object), at);
    }

    // Reads one record. Records that define an object register it and yield a reference to it.
    Value ReadRecord(Context context, int depth = 0) {
        if (depth > kMaxDepth) Fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
        const bool inValue = context != Context::TopLevel;
        std::size_t at = pos_;
        std::uint8_t type = Byte();
        while (type == kLibrary) {  // a library record precedes the record that first uses it
            std::int32_t id = Int32();
            std::string name = String();
            if (!libraries_.emplace(id, std::move(name)).second)
                Fail("library id " + std::to_string(id) + " is defined twice", at);
            // The top-level loop ignores the returned value, so an empty one will do. Inside an
            // object the loop goes on to the record that holds the actual value, and `at` moves
            // with it so errors point there.
            if (!inValue) return {};
            at = pos_;
            type = Byte();
        }
        // Cases that break end at the final Fail: the record type is known but not allowed in this
        // context. Fail does not return, so cases ending in it cannot fall through.
        switch (type) {
            case kClassWithId: {
                std::int32_t id = Int32();
                std::int32_t metadataId = Int32();
                // Classes are kept under the id of the object whose record spelled them out; the
                // id of an object that itself reused a class is not found here.
                auto it = metadata_.find(metadataId);
                if (it == metadata_.end())
                    Fail("class record refers to the unknown class of object " + std::to_string(metadataId), at);
                ClassValues(id, it->second, at, depth);
                return RefTo(id);
            }
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes: {
                std::int32_t id = Int32();
                std::shared_ptr<const ClassInfo> info = ClassHeader(true);
                // Only this form names a library, after the member types, and the library's own
                // record must have been read by then.
                if (type == kClassWithMembersAndTypes) {
                    std::int32_t library = Int32();
                    if (!libraries_.count(library))
                        Fail("class " + info->name + " names the unknown library " + std::to_string(library), at);
                }
                // Registered before the values are read, so an object nested inside them can
                // already reuse this class.
                metadata_.emplace(id, info);
                ClassValues(id, info, at, depth);
                return RefTo(id);
            }
            case kSystemClassWithMembers:
            case kClassWithMembers:
                Fail("class record without member types (type " + std::to_string(type) + ") is not supported", at);
            case kObjectString: {
                std::int32_t id = Int32();
                Object object{Object::Kind::String, nullptr, {}, String(), 0, {}};
                AddObject(id, std::move(object), at);
                return RefTo(id);
            }
            case kArraySinglePrimitive: {
                std::int32_t id = Int32();
                // No minimum size is given because the element type comes after the length;
                // PrimitiveElements makes that check.
                std::uint32_t length = Count("array length", 0);
                PrimitiveElements(id, length, PrimitiveType(), at);
                return RefTo(id);
            }
            case kArraySingleObject:
            case kArraySingleString: {
                std::int32_t id = Int32();
                // A length greater than the bytes left is legal here, since a null run of a few
                // bytes can fill the array.
                std::uint32_t length = Count("array length", 0);
                RecordElements(id, length, at, depth);
                return RefTo(id);
            }
            case kBinaryArray: {
                std::int32_t id = Int32();
                std::uint8_t shape = Byte();
                std::int32_t rank = Int32();
                if ((shape != 0 && shape != 1) || rank != 1)  // Single or Jagged, one dimension
                    Fail("unsupported array shape " + std::to_string(shape) + " of rank " + std::to_string(rank), at);
                std::uint32_t length = Count("array length", 0);
                std::uint8_t elementType = Byte();
                // Primitive elements follow as bare values; the other kinds follow as records.
                // Their extra type information is read only to reach the elements and is then
                // dropped.
                switch (elementType) {
                    case kPrimitive: PrimitiveElements(id, length, PrimitiveType(), at); return RefTo(id);
                    case kPrimitiveArray: PrimitiveType(); break;
                    case kSystemClass: String(); break;
                    case kClass: String(); Int32(); break;
                    default:
                        if (elementType > kPrimitiveArray) Fail("invalid array element type", pos_ - 1);
                }
                RecordElements(id, length, at, depth);
                return RefTo(id);
            }
            case kMemberPrimitiveTyped: {
                if (!inValue) break;
                Value v;
                v.kind = Value::Kind::Primitive;
                v.number = PrimitiveValue(PrimitiveType());
                return v;
            }
            case kMemberReference: {
                if (!inValue) break;
                std::int32_t id = Int32();
                refs_.emplace_back(id, at);
                return RefTo(id);
            }
            case kObjectNull:
                if (!inValue) break;
                return {};
            case kObjectNullMultiple256:
            case kObjectNullMultiple: {
                // A run stands for several elements, while a member holds exactly one value.
                if (context != Context::Element) break;
                Value v;
                if (type == kObjectNullMultiple256) {
                    v.nulls = Byte();
                } else {
                    std::int32_t n = Int32();
                    // Tested while still signed: -1 cast to unsigned would claim 4294967295
                    // elements.
                    if (n <= 0) Fail("null run of " + std::to_string(n), at);
                    v.nulls = static_cast<std::uint32_t>(n);
                }
                return v;
            }
            case kMessageEnd:
                Fail("end record inside an object", at);
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", type);
                Fail(std::string("unknown record type ") + hex, at);
            }
        }
        Fail("record type " + std::to_string(type) + " is not allowed here", at);
    }

    std::string_view data_;
    bool capped_;
    std::size_t pos_ = 0;
    std::int32_t root_ = 0;
    // Map nodes do not move, so the Object references and pointers given out by Root and Find hold
    // for the parser's lifetime.
    std::map<std::int32_t, Object> objects_;
    std::map<std::int32_t, std::size_t> definedAt_;  // where each object's record starts
    std::map<std::int32_t, std::string> libraries_;
    std::map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
    std::vector<std::pair<std::int32_t, std::size_t>> refs_;
};

// Walks the parsed graph as a UserData record and accounts for all of it: every member of the
// record's objects is one the record has, declared with the type it must have and holding such a
// value, and the dictionary's own counts agree with the pairs it holds. A byte changed anywhere in
// the record's structure is then an error, never a smaller record (least of all an empty one).
// Each step looks for one kind of object, so a cycle or a reference to the wrong kind of object
// is an error, not a loop.
class UserDataView {
public:
    // Expects a parser whose Parse has succeeded, because Resolve takes it that a reference has a
    // target.
    explicit UserDataView(const Parser& parser) : p_(parser) {}

    // `root` must be an object of a class; ReadUserData tests that first. The walk goes from root
    // to dictionary, pair array, pair, then key and flags, handing Resolve the objects it is
    // inside at each step.
    LevelMap Levels(const Object& root) {
        // The known and required lists are the same, so the record must have this one member and
        // no other.
        Members user = MembersOf(root, "UserData", {"unlockedLevels"}, {"unlockedLevels"});
        const Object* map = ClassValue(user.at("unlockedLevels"), "unlockedLevels", {&root});
        if (!map) throw ParseError{"unlockedLevels is not a dictionary"};
        Members dictionary = MembersOf(*map, "the dictionary", {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                                       {"Version", "Comparer", "HashSize"});
        const std::int64_t version = Int32Value(dictionary.at("Version"), "the dictionary's Version");
        const std::int64_t hashSize = Int32Value(dictionary.at("HashSize"), "the dictionary's HashSize");
        if (!ClassValue(dictionary.at("Comparer"), "the dictionary's Comparer", {&root, map}))
            throw ParseError{"the dictionary has no Comparer"};
        const Object* pairs = nullptr;  // absent when the map is empty
        // An absent member and a null value end alike, with `pairs` left null.
        if (auto it = dictionary.find("KeyValuePairs"); it != dictionary.end()) {
            if (!IsClassType(it->second.type)) throw ParseError{"KeyValuePairs is not declared as an array of pairs"};
            pairs = Resolve(*it->second.value, "KeyValuePairs", {&root, map});
            if (pairs && pairs->kind != Object::Kind::ObjectArray) throw ParseError{"KeyValuePairs is not an array"};
        }
        // The runtime writes the pairs whenever its bucket table exists, which holds every entry;
        // each entry was added with one change of Version.
        const std::size_t count = pairs ? pairs->values.size() : 0;
        // Without pairs, only HashSize 0 and Version 0 are accepted. Other counters mean the array
        // went missing, which must not be read as a player with no progress.
        if (!pairs && (hashSize != 0 || version != 0))
            throw ParseError{"the dictionary holds no pairs but declares HashSize " + std::to_string(hashSize) + " and Version " +
                             std::to_string(version)};
        // With 3 pairs, HashSize 3 and Version 3 pass, while 2 for either fails; an array of no
        // pairs still needs HashSize 1. The count is cast to signed so that a negative HashSize
        // compares as smaller instead of as a huge unsigned number.
        if (pairs && (hashSize < static_cast<std::int64_t>(std::max<std::size_t>(count, 1)) || version < static_cast<std::int64_t>(count)))
            throw ParseError{"the dictionary's " + std::to_string(count) + " pairs do not fit its HashSize " + std::to_string(hashSize) +
                             " and Version " + std::to_string(version)};
        LevelMap levels;
        if (!pairs) return levels;
        // LevelMap::Add requires a theme that is not present yet, so repeats have to be caught
        // before it is called.
        std::unordered_set<std::string> seen;
        std::size_t index = 0;
        for (const Value& element : pairs->values) {
            std::string where = "key/value pair " + std::to_string(index++);
            // A null run was counted as one entry in `count`, but null entries are refused here,
            // so a map that gets through has exactly `count` pairs.
            const Object* pair = element.kind == Value::Kind::Null ? nullptr : Resolve(element, where, {&root, map, pairs});
            if (!pair || pair->kind != Object::Kind::Class) throw ParseError{where + " is not a key/value pair"};
            Members pairMembers = MembersOf(*pair, where, {"key", "value"}, {"key", "value"});
            const Member& keyMember = pairMembers.at("key");
            // Both sides are tested: the class must declare the key as a string, and the object it
            // leads to must be one.
            const Object* key = keyMember.type == kString ? Resolve(*keyMember.value, where + " key", {&root, map, pairs, pair}) : nullptr;
            if (!key || key->kind != Object::Kind::String) throw ParseError{where + " has no theme name"};
            const Member& flagsMember = pairMembers.at("value");
            const Object* flags = Resolve(*flagsMember.value, "levels of " + key->text, {&root, map, pairs, pair});
            // The null test has to come before `flags` is dereferenced. The declaration and the
            // array itself must both say Int32.
            if (flagsMember.type != kPrimitiveArray || flagsMember.primitive != kInt32 || !flags ||
                flags->kind != Object::Kind::PrimitiveArray || flags->primitive != kInt32 || flags->numbers.size() != 9)
                throw ParseError{"the levels of theme \"" + key->text + "\" are not nine 32-bit integers"};
            if (!seen.insert(key->text).second) throw ParseError{"theme \"" + key->text + "\" appears twice"};
            LevelFlags& f = levels.Add(key->text);
            for (std::size_t i = 0; i < 9; ++i) {
                // Other numbers are refused rather than stored: LevelMap::MergeFrom looks for
                // exactly 1, so a 2 would be dropped there without notice.
                if (flags->numbers[i] != 0 && flags->numbers[i] != 1)
                    throw ParseError{"level " + std::to_string(i + 1) + " of theme \"" + key->text + "\" is marked " +
                                     std::to_string(flags->numbers[i]) + ", neither passed (1) nor not (0)"};
                f[i] = static_cast<std::int32_t>(flags->numbers[i]);
            }
        }
        return levels;
    }

private:
    // Joins what the class declares to what the object holds, so the two can be checked against
    // each other. `value` points into the object's values, which the parser owns.
    struct Member {
        std::uint8_t type = 0;       // as the class declares it (BinaryType)
        std::uint8_t primitive = 0;  // for primitives and primitive arrays
        const Value* value = nullptr;
    };
    using Members = std::map<std::string_view, Member>;

    // The members of `object` by name: every one among `known` and there once, each of `required`.
    static Members MembersOf(const Object& object, const std::string& what, std::initializer_list<std::string_view> known,
                             std::initializer_list<std::string_view> required) {
        // Needs an object of kind Class, as `cls` is null for the others. The map's keys are views
        // of the names in this ClassInfo and last as long as it does.
        const ClassInfo& cls = *object.cls;
        Members members;
        for (std::size_t i = 0; i < cls.members.size(); ++i) {
            const std::string& name = cls.members[i];
            if (std::find(known.begin(), known.end(), name) == known.end())
                throw ParseError{what + " has a member \"" + name + "\" that the record does not have"};
            if (!members.emplace(name, Member{cls.types[i], cls.primitives[i], &object.values[i]}).second)
                throw ParseError{what + " has the member " + name + " twice"};
        }
        for (std::string_view name : required)
            if (!members.count(name)) throw ParseError{cls.name + " has no member " + std::string(name)};
        return members;
    }
    static bool IsClassType(std::uint8_t type) { return type == kObject || type == kSystemClass || type == kClass; }
    static std::int64_t Int32Value(const Member& m, const std::string& what) {
        if (m.type != kPrimitive || m.primitive != kInt32 || m.value->kind != Value::Kind::Primitive)
            throw ParseError{what + " is not a 32-bit integer"};
        return m.value->number;
    }
    // The class object a member holds; null for a null value.
    const Object* ClassValue(const Member& m, const std::string& what, std::initializer_list<const Object*> enclosing) const {
        // Tested before the reference is followed, so a member declared as a string fails even
        // when its reference leads to a class object.
        if (!IsClassType(m.type)) throw ParseError{what + " is not declared as an object"};
        const Object* object = Resolve(*m.value, what, enclosing);
        if (object && object->kind != Object::Kind::Class) throw ParseError{what + " is not an object of a class"};
        return object;
    }
    // The object a value refers to (null for a null value). `enclosing` are the objects the value
    // sits in: a reference back to one of them is a cycle.
    const Object* Resolve(const Value& v, const std::string& what,
                          std::initializer_list<const Object*> enclosing) const {
        switch (v.kind) {
            case Value::Kind::Null: return nullptr;
            case Value::Kind::Ref: {
                const Object* object = p_.Find(v.ref);  // every reference was checked to exist
                // An id has a single Object in the table, so comparing addresses is enough. A
                // dictionary whose Comparer refers to the dictionary itself is caught here.
                for (const Object* outer : enclosing)
                    if (object == outer) throw ParseError{what + " refers back to an object that holds it"};
                return object;
            }
            case Value::Kind::Primitive: break;
        }
        throw ParseError{what + " is a primitive value, not an object"};
    }

    const Parser& p_;
};
}  // namespace

// Accepts empty text and refuses overlong forms, surrogates and values above U+10FFFF. Parser uses
// it for strings and for single characters.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
        std::uint8_t c = b(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t cp;
        // C0 and C1 could only begin overlong forms and F5 upward lies past U+10FFFF, so they are
        // refused at once, as are stray continuation bytes. Starting at C2 also means two-byte
        // forms need no range test later.
        if (c >= 0xC2 && c <= 0xDF) { length = 2; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { length = 3; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { length = 4; cp = c & 0x07; }
        else return false;
        // Keeps the reads of b(i + k) below inside the text; `i` is less than the size here, so
        // the subtraction does not wrap.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((b(i + k) & 0xC0) != 0x80) return false;
            // Appends six bits per continuation byte: E2 82 AC goes 0x02, 0x82, 0x20AC.
            cp = (cp << 6) | (b(i + k) & 0x3F);
        }
        // Some permitted lead bytes still allow bad values: E0 80 80 decodes to 0, ED A0 80 to the
        // surrogate 0xD800, and F4 90 80 80 to 0x110000.
        if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

// Problems in the data come back as a status, not an exception. Only ParseError is caught, so
// others, such as std::bad_alloc, reach the caller.
ReadResult ReadUserData(std::string_view bytes) {
    ReadResult result;
    // A longer input is cut, not refused outright: it fails only if the parser needs bytes past
    // the limit.
    const bool capped = bytes.size() > kMaxStreamBytes;
    Parser parser(capped ? bytes.substr(0, kMaxStreamBytes) : bytes, capped);
    try {
        parser.Parse();
        const Object& root = parser.Root();
        // The kind is tested first because `cls` is null for strings and arrays. The whole name
        // must match, so a name with a namespace in front counts as another class.
        if (root.kind != Object::Kind::Class || root.cls->name != "UserData") {
            result.status = ReadResult::Status::NotUserData;
            result.rootClass = root.kind == Object::Kind::Class ? root.cls->name
                               : root.kind == Object::Kind::String ? "a string" : "an array";
            return result;
        }
        // Levels returns only after the whole record has passed its checks, so a partly filled map
        // does not reach the result.
        result.levels = UserDataView(parser).Levels(root);
        result.status = ReadResult::Status::Ok;
    } catch (const ParseError& e) {
        result.status = ReadResult::Status::Error;
        result.error = e.message;
        result.levels = {};
    }
    return result;
}

}  // namespace nrbf
