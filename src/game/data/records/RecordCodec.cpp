#include "game/data/records/RecordCodec.h"

#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "game/data/nrbf/NrbfReader.h"
#include "game/data/nrbf/NrbfWriter.h"
#include "game/data/records/RecordMembers.h"

using nrbf::BinaryType;
using nrbf::Error;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Result;

namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

// Stored member names: the compiler's backing fields of the record's auto-properties.
std::string Backing(std::string_view property) {
    return "<" + std::string(property) + ">k__BackingField";
}

using Kind = MemberKind;

MemberType TypeOf(Kind kind) {
    MemberType type;
    switch (kind) {
        case Kind::Int:
            type = {BinaryType::Primitive, PrimitiveType::Int32, {}, 0};
            break;
        case Kind::Bool:
            type = {BinaryType::Primitive, PrimitiveType::Boolean, {}, 0};
            break;
        case Kind::List:
            type = {BinaryType::SystemClass, PrimitiveType::None,
                    std::string(RecordNames::kIntListType), 0};
            break;
        case Kind::Array:
            type = {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}, 0};
            break;
    }
    return type;
}

template <class Record>
std::optional<std::vector<MemberType>> TypesByName(const std::vector<std::string>& names) {
    std::vector<MemberType> types;
    for (const std::string& name : names) {
        const RecordMember<Record>* found = nullptr;
        for (const RecordMember<Record>& member : RecordLayout<Record>::kMembers) {
            if (Backing(member.property) == name) found = &member;
        }
        if (!found) return std::nullopt;
        types.push_back(TypeOf(found->kind()));
    }
    return types;
}

// Class records written without member types can only be read for the classes we know.
std::optional<std::vector<MemberType>> KnownMemberTypes(const std::string& className,
                                                        const std::vector<std::string>& names) {
    if (className == RecordLayout<UserData>::kClassName) return TypesByName<UserData>(names);
    if (className == RecordLayout<PetModData>::kClassName) return TypesByName<PetModData>(names);
    // The list is known by its members, not by its (platform-specific) type name.
    std::vector<MemberType> types;
    for (const std::string& name : names) {
        if (name == "_items")
            types.push_back(TypeOf(Kind::Array));
        else if (name == "_size" || name == "_version")
            types.push_back(TypeOf(Kind::Int));
        else
            return std::nullopt;
    }
    return types;
}

// ---- encoding -------------------------------------------------------------------------------

template <class Record>
std::vector<nrbf::Writer::Member> MemberList(std::vector<std::string>& names) {
    const auto& layout = RecordLayout<Record>::kMembers;
    const size_t count = std::size(layout);
    names.clear();
    for (size_t i = 0; i < count; ++i) names.push_back(Backing(layout[i].property));
    std::vector<nrbf::Writer::Member> members;
    for (size_t i = 0; i < count; ++i) {
        nrbf::Writer::Member member{names[i], BinaryType::Primitive};
        switch (layout[i].kind()) {
            case Kind::Int:
                member.primitive = PrimitiveType::Int32;
                break;
            case Kind::Bool:
                member.primitive = PrimitiveType::Boolean;
                break;
            case Kind::List:
                member.type = BinaryType::SystemClass;
                member.className = RecordNames::kIntListType;
                break;
            case Kind::Array:
                member.type = BinaryType::PrimitiveArray;
                member.primitive = PrimitiveType::Int32;
                break;
        }
        members.push_back(member);
    }
    return members;
}

