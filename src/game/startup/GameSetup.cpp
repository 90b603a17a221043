#include "game/startup/GameSetup.h"

#include "engine/device/AppInfo.h"
#include "engine/device/DeviceServices.h"
#include "engine/runtime/Application.h"
#include "game/audio/RegisterAudioTypes.h"
#include "game/data/GameManager.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/toolkit/RegisterToolkitTypes.h"
#include "game/toolkit/Services.h"

void RegisterGameTypes(hw::TypeRegistry& registry) {
    RegisterToolkitTypes(registry);
    RegisterAudioTypes(registry);
    RegisterGameplayTypes(registry);
}

void RegisterGameLoaders(hw::AssetStore& store, const hw::TypeRegistry& registry) {
    RegisterGameplayLoaders(store, registry);
}

void InstallGame(hw::Application& app) {
    app.SetGameTypes(&RegisterGameTypes);
    app.SetGameLoaders(&RegisterGameLoaders);
    app.SetOnStart([](hw::Application& a) {
        Services::prefs = &a.preferences();
        Services::tweens = &a.tweens();
        Services::vibration = a.device().vibration.get();
        GameManager::dataFolder = a.dataFolder().string();
        GameManager::appVersion = hw::AppInfo::FromBuild().version;
        return true;
    });
}
