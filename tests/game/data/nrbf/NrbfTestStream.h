/*
 * Record helpers append bytes to one growing vector and return the stream, so a test spells out a
 * message as a single chain in wire order. Nothing is checked: ids, counts and type codes go out
 * as given, which is what allows broken layouts. The caller opens with header(), keeps ids
 * consistent and closes with end(), or departs from that on purpose. TestMember values describe
 * the columns of a typed class record. classTyped() and classUntyped() stop after the metadata, so
 * the member values must follow as further calls, in member order.
 */
#pragma once

// Builds streams byte by byte for tests: legal layouts the game's own writer never produces, and
// broken ones. Multi-byte integers are little-endian, strings length-prefixed, as on the wire.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace nrbftest {

struct TestMember {
    std::string name;
    uint8_t type;           // BinaryTypeEnumeration
    uint8_t primitive = 0;  // for Primitive (0) and PrimitiveArray (7)
    std::string className;  // for SystemClass (3) and Class (4)
    int32_t libraryId = 0;  // for Class (4)
};

inline TestMember Int32Member(std::string name) {
    return {std::move(name), 0, 8, {}, 0};
}
inline TestMember BoolMember(std::string name) {
    return {std::move(name), 0, 1, {}, 0};
}
inline TestMember IntArrayMember(std::string name) {
    return {std::move(name), 7, 8, {}, 0};
}
inline TestMember ObjectMember(std::string name) {
    return {std::move(name), 2, 0, {}, 0};
}
inline TestMember ListMember(std::string name) {
    return {std::move(name), 3, 0, "System.Collections.Generic.List`1[[System.Int32]]", 0};
}
inline std::string Backing(std::string_view property) {
    return "<" + std::string(property) + ">k__BackingField";
}

class Stream {
  public:
    Stream& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Stream& raw(std::initializer_list<uint8_t> v) {
        bytes.insert(bytes.end(), v);
        return *this;
    }
    Stream& i32(int32_t v) {
        // The cast to unsigned comes before the shift so that negative values go out in two's
        // complement: -1 gives FF FF FF FF, and 258 gives 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& str(std::string_view s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        // The length goes out seven bits at a time, lowest first, with the top bit set while more
        // follow: 200 becomes C8 01. The test sits at the end so that an empty string still writes
        // its single zero byte.
        do {
            uint8_t g = n & 0x7F;
            n >>= 7;
            u8(n ? g | 0x80 : g);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Stream& header(int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Stream& library(int32_t id, std::string_view name = "Lib") { return u8(12).i32(id).str(name); }
    Stream& end() { return u8(11); }
    Stream& ref(int32_t id) { return u8(9).i32(id); }
    Stream& null() { return u8(10); }

    // Class record with member types (record 5, or 4 when libraryId is 0).
    Stream& classTyped(int32_t id, std::string_view name, const std::vector<TestMember>& members,
                       int32_t libraryId) {
        u8(libraryId ? 5 : 4).i32(id).str(name).i32(static_cast<int32_t>(members.size()));
        // The layout is by column, hence three passes: all names, then all types, then the extra
        // data for those types that have any. Two Int32 members a and b give both names, then 0 0,
        // then 8 8.
        for (const auto& m : members) str(m.name);
        for (const auto& m : members) u8(m.type);
        for (const auto& m : members) {
            if (m.type == 0 || m.type == 7) u8(m.primitive);
            if (m.type == 3) str(m.className);
            if (m.type == 4) str(m.className).i32(m.libraryId);
        }
        // Tested the same way as the record type above, so the id is present exactly when record 5
        // was chosen.
        if (libraryId) i32(libraryId);
        return *this;
    }
    // Class record without member types (record 3, or 2 when libraryId is 0).
    Stream& classUntyped(int32_t id, std::string_view name, const std::vector<std::string>& members,
                         int32_t libraryId) {
        u8(libraryId ? 3 : 2).i32(id).str(name).i32(static_cast<int32_t>(members.size()));
        for (const auto& m : members) str(m);
        if (libraryId) i32(libraryId);
        return *this;
    }
    Stream& intArray(int32_t id, std::initializer_list<int32_t> values) {
        u8(15).i32(id).i32(static_cast<int32_t>(values.size())).u8(8);
        for (int32_t v : values) i32(v);
        return *this;
    }
    // A list-of-Int32 class record (full, typed) with its _items reference.
    Stream& list(int32_t id, int32_t itemsId, int32_t size, int32_t version = 0) {
        // The backing array is only referenced, so the caller must write it under itemsId. size is
        // independent of that array's real length.
        classTyped(id, "System.Collections.Generic.List`1[[System.Int32]]",
                   {IntArrayMember("_items"), Int32Member("_size"), Int32Member("_version")}, 0);
        return ref(itemsId).i32(size).i32(version);
    }

    size_t size() const { return bytes.size(); }
    const uint8_t* data() const { return bytes.data(); }

    std::vector<uint8_t> bytes;
};

}  // namespace nrbftest
