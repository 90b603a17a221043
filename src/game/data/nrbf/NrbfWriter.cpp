/*
 * Encodes each record as its type byte followed by its fields, all appended to one growing buffer.
 * The record methods are built from the byte, integer and string primitives, and nothing checks
 * ids or order. After a class record the caller must append one value per member, in the declared
 * order, because the record itself holds only names and types.
 */
#include "game/data/nrbf/NrbfWriter.h"

namespace nrbf {

void Writer::Int32(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    // Low byte first whatever the host's byte order: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void Writer::Boolean(bool value) {
    bytes_.push_back(value ? 1 : 0);
}

void Writer::String(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    // Seven bits per byte, low group first, with the high bit set while more follow: length 300
    // gives AC 02. Testing at the end lets an empty string still write its single 0 byte.
    do {
        uint8_t group = length & 0x7F;
        length >>= 7;
        bytes_.push_back(length ? group | 0x80 : group);
    } while (length);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void Writer::Header(int32_t rootId) {
    Byte(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(-1);  // header id: the reference serializer always writes -1
    Int32(1);
    Int32(0);
}

void Writer::Library(int32_t id, std::string_view name) {
    Byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
    Int32(id);
    String(name);
}

void Writer::ClassWithMembersAndTypes(int32_t id, std::string_view name,
                                      const std::vector<Member>& members, int32_t libraryId) {
    Byte(static_cast<uint8_t>(libraryId ? RecordType::ClassWithMembersAndTypes
                                        : RecordType::SystemClassWithMembersAndTypes));
    Int32(id);
    String(name);
    Int32(static_cast<int32_t>(members.size()));
    // Names, type codes and extra type details form three separate runs in the stream, so these
    // loops cannot be merged.
    for (const Member& member : members) String(member.name);
    for (const Member& member : members) Byte(static_cast<uint8_t>(member.type));
    for (const Member& member : members) {
        switch (member.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<uint8_t>(member.primitive));
                break;
            case BinaryType::SystemClass:
                String(member.className);
                break;
            case BinaryType::Class:
                String(member.className);
                Int32(member.libraryId);
                break;
            default:
                break;
        }
    }
    if (libraryId) Int32(libraryId);
}

// Repeats no names or types; metadataId must name a class record already written with them.
void Writer::ClassWithId(int32_t id, int32_t metadataId) {
    Byte(static_cast<uint8_t>(RecordType::ClassWithId));
    Int32(id);
    Int32(metadataId);
}

void Writer::ArrayOfInt32(int32_t id, const int32_t* values, size_t count) {
    Byte(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
    Int32(id);
    Int32(static_cast<int32_t>(count));
    Byte(static_cast<uint8_t>(PrimitiveType::Int32));
    for (size_t i = 0; i < count; ++i) Int32(values[i]);
}

void Writer::Reference(int32_t id) {
    Byte(static_cast<uint8_t>(RecordType::MemberReference));
    Int32(id);
}

void Writer::Null() {
    Byte(static_cast<uint8_t>(RecordType::ObjectNull));
}

void Writer::MessageEnd() {
    Byte(static_cast<uint8_t>(RecordType::MessageEnd));
}

}  // namespace nrbf
