#pragma once
// Puts the game into an Application: its component types for documents, and the engine
// services that game code reaches as globals (preferences, tweens, vibration, the record folder
// and the running version), set once everything is open and cleared when the run ends.

namespace hw {
class Application;
class AssetStore;
class TypeRegistry;
}  // namespace hw

/// Every game component type with its authored fields (after the engine's).
void RegisterGameTypes(hw::TypeRegistry& registry);

/// The game's asset loaders (configuration and skin catalogue by path).
void RegisterGameLoaders(hw::AssetStore& store, const hw::TypeRegistry& registry);

/// Registers the game's types and start-up hook on `app`; call before app.Run().
void InstallGame(hw::Application& app);
