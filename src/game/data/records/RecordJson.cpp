/*
 * Converts records to JSON objects and back by walking the member tables, so no member is named
 * here. Going out, ToJsonAs visits the members and the ToJson overload for each one's type makes
 * its value. Coming in, RecordFromJson picks the class from the "record" key, then FromJsonAs
 * looks up the other keys in that class's table and lets the matching ReadValue overload check and
 * store the value. The first error ends the conversion and the partly filled record is dropped.
 */
#include "game/data/records/RecordJson.h"

#include <cstdint>
#include <optional>

#include "game/data/records/RecordMembers.h"

using nlohmann::ordered_json;
using nrbf::Error;
using nrbf::Result;

namespace {

ordered_json Ints(const std::vector<int32_t>& values) {
    ordered_json array = ordered_json::array();
    for (int32_t v : values) array.push_back(v);
    return array;
}

ordered_json OptionalInts(const UserData::IntArray& values) {
    return values ? Ints(*values) : ordered_json(nullptr);
}

bool IsInt32(const ordered_json& v) {
    // Unsigned values are tested first, as the library also counts them as integers:
    // 18446744073709551615 read as int64_t would turn into -1 and pass. So 2147483647 is accepted
    // and 2147483648 is not; 1.0 is refused too, being a floating-point number to the parser.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= INT32_MAX;
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        return i >= INT32_MIN && i <= INT32_MAX;
    }
    return false;
}

std::optional<Error> ReadInt(const ordered_json& v, const std::string& key, int32_t& out) {
    if (!IsInt32(v)) return Error{"\"" + key + "\": expected a 32-bit integer", 0};
    // The range check above must come first, or this cast could silently change the value.
    out = static_cast<int32_t>(v.get<int64_t>());
    return std::nullopt;
}

std::optional<Error> ReadInts(const ordered_json& v, const std::string& key,
                              std::vector<int32_t>& out) {
    if (!v.is_array()) return Error{"\"" + key + "\": expected an array of integers", 0};
    out.clear();
    for (const ordered_json& element : v) {
        if (!IsInt32(element))
            return Error{"\"" + key + "\": expected an array of 32-bit integers", 0};
        out.push_back(static_cast<int32_t>(element.get<int64_t>()));
    }
    return std::nullopt;
}

// One member's value from its JSON form; `key` names it in the error.
std::optional<Error> ReadValue(const ordered_json& v, const std::string& key, int32_t& out) {
    return ReadInt(v, key, out);
}

std::optional<Error> ReadValue(const ordered_json& v, const std::string& key, bool& out) {
    if (!v.is_boolean()) return Error{"\"" + key + "\": expected true or false", 0};
    out = v.get<bool>();
    return std::nullopt;
}

std::optional<Error> ReadValue(const ordered_json& v, const std::string& key, IntList& out) {
    // Read into a plain vector first, so a bad element leaves `out` as it was.
    std::vector<int32_t> values;
    if (auto failed = ReadInts(v, key, values)) return failed;
    IntList list;
    for (int32_t value : values) list.Add(value);
    out = list;
    return std::nullopt;
}

std::optional<Error> ReadValue(const ordered_json& v, const std::string& key,
                               UserData::IntArray& out) {
    // Null means no array at all, which differs from [], a present array without elements;
    // OptionalInts keeps the same distinction on the way out.
    if (v.is_null()) {
        out = nullptr;
        return std::nullopt;
    }
    auto values = std::make_shared<std::vector<int32_t>>();
    if (auto failed = ReadInts(v, key, *values)) return failed;
    out = values;
    return std::nullopt;
}

ordered_json ToJson(int32_t v) { return v; }
ordered_json ToJson(bool v) { return v; }
ordered_json ToJson(const IntList& v) { return Ints(v.items()); }
ordered_json ToJson(const UserData::IntArray& v) { return OptionalInts(v); }

template <class Record>
ordered_json ToJsonAs(const Record& record) {
    ordered_json j;
    // Set first, as ordered_json keeps insertion order and so writes this key ahead of the
    // members.
    j["record"] = RecordLayout<Record>::kClassName;
    ForEachMember(record, [&](std::string_view property, const auto& value) {
        j[std::string(property)] = ToJson(value);
    });
    return j;
}

// Keys in any order; a missing one keeps the fresh value, an unknown one is an error.
template <class Record>
Result<AnyRecord> FromJsonAs(const ordered_json& j) {
    Record data;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Already used by RecordFromJson to choose `Record`; it is in no member table and would
        // otherwise be refused as unknown.
        if (it.key() == "record") continue;
        const RecordMember<Record>* member = FindMember<Record>(it.key());
        if (!member)
            return Error{"unknown key \"" + it.key() + "\" for " +
                             std::string(RecordLayout<Record>::kClassName),
                         0};
        // The variant holds a pointer to member, so `data.*field` has that member's own type, and
        // that type picks the ReadValue overload.
        std::optional<Error> failed = std::visit(
            [&](auto field) { return ReadValue(it.value(), it.key(), data.*field); },
            member->field);
        if (failed) return *failed;
    }
    return AnyRecord(std::move(data));
}

}  // namespace

ordered_json RecordToJson(const UserData& d) {
    return ToJsonAs(d);
}

ordered_json RecordToJson(const PetModData& d) {
    return ToJsonAs(d);
}

ordered_json RecordToJson(const AnyRecord& record) {
    return std::visit([](const auto& r) { return RecordToJson(r); }, record);
}

Result<AnyRecord> RecordFromJson(std::string_view text) {
    // With exceptions turned off, text that does not parse gives a discarded value instead of a
    // throw.
    ordered_json j = ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) return Error{"not valid JSON", 0};
    if (!j.is_object()) return Error{"expected one JSON object", 0};
    auto kind = j.find("record");
    if (kind == j.end() || !kind->is_string())
        return Error{"missing \"record\": \"UserData\" or \"PetModData\"", 0};
    std::string name = kind->get<std::string>();
    if (name == RecordLayout<UserData>::kClassName) return FromJsonAs<UserData>(j);
    if (name == RecordLayout<PetModData>::kClassName) return FromJsonAs<PetModData>(j);
    return Error{"not a save record: " + name, 0};
}
