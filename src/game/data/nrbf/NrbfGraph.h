#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/nrbf/NrbfTypes.h"

// The decoded stream as neutral data: class records keep their class name and member names as
// text and nothing in the stream is ever turned into a type or code.
namespace nrbf {

/// One filled slot of a class member or an array element. References are resolved to an index
/// into Graph::objects after the whole stream has been read.
struct Value {
    enum class Kind : uint8_t { Null, NullRun, Primitive, Object };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::None;
    uint32_t offset = 0;       // where the value (or the record holding it) starts in the stream
    uint32_t object = 0;       // Kind::Object: index into Graph::objects
    uint64_t bits = 0;         // Kind::Primitive: raw value, signed types sign-extended;
                               // Kind::NullRun: the number of nulls
                               // Decimal: index into Graph::texts
    bool isReference = false;  // Kind::Object reached through a MemberReference

    bool IsNull() const { return kind == Kind::Null || kind == Kind::NullRun; }
    int64_t AsInt64() const { return static_cast<int64_t>(bits); }
    uint64_t AsUInt64() const { return bits; }
    double AsDouble() const;  // Double and Single
};

/// Shared metadata of a class record: name, member names and (when the stream carried them or the
/// decoder was told) member types.
struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
    int32_t libraryId = 0;  // 0 for system classes
    bool isSystem = false;
};

struct Object {
    enum class Kind : uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    int32_t id = 0;
    uint32_t offset = 0;  // start of the record in the stream
    RecordType record = RecordType::ClassWithMembersAndTypes;

    uint32_t classInfo = 0;  // Kind::Class: index into Graph::classes
    std::string text;        // Kind::String

    // Kind::Array
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;
    MemberType elementType;
    // Primitive elements of a fixed size (and Char, as UTF-16 units) are kept as their raw
    // little-endian bytes; everything else as values.
    std::vector<uint8_t> raw;

    std::vector<Value> values;  // class members in member order, or array elements (null runs
                                // stay one value each)

    /// Total element count of an array (product of the lengths).
    int64_t ElementCount() const;
    /// Element i of a primitive array kept as raw bytes (i < ElementCount()).
    int64_t RawInt(size_t i) const;
};

struct Library {
    int32_t id = 0;
    std::string name;
};

struct Graph {
    int32_t rootId = 0;
    uint32_t root = 0;  // index into objects
    std::vector<Object> objects;
    std::vector<ClassInfo> classes;
    std::vector<Library> libraries;
    std::vector<std::string> texts;  // Decimal values

    const Object& Root() const { return objects[root]; }
    const ClassInfo& ClassOf(const Object& object) const { return classes[object.classInfo]; }
    /// The value of the named member of a class object, or nothing when absent.
    const Value* Member(const Object& object, std::string_view name) const;
    const Object& Target(const Value& value) const { return objects[value.object]; }
    std::optional<std::string> LibraryName(int32_t id) const;
};

}  // namespace nrbf
