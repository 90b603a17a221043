#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/data/nrbf/NrbfTypes.h"

namespace nrbf {

/// Appends records to a byte buffer in the layout the reference serializer uses. It only encodes;
/// choosing ids and the order of records (root first, referenced objects afterwards, first
/// referenced first) is the caller's job.
class Writer {
  public:
    struct Member {
        std::string_view name;
        BinaryType type;
        PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
        std::string_view className = {};                // SystemClass, Class
        int32_t libraryId = 0;                          // Class
    };

    void Header(int32_t rootId);
    void Library(int32_t id, std::string_view name);
    /// Full class record with member types; libraryId 0 writes the system-class form.
    void ClassWithMembersAndTypes(int32_t id, std::string_view name,
                                  const std::vector<Member>& members, int32_t libraryId);
    void ClassWithId(int32_t id, int32_t metadataId);
    void ArrayOfInt32(int32_t id, const int32_t* values, size_t count);
    void Reference(int32_t id);
    void Null();
    void MessageEnd();

    // Raw member values (no record byte), for slots declared Primitive.
    void Int32(int32_t value);
    void Boolean(bool value);

    void String(std::string_view text);  // length-prefixed UTF-8
    void Byte(uint8_t value) { bytes_.push_back(value); }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }
    void Reserve(size_t n) { bytes_.reserve(n); }

  private:
    std::vector<uint8_t> bytes_;
};

}  // namespace nrbf
