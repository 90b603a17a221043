#include "game/data/records/RecordCodec.h"

#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "game/data/nrbf/NrbfReader.h"
#include "game/data/nrbf/NrbfWriter.h"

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

enum class Kind { Int, Bool, List, Array };

struct MemberLayout {
    const char* property;
    Kind kind;
};

constexpr MemberLayout kUserDataMembers[] = {
    {"currentLevelId", Kind::Int},       {"currentLevelBonusId", Kind::Int},
    {"isPlayingBonusLevel", Kind::Bool}, {"currentCoin", Kind::Int},
    {"unlockedSkinSetIds", Kind::List},  {"boughtSkinSetIds", Kind::List},
    {"currentSkinSetId", Kind::Int},     {"trySkinSetData", Kind::Array},
    {"endGameSkinSetData", Kind::Array},
};
constexpr MemberLayout kPetModDataMembers[] = {
    {"currentLevelId", Kind::Int},
    {"currentSkinId", Kind::Int},
};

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

template <size_t N>
std::optional<std::vector<MemberType>> TypesByName(const MemberLayout (&members)[N],
                                                   const std::vector<std::string>& names) {
    std::vector<MemberType> types;
    for (const std::string& name : names) {
        const MemberLayout* found = nullptr;
        for (const MemberLayout& member : members) {
            if (Backing(member.property) == name) found = &member;
        }
        if (!found) return std::nullopt;
        types.push_back(TypeOf(found->kind));
    }
    return types;
}