// The stream the platform serializer writes: the root class record with every member in stored
// order, then each referenced object in the order its id was handed out. Ids go to the root's
// lists and arrays in member order as the root is written, and to a list's backing array only
// when that list is written, so the backing arrays come last.
template <class Record>
std::vector<uint8_t> EncodeAs(const Record& data, const RecordNames& names, size_t sizeHint) {
    nrbf::Writer w;
    w.Reserve(sizeHint);
    w.Header(kRootId);
    w.Library(kLibraryId, names.library);
    std::vector<std::string> memberNames;
    w.ClassWithMembersAndTypes(kRootId, RecordLayout<Record>::kClassName,
                               MemberList<Record>(memberNames), kLibraryId);

    // Objects still to write, in id order; one of the last three is set.
    struct Pending {
        int32_t id;
        const IntList* list = nullptr;                // a list object
        const std::vector<int32_t>* array = nullptr;  // an Int32 array a member holds
        std::vector<int32_t> backing;                 // a list's backing array
    };
    std::vector<Pending> pending;
    int32_t nextId = kLibraryId + 1;
    ForEachMember(data, [&](std::string_view, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int32_t>) {
            w.Int32(value);
        } else if constexpr (std::is_same_v<T, bool>) {
            w.Boolean(value);
        } else if constexpr (std::is_same_v<T, IntList>) {
            pending.push_back({nextId, &value, nullptr, {}});
            w.Reference(nextId++);
        } else {
            static_assert(std::is_same_v<T, UserData::IntArray>);
            if (!value) return w.Null();
            // Members holding one array object refer to it once written.
            for (const Pending& p : pending) {
                if (p.array == value.get()) return w.Reference(p.id);
            }
            pending.push_back({nextId, nullptr, value.get(), {}});
            w.Reference(nextId++);
        }
    });

    static const std::string kItems = "_items", kSize = "_size", kVersion = "_version";
    int32_t listMetadataId = 0;  // the first list carries the class's metadata, the rest point at it
    int32_t emptyBackingId = 0;  // lists that never grew all point at the platform's one empty array
    for (size_t i = 0; i < pending.size(); ++i) {
        if (const IntList* list = pending[i].list) {
            const int32_t listId = pending[i].id;
            int32_t itemsId = list->capacity() == 0 ? emptyBackingId : 0;
            if (itemsId == 0) {
                itemsId = nextId++;
                if (list->capacity() == 0) emptyBackingId = itemsId;
                std::vector<int32_t> backing = list->items();
                backing.resize(static_cast<size_t>(list->capacity()), 0);
                pending.push_back({itemsId, nullptr, nullptr, std::move(backing)});
            }
            if (listMetadataId == 0) {
                listMetadataId = listId;
                w.ClassWithMembersAndTypes(
                    listId, RecordNames::kIntListType,
                    {{kItems, BinaryType::PrimitiveArray, PrimitiveType::Int32},
                     {kSize, BinaryType::Primitive, PrimitiveType::Int32},
                     {kVersion, BinaryType::Primitive, PrimitiveType::Int32}},
                    0);
            } else {
                w.ClassWithId(listId, listMetadataId);
            }
            w.Reference(itemsId);
            w.Int32(list->size());
            w.Int32(list->version());
        } else {
            const std::vector<int32_t>& values =
                pending[i].array ? *pending[i].array : pending[i].backing;
            w.ArrayOfInt32(pending[i].id, values.data(), values.size());
        }
    }
    w.MessageEnd();
    return w.Take();
}

}  // namespace

std::vector<uint8_t> EncodeRecord(const UserData& data, const RecordNames& names) {
    return EncodeAs(data, names, 1100);
}

std::vector<uint8_t> EncodeRecord(const PetModData& data, const RecordNames& names) {
    return EncodeAs(data, names, 200);
}

// ---- decoding -------------------------------------------------------------------------------

namespace {

// True when `name` is the backing-field name of `property`, without building that name.
bool IsBackingName(std::string_view name, std::string_view property) {
    constexpr std::string_view kSuffix = ">k__BackingField";
    return name.size() == property.size() + 1 + kSuffix.size() && name[0] == '<' &&
           name.substr(1, property.size()) == property &&
           name.substr(1 + property.size()) == kSuffix;
}

class Mapper {
  public:
    explicit Mapper(const nrbf::Graph& graph) : graph_(graph) {}

