#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/data/nrbf/NrbfTypes.h"
#include "game/data/records/RecordCodec.h"

/// A record as one JSON object: "record" names the class, then one key per stored member under
/// its property name, in stored order. Lists show their elements only; an absent array is null.
nlohmann::ordered_json RecordToJson(const UserData& data);
nlohmann::ordered_json RecordToJson(const PetModData& data);
nlohmann::ordered_json RecordToJson(const AnyRecord& record);

/// The reverse. A missing key keeps the fresh value; an unknown key, a value of the wrong kind or
/// an integer outside 32 bits is an error. Lists are built by appending, as the game builds them.
nrbf::Result<AnyRecord> RecordFromJson(std::string_view text);