// Class records written without member types can only be read for the classes we know.
std::optional<std::vector<MemberType>> KnownMemberTypes(const std::string& className,
                                                        const std::vector<std::string>& names) {
    if (className == "UserData") return TypesByName(kUserDataMembers, names);
    if (className == "PetModData") return TypesByName(kPetModDataMembers, names);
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

std::vector<nrbf::Writer::Member> MemberList(const MemberLayout* layout, size_t count,
                                             std::vector<std::string>& names) {
    names.clear();
    for (size_t i = 0; i < count; ++i) names.push_back(Backing(layout[i].property));
    std::vector<nrbf::Writer::Member> members;
    for (size_t i = 0; i < count; ++i) {
        nrbf::Writer::Member member{names[i], BinaryType::Primitive};
        switch (layout[i].kind) {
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

}  // namespace

std::vector<uint8_t> EncodeRecord(const UserData& data, const RecordNames& names) {
    nrbf::Writer w;
    w.Reserve(1100);
    w.Header(kRootId);
    w.Library(kLibraryId, names.library);
    std::vector<std::string> memberNames;
    w.ClassWithMembersAndTypes(
        kRootId, "UserData", MemberList(kUserDataMembers, std::size(kUserDataMembers), memberNames),
        kLibraryId);

    // Referenced objects get ids in the order they are first met and are written afterwards in
    // that order; the list backing arrays are met only while the lists are written.
    int32_t nextId = kLibraryId + 1;
    const int32_t unlockedId = nextId++;
    const int32_t boughtId = nextId++;
    int32_t tryId = 0, endId = 0;
    if (data.trySkinSetData) tryId = nextId++;
    if (data.endGameSkinSetData)
        endId = data.endGameSkinSetData == data.trySkinSetData ? tryId : nextId++;

    w.Int32(data.currentLevelId);
    w.Int32(data.currentLevelBonusId);
    w.Boolean(data.isPlayingBonusLevel);
    w.Int32(data.currentCoin);
    w.Reference(unlockedId);
    w.Reference(boughtId);
    w.Int32(data.currentSkinSetId);
    tryId ? w.Reference(tryId) : w.Null();
    endId ? w.Reference(endId) : w.Null();

    // Lists that never grew all point at the platform's one shared empty array.
    const int32_t unlockedItemsId = nextId++;
    const bool shareEmpty =
        data.unlockedSkinSetIds.capacity() == 0 && data.boughtSkinSetIds.capacity() == 0;
    const int32_t boughtItemsId = shareEmpty ? unlockedItemsId : nextId++;
    static const std::string kItems = "_items", kSize = "_size", kVersion = "_version";
    w.ClassWithMembersAndTypes(unlockedId, RecordNames::kIntListType,
                               {{kItems, BinaryType::PrimitiveArray, PrimitiveType::Int32},
                                {kSize, BinaryType::Primitive, PrimitiveType::Int32},
                                {kVersion, BinaryType::Primitive, PrimitiveType::Int32}},
                               0);
    w.Reference(unlockedItemsId);
    w.Int32(data.unlockedSkinSetIds.size());
    w.Int32(data.unlockedSkinSetIds.version());
    w.ClassWithId(boughtId, unlockedId);
    w.Reference(boughtItemsId);
    w.Int32(data.boughtSkinSetIds.size());
    w.Int32(data.boughtSkinSetIds.version());
    if (data.trySkinSetData)
        w.ArrayOfInt32(tryId, data.trySkinSetData->data(), data.trySkinSetData->size());
    if (endId && endId != tryId)
        w.ArrayOfInt32(endId, data.endGameSkinSetData->data(), data.endGameSkinSetData->size());
    for (auto [id, list] : {std::pair{unlockedItemsId, &data.unlockedSkinSetIds},
                            std::pair{boughtItemsId, &data.boughtSkinSetIds}}) {
        if (id == unlockedItemsId && list == &data.boughtSkinSetIds) break;
        std::vector<int32_t> backing = list->items();
        backing.resize(static_cast<size_t>(list->capacity()), 0);
        w.ArrayOfInt32(id, backing.data(), backing.size());
    }
    w.MessageEnd();
    return w.Take();
}

std::vector<uint8_t> EncodeRecord(const PetModData& data, const RecordNames& names) {
    nrbf::Writer w;
    w.Reserve(200);
    w.Header(kRootId);
    w.Library(kLibraryId, names.library);
    std::vector<std::string> memberNames;
    w.ClassWithMembersAndTypes(
        kRootId, "PetModData",
        MemberList(kPetModDataMembers, std::size(kPetModDataMembers), memberNames), kLibraryId);
    w.Int32(data.currentLevelId);
    w.Int32(data.currentSkinId);
    w.MessageEnd();
    return w.Take();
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

    std::optional<Error> Int(const nrbf::Object& owner, const char* property, int32_t& out) {
        const nrbf::Value* value = Find(owner, property);
        if (!value) return std::nullopt;
        if (value->kind != nrbf::Value::Kind::Primitive || value->primitive != PrimitiveType::Int32)
            return Wrong(property, "an Int32", *value);
        out = static_cast<int32_t>(value->AsInt64());
        return std::nullopt;
    }

    std::optional<Error> Bool(const nrbf::Object& owner, const char* property, bool& out) {
        const nrbf::Value* value = Find(owner, property);
        if (!value) return std::nullopt;
        if (value->kind != nrbf::Value::Kind::Primitive ||
            value->primitive != PrimitiveType::Boolean)
            return Wrong(property, "a Boolean", *value);
        out = value->bits != 0;
        return std::nullopt;
    }

    std::optional<Error> Array(const nrbf::Object& owner, const char* property,
                               UserData::IntArray& out) {
        const nrbf::Value* value = Find(owner, property);
        if (!value) return std::nullopt;
        if (value->IsNull()) {
            out = nullptr;
            return std::nullopt;
        }
        std::optional<std::vector<int32_t>> ints = IntArrayOf(*value);
        if (!ints) return Wrong(property, "an array of Int32", *value);
        // Two members naming one array object share it, as they did when it was written.
        for (const auto& [object, array] : arrays_) {
            if (object == value->object) {
                out = array;
                return std::nullopt;
            }
        }
        out = std::make_shared<std::vector<int32_t>>(std::move(*ints));
        arrays_.emplace_back(value->object, out);
        return std::nullopt;
    }

    std::optional<Error> List(const nrbf::Object& owner, const char* property, IntList& out) {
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
        std::optional<std::vector<int32_t>> backing =
            items->IsNull() ? std::vector<int32_t>() : IntArrayOf(*items);
        if (!backing) return Wrong(property, "a list of Int32", *items);
        int64_t count = size->AsInt64();
        if (count < 0 || count > static_cast<int64_t>(backing->size()))
            return Error{"member " + std::string(property) + ": list size " +
                             std::to_string(count) + " outside its backing array of " +
                             std::to_string(backing->size()),
                         size->offset};
        const auto capacity = static_cast<int32_t>(backing->size());
        backing->resize(static_cast<size_t>(count));
        out = IntList::FromStored(std::move(*backing), capacity,
                                  version ? static_cast<int32_t>(version->AsInt64()) : 0);
        return std::nullopt;
    }

  private:
    Error Wrong(const char* property, const char* expected, const nrbf::Value& value) {
        return Error{"member " + std::string(property) + ": expected " + expected, value.offset};
    }

    // The elements of a one-dimensional, zero-based Int32 array, or nothing for anything else.
    std::optional<std::vector<int32_t>> IntArrayOf(const nrbf::Value& value) {
        if (value.kind != nrbf::Value::Kind::Object) return std::nullopt;
        const nrbf::Object& array = graph_.Target(value);
        if (array.kind != nrbf::Object::Kind::Array ||
            array.arrayType != nrbf::BinaryArrayType::Single || array.lengths.size() != 1 ||
            array.elementType.binaryType != BinaryType::Primitive ||
            array.elementType.primitive != PrimitiveType::Int32)
            return std::nullopt;
        std::vector<int32_t> ints(static_cast<size_t>(array.lengths[0]));
        if (!ints.empty())
            std::memcpy(ints.data(), array.raw.data(), ints.size() * sizeof(int32_t));
        if constexpr (std::endian::native != std::endian::little) {
            for (size_t i = 0; i < ints.size(); ++i)
                ints[i] = static_cast<int32_t>(array.RawInt(i));
        }
        return ints;
    }

    const nrbf::Graph& graph_;
    std::vector<std::pair<uint32_t, UserData::IntArray>> arrays_;
};

#define HW_MAP(call) \
    if (std::optional<Error> failed = (call)) return *failed

Result<AnyRecord> MapUserData(const nrbf::Graph& graph) {
    const nrbf::Object& root = graph.Root();
    Mapper m(graph);
    UserData data;
    HW_MAP(m.Int(root, "currentLevelId", data.currentLevelId));
    HW_MAP(m.Int(root, "currentLevelBonusId", data.currentLevelBonusId));
    HW_MAP(m.Bool(root, "isPlayingBonusLevel", data.isPlayingBonusLevel));
    HW_MAP(m.Int(root, "currentCoin", data.currentCoin));
    HW_MAP(m.List(root, "unlockedSkinSetIds", data.unlockedSkinSetIds));
    HW_MAP(m.List(root, "boughtSkinSetIds", data.boughtSkinSetIds));
    HW_MAP(m.Int(root, "currentSkinSetId", data.currentSkinSetId));
    HW_MAP(m.Array(root, "trySkinSetData", data.trySkinSetData));
    HW_MAP(m.Array(root, "endGameSkinSetData", data.endGameSkinSetData));
    return AnyRecord(std::move(data));
}

Result<AnyRecord> MapPetModData(const nrbf::Graph& graph) {
    const nrbf::Object& root = graph.Root();
    Mapper m(graph);
    PetModData data;
    HW_MAP(m.Int(root, "currentLevelId", data.currentLevelId));
    HW_MAP(m.Int(root, "currentSkinId", data.currentSkinId));
    return AnyRecord(std::move(data));
}

#undef HW_MAP

}  // namespace

Result<AnyRecord> DecodeRecord(const uint8_t* data, size_t size) {
    nrbf::DecodeOptions options;
    options.memberTypesFor = KnownMemberTypes;
    Result<nrbf::Graph> graph = nrbf::Decode(data, size, options);
    if (!graph) return graph.error();
    const nrbf::Object& root = graph->Root();
    if (root.kind != nrbf::Object::Kind::Class)
        return Error{"not a save record: the root is not a class record", root.offset};
    const std::string& name = graph->ClassOf(root).name;
    if (name == "UserData") return MapUserData(*graph);
    if (name == "PetModData") return MapPetModData(*graph);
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