    const nrbf::Value* Find(const nrbf::Object& owner, std::string_view property) const {
        const nrbf::ClassInfo& info = graph_.ClassOf(owner);
        for (size_t i = 0; i < info.memberNames.size() && i < owner.values.size(); ++i) {
            if (IsBackingName(info.memberNames[i], property)) return &owner.values[i];
        }
        return nullptr;
    }

    std::optional<Error> Read(const nrbf::Object& owner, std::string_view property, int32_t& out) {
        const nrbf::Value* value = Find(owner, property);
        if (!value) return std::nullopt;
        if (value->kind != nrbf::Value::Kind::Primitive || value->primitive != PrimitiveType::Int32)
            return Wrong(property, "an Int32", *value);
        out = static_cast<int32_t>(value->AsInt64());
        return std::nullopt;
    }

    std::optional<Error> Read(const nrbf::Object& owner, std::string_view property, bool& out) {
        const nrbf::Value* value = Find(owner, property);
        if (!value) return std::nullopt;
        if (value->kind != nrbf::Value::Kind::Primitive ||
            value->primitive != PrimitiveType::Boolean)
            return Wrong(property, "a Boolean", *value);
        out = value->bits != 0;
        return std::nullopt;
    }

    std::optional<Error> Read(const nrbf::Object& owner, std::string_view property,
                              UserData::IntArray& out) {
        const nrbf::Value* value = Find(owner, property);
        if (!value) return std::nullopt;
        if (value->IsNull()) {
            out = nullptr;
            return std::nullopt;
        }
        // Two members naming one array object share it, as they did when it was written.
        for (const auto& [object, array] : arrays_) {
            if (value->kind == nrbf::Value::Kind::Object && object == value->object) {
                out = array;
                return std::nullopt;
            }
        }
        std::optional<std::vector<int32_t>> ints = IntArrayOf(*value);
        if (!ints) return Wrong(property, "an array of Int32", *value);
        out = std::make_shared<std::vector<int32_t>>(std::move(*ints));
        arrays_.emplace_back(value->object, out);
        return std::nullopt;
    }

    std::optional<Error> Read(const nrbf::Object& owner, std::string_view property, IntList& out) {
        const nrbf::Value* value = Find(owner, property);
        if (!value) return std::nullopt;
        if (value->IsNull()) {
            // An absent list holds nothing; an empty one keeps later appends safe.
            out = IntList();
            return std::nullopt;
        }
        if (value->kind != nrbf::Value::Kind::Object ||
            graph_.Target(*value).kind != nrbf::Object::Kind::Class)
            return Wrong(property, "a list of Int32", *value);
        const nrbf::Object& list = graph_.Target(*value);
        const nrbf::Value* items = graph_.Member(list, "_items");
        const nrbf::Value* size = graph_.Member(list, "_size");
        const nrbf::Value* version = graph_.Member(list, "_version");
        // (a list whose _items is this very list fails the array check: no cycle is followed)
        auto isInt = [](const nrbf::Value* v) {
            return v && v->kind == nrbf::Value::Kind::Primitive &&
                   v->primitive == PrimitiveType::Int32;
        };
        if (!items || !isInt(size) || (version && !isInt(version)))
            return Wrong(property, "a list of Int32", *value);
        const nrbf::Object* array = items->IsNull() ? nullptr : IntArray(*items);
        if (!items->IsNull() && !array) return Wrong(property, "a list of Int32", *items);
        const int64_t capacity = array ? array->lengths[0] : 0;
        int64_t count = size->AsInt64();
        if (count < 0 || count > capacity)
            return Error{"member " + std::string(property) + ": list size " +
                             std::to_string(count) + " outside its backing array of " +
                             std::to_string(capacity),
                         size->offset};
        // Only the elements are kept; the spare slots are remembered as a number.
        out = IntList::FromStored(array ? Ints(*array, static_cast<size_t>(count))
                                        : std::vector<int32_t>(),
                                  static_cast<int32_t>(capacity),
                                  version ? static_cast<int32_t>(version->AsInt64()) : 0);
        return std::nullopt;
    }

