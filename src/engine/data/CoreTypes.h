#pragma once
// Registration of what the engine core itself offers to documents. Each layer has one such
// function (RegisterEngineTypes, RegisterGameTypes) that calls the one below it first.

namespace hw {

class TypeRegistry;

/// The core has no concrete components (Transform is authored through "transform"); it names
/// layer 0 ("Default"); the game names its own layers.
void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace hw
