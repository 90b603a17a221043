#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/data/nrbf/NrbfTypes.h"
#include "game/data/records/PetModData.h"
#include "game/data/records/UserData.h"

/// The names the stored stream records besides the members: the library of the two record
/// classes and the full name of the generic list of Int32. Readers ignore both.
struct RecordNames {
    static constexpr std::string_view kDefaultLibrary =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view kIntListType =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

    std::string library = std::string(kDefaultLibrary);
};

using AnyRecord = std::variant<UserData, PetModData>;

/// Encodes a record as one complete stream, laid out as the reference serializer lays it out.
std::vector<uint8_t> EncodeRecord(const UserData& data, const RecordNames& names = {});
std::vector<uint8_t> EncodeRecord(const PetModData& data, const RecordNames& names = {});

/// Decodes a stream whose root is either record. The record is recognised by its root class name,
/// its members by name in any order: a missing member keeps its fresh value, an unknown one is
/// ignored, a member of the wrong kind is an error.
nrbf::Result<AnyRecord> DecodeRecord(const uint8_t* data, size_t size);
/// The same, requiring the given record; another root class is an error.
nrbf::Result<UserData> DecodeUserData(const uint8_t* data, size_t size);
nrbf::Result<PetModData> DecodePetModData(const uint8_t* data, size_t size);
