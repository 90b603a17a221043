/*
 * Reads values back out of a decoded graph: bit patterns become numbers, and names and ids are
 * found by linear search.
 */
#include "game/data/nrbf/NrbfGraph.h"

#include <cstring>

namespace nrbf {

double Value::AsDouble() const {
    if (primitive == PrimitiveType::Single) {
        // A Single keeps its pattern in the low 32 bits, so it is copied out as a float before
        // widening.
        uint32_t low = static_cast<uint32_t>(bits);
        float f;
        std::memcpy(&f, &low, sizeof f);
        return f;
    }
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

int64_t Object::ElementCount() const {
    int64_t count = 1;
    for (int32_t length : lengths) count *= length;
    return count;
}

int64_t Object::RawInt(size_t i) const {
    PrimitiveType type = elementType.primitive;
    // Char has no fixed size in the stream but is kept as two-byte units.
    size_t size = type == PrimitiveType::Char ? 2 : static_cast<size_t>(PrimitiveSize(type));
    uint64_t bits = 0;
    // The low byte comes first: FF FF as Int16 gives 0xFFFF, which the cast below turns into -1.
    for (size_t b = 0; b < size; ++b) bits |= uint64_t{raw[i * size + b]} << (8 * b);
    switch (type) {
        case PrimitiveType::SByte:
            return static_cast<int8_t>(bits);
        case PrimitiveType::Int16:
            return static_cast<int16_t>(bits);
        case PrimitiveType::Int32:
            return static_cast<int32_t>(bits);
        default:
            return static_cast<int64_t>(bits);
    }
}

const Value* Graph::Member(const Object& object, std::string_view name) const {
    if (object.kind != Object::Kind::Class) return nullptr;
    const ClassInfo& info = classes[object.classInfo];
    // Bounded by both lists, as `values` may be shorter than the names.
    for (size_t i = 0; i < info.memberNames.size() && i < object.values.size(); ++i) {
        if (info.memberNames[i] == name) return &object.values[i];
    }
    return nullptr;
}

std::optional<std::string> Graph::LibraryName(int32_t id) const {
    for (const Library& library : libraries) {
        if (library.id == id) return library.name;
    }
    return std::nullopt;
}

}  // namespace nrbf
