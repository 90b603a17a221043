#pragma once
// Every engine component and value type that authored documents may name, in one place.
// The game's RegisterGameTypes calls this first.

namespace hw {

class TypeRegistry;

void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace hw
