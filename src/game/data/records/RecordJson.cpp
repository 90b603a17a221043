#include "game/data/records/RecordJson.h"

#include <cstdint>
#include <optional>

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
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= INT32_MAX;
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        return i >= INT32_MIN && i <= INT32_MAX;
    }
    return false;
}

std::optional<Error> ReadInt(const ordered_json& v, const std::string& key, int32_t& out) {
    if (!IsInt32(v)) return Error{"\"" + key + "\": expected a 32-bit integer", 0};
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

std::optional<Error> ReadUserDataKey(const std::string& key, const ordered_json& v,
                                     UserData& data) {
    if (key == "currentLevelId") return ReadInt(v, key, data.currentLevelId);
    if (key == "currentLevelBonusId") return ReadInt(v, key, data.currentLevelBonusId);
    if (key == "currentCoin") return ReadInt(v, key, data.currentCoin);
    if (key == "currentSkinSetId") return ReadInt(v, key, data.currentSkinSetId);
    if (key == "isPlayingBonusLevel") {
        if (!v.is_boolean()) return Error{"\"" + key + "\": expected true or false", 0};
        data.isPlayingBonusLevel = v.get<bool>();
        return std::nullopt;
    }
    if (key == "unlockedSkinSetIds" || key == "boughtSkinSetIds") {
        std::vector<int32_t> values;
        if (auto failed = ReadInts(v, key, values)) return failed;
        IntList list;
        for (int32_t value : values) list.Add(value);
        (key == "unlockedSkinSetIds" ? data.unlockedSkinSetIds : data.boughtSkinSetIds) = list;
        return std::nullopt;
    }
    if (key == "trySkinSetData" || key == "endGameSkinSetData") {
        UserData::IntArray& target =
            key == "trySkinSetData" ? data.trySkinSetData : data.endGameSkinSetData;
        if (v.is_null()) {
            target = nullptr;
            return std::nullopt;
        }
        auto values = std::make_shared<std::vector<int32_t>>();
        if (auto failed = ReadInts(v, key, *values)) return failed;
        target = values;
        return std::nullopt;
    }
    return Error{"unknown key \"" + key + "\" for UserData", 0};
}

std::optional<Error> ReadPetModDataKey(const std::string& key, const ordered_json& v,
                                       PetModData& data) {
    if (key == "currentLevelId") return ReadInt(v, key, data.currentLevelId);
    if (key == "currentSkinId") return ReadInt(v, key, data.currentSkinId);
    return Error{"unknown key \"" + key + "\" for PetModData", 0};
}

}  // namespace

ordered_json RecordToJson(const UserData& d) {
    ordered_json j;
    j["record"] = "UserData";
    j["currentLevelId"] = d.currentLevelId;
    j["currentLevelBonusId"] = d.currentLevelBonusId;
    j["isPlayingBonusLevel"] = d.isPlayingBonusLevel;
    j["currentCoin"] = d.currentCoin;
    j["unlockedSkinSetIds"] = Ints(d.unlockedSkinSetIds.items());
    j["boughtSkinSetIds"] = Ints(d.boughtSkinSetIds.items());
    j["currentSkinSetId"] = d.currentSkinSetId;
    j["trySkinSetData"] = OptionalInts(d.trySkinSetData);
    j["endGameSkinSetData"] = OptionalInts(d.endGameSkinSetData);
    return j;
}

ordered_json RecordToJson(const PetModData& d) {
    ordered_json j;
    j["record"] = "PetModData";
    j["currentLevelId"] = d.currentLevelId;
    j["currentSkinId"] = d.currentSkinId;
    return j;
}

ordered_json RecordToJson(const AnyRecord& record) {
    return std::visit([](const auto& r) { return RecordToJson(r); }, record);
}

Result<AnyRecord> RecordFromJson(std::string_view text) {
    ordered_json j = ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) return Error{"not valid JSON", 0};
    if (!j.is_object()) return Error{"expected one JSON object", 0};
    auto kind = j.find("record");
    if (kind == j.end() || !kind->is_string())
        return Error{"missing \"record\": \"UserData\" or \"PetModData\"", 0};
    std::string name = kind->get<std::string>();
    if (name == "UserData") {
        UserData data;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "record") continue;
            if (auto failed = ReadUserDataKey(it.key(), it.value(), data)) return *failed;
        }
        return AnyRecord(std::move(data));
    }
    if (name == "PetModData") {
        PetModData data;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "record") continue;
            if (auto failed = ReadPetModDataKey(it.key(), it.value(), data)) return *failed;
        }
        return AnyRecord(std::move(data));
    }
    return Error{"not a save record: " + name, 0};
}
