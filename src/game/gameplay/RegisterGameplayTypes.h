#pragma once
// Authored types of the gameplay model: its components with every authored field, the
// configuration asset and the skin catalogue (as structs), and the colour and mode names.

namespace hw {
class AssetStore;
class TypeRegistry;
}  // namespace hw

void RegisterGameplayTypes(hw::TypeRegistry& r);
/// Lets fields name the configuration asset and the skin catalogue by path
/// ("config/game_data.json"). `r` must outlive the store.
void RegisterGameplayLoaders(hw::AssetStore& store, const hw::TypeRegistry& r);
