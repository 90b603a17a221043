#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

// Shared vocabulary of the binary object-graph stream format: record, primitive and member type
// codes as they appear on the wire, and the error/result pair every decoding step returns.
namespace nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class PrimitiveType : uint8_t {
    None = 0,  // not a wire value: marks "no primitive type"
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// Declared type of a class member or array element (a BinaryTypeEnumeration plus its
/// additional info).
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray only
    std::string className;                          // SystemClass and Class only
    int32_t libraryId = 0;                          // Class only
};

/// What went wrong and where: the byte offset in the stream of the record or value at fault.
struct Error {
    std::string message;
    uint64_t offset = 0;
};

/// A value or an Error; nothing is thrown across the decoder's boundary.
template <class T>
class Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    const Error& error() const { return std::get<1>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

  private:
    std::variant<T, Error> state_;
};

/// Size in bytes of a fixed-size primitive on the wire; 0 for Char, Decimal, Null, String and
/// invalid codes.
int PrimitiveSize(PrimitiveType type);
/// True for the codes 1-16 except 4: the primitives allowed in member types and arrays.
bool IsValuePrimitive(uint8_t code);
const char* PrimitiveName(PrimitiveType type);

}  // namespace nrbf
