#pragma once
// The stored members of each save record, listed once. The binary layout, its encoder and
// decoder and the JSON form all walk these tables, so a member is added, renamed or reordered in
// one place and every form follows.

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <variant>

#include "game/data/records/IntList.h"
#include "game/data/records/PetModData.h"
#include "game/data/records/UserData.h"

/// What a member holds; the order is that of RecordMember::Field's alternatives.
enum class MemberKind { Int, Bool, List, Array };

template <class Record>
struct RecordMember {
    using Field = std::variant<int32_t Record::*, bool Record::*, IntList Record::*,
                               UserData::IntArray Record::*>;

    std::string_view property;  ///< the record class's property; stored as its backing field
    Field field;

    constexpr MemberKind kind() const { return static_cast<MemberKind>(field.index()); }
};

template <class Record>
struct RecordLayout;

template <>
struct RecordLayout<UserData> {
    static constexpr std::string_view kClassName = "UserData";
    // In stored order.
    static constexpr RecordMember<UserData> kMembers[] = {
        {"currentLevelId", &UserData::currentLevelId},
        {"currentLevelBonusId", &UserData::currentLevelBonusId},
        {"isPlayingBonusLevel", &UserData::isPlayingBonusLevel},
        {"currentCoin", &UserData::currentCoin},
        {"unlockedSkinSetIds", &UserData::unlockedSkinSetIds},
        {"boughtSkinSetIds", &UserData::boughtSkinSetIds},
        {"currentSkinSetId", &UserData::currentSkinSetId},
        {"trySkinSetData", &UserData::trySkinSetData},
        {"endGameSkinSetData", &UserData::endGameSkinSetData},
    };
};

template <>
struct RecordLayout<PetModData> {
    static constexpr std::string_view kClassName = "PetModData";
    static constexpr RecordMember<PetModData> kMembers[] = {
        {"currentLevelId", &PetModData::currentLevelId},
        {"currentSkinId", &PetModData::currentSkinId},
    };
};

/// Calls f(property, value) for every stored member of `record`, in stored order; `value` is a
/// reference (const when `record` is) to an int32_t, bool, IntList or UserData::IntArray.
template <class Record, class F>
void ForEachMember(Record& record, F&& f) {
    for (const auto& member : RecordLayout<std::remove_const_t<Record>>::kMembers)
        std::visit([&](auto field) { f(member.property, record.*field); }, member.field);
}

/// The member stored under `property`, or null.
template <class Record>
const RecordMember<Record>* FindMember(std::string_view property) {
    for (const auto& member : RecordLayout<Record>::kMembers)
        if (member.property == property) return &member;
    return nullptr;
}