  private:
    Error Wrong(std::string_view property, const char* expected, const nrbf::Value& value) {
        return Error{"member " + std::string(property) + ": expected " + expected, value.offset};
    }

    // The one-dimensional, zero-based Int32 array a value names, or nothing for anything else.
    const nrbf::Object* IntArray(const nrbf::Value& value) const {
        if (value.kind != nrbf::Value::Kind::Object) return nullptr;
        const nrbf::Object& array = graph_.Target(value);
        if (array.kind != nrbf::Object::Kind::Array ||
            array.arrayType != nrbf::BinaryArrayType::Single || array.lengths.size() != 1 ||
            array.elementType.binaryType != BinaryType::Primitive ||
            array.elementType.primitive != PrimitiveType::Int32)
            return nullptr;
        return &array;
    }

    // The first `count` elements of such an array.
    static std::vector<int32_t> Ints(const nrbf::Object& array, size_t count) {
        std::vector<int32_t> ints(count);
        if (!ints.empty())
            std::memcpy(ints.data(), array.raw.data(), ints.size() * sizeof(int32_t));
        if constexpr (std::endian::native != std::endian::little) {
            for (size_t i = 0; i < ints.size(); ++i)
                ints[i] = static_cast<int32_t>(array.RawInt(i));
        }
        return ints;
    }

    std::optional<std::vector<int32_t>> IntArrayOf(const nrbf::Value& value) const {
        const nrbf::Object* array = IntArray(value);
        if (!array) return std::nullopt;
        return Ints(*array, static_cast<size_t>(array->lengths[0]));
    }

    const nrbf::Graph& graph_;
    std::vector<std::pair<uint32_t, UserData::IntArray>> arrays_;
};

// Members are read in stored order and the first one of the wrong kind is the error.
template <class Record>
Result<AnyRecord> MapRecord(const nrbf::Graph& graph) {
    const nrbf::Object& root = graph.Root();
    Mapper m(graph);
    Record data;
    std::optional<Error> failed;
    ForEachMember(data, [&](std::string_view property, auto& value) {
        if (!failed) failed = m.Read(root, property, value);
    });
    if (failed) return *failed;
    return AnyRecord(std::move(data));
}

}  // namespace

Result<AnyRecord> DecodeRecord(const uint8_t* data, size_t size) {
    nrbf::DecodeOptions options;
    options.memberTypesFor = KnownMemberTypes;
    // A record is its few objects and its arrays, so the graph needs little more than the stream.
    // The rest of the allowance is left to the mapping, which may copy one stored array into
    // both lists and the arrays (three copies at most).
    options.memoryPerByte = 1;
    Result<nrbf::Graph> graph = nrbf::Decode(data, size, options);
    if (!graph) return graph.error();
    const nrbf::Object& root = graph->Root();
    if (root.kind != nrbf::Object::Kind::Class)
        return Error{"not a save record: the root is not a class record", root.offset};
    const std::string& name = graph->ClassOf(root).name;
    if (name == RecordLayout<UserData>::kClassName) return MapRecord<UserData>(*graph);
    if (name == RecordLayout<PetModData>::kClassName) return MapRecord<PetModData>(*graph);
    return Error{"not a save record: " + name, root.offset};
}

namespace {
template <class T>
Result<T> DecodeAs(const uint8_t* data, size_t size, const char* expected) {
    Result<AnyRecord> any = DecodeRecord(data, size);
    if (!any) return any.error();
    if (T* record = std::get_if<T>(&any.value())) return std::move(*record);
    const char* found = std::holds_alternative<UserData>(*any) ? "UserData" : "PetModData";
    return Error{std::string("expected a ") + expected + " record, found " + found, 0};
}
}  // namespace

Result<UserData> DecodeUserData(const uint8_t* data, size_t size) {
    return DecodeAs<UserData>(data, size, "UserData");
}

Result<PetModData> DecodePetModData(const uint8_t* data, size_t size) {
    return DecodeAs<PetModData>(data, size, "PetModData");
}
