/*
 * Connects the game to the engine's Application. InstallGame mostly stores callbacks: type and
 * loader registration, a hook that fills a GamePlay with its level templates, and a start hook
 * that publishes the engine services as globals and builds the platform services. Level lists are
 * read from JSON into paths, each path is loaded as a template and checked, and the position in a
 * list serves as the level's identity. The platform services belong to an object the start hook
 * shares, which ties their lifetime to that hook.
 */
#include "game/startup/GameSetup.h"

#include <spdlog/spdlog.h>

#include <memory>
#include "engine/device/AppInfo.h"
#include "engine/device/DeviceServices.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/io/JsonText.h"
#include "engine/io/TextFile.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/RegisterAdsTypes.h"
#include "game/audio/RegisterAudioTypes.h"
#include "game/data/GameManager.h"
#include "game/data/RatingPrompt.h"
#include "game/flow/GamePlay.h"
#include "game/flow/RegisterFlowTypes.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelLimits.h"
#include "game/gameplay/RegisterDrawLine.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/gameplay/RegisterObstacles.h"
#include "game/screens/RegisterScreenTypes.h"
#include "game/startup/FakeLoad.h"
#include "game/startup/MobileNotificationManager.h"
#include "game/startup/PopupGDPR.h"
#include "game/toolkit/ChangeSceneEffect.h"
#include "game/toolkit/RegisterToolkitTypes.h"
#include "game/toolkit/Services.h"
#include "platform/DesktopPlatform.h"
#include "platform/PlatformDispatcher.h"
#include "platform/PlatformServices.h"

// The strings are the names by which documents refer to types and fields, so renaming one here
// means changing the documents that use it. The C++ member can be renamed freely as long as its
// string stays.
void RegisterGameTypes(hw::TypeRegistry& registry) {
    RegisterToolkitTypes(registry);
    RegisterAudioTypes(registry);
    RegisterAdsTypes(registry);
    RegisterGameplayTypes(registry);
    RegisterFlowTypes(registry);
    RegisterScreenTypes(registry);
    registry.Component<FakeLoad>("FakeLoad")
        .Field("popupGDPR", &FakeLoad::popupGDPR)
        .Field("slider", &FakeLoad::slider)
        .Field("percentText", &FakeLoad::percentText)
        .Field("gameSceneIndex", &FakeLoad::gameSceneIndex);
    registry.Component<PopupGDPR>("PopupGDPR")
        .Field("text", &PopupGDPR::text)
        .Field("btnAgree", &PopupGDPR::btnAgree)
        .Field("btnNoAgree", &PopupGDPR::btnNoAgree);
    registry.Enum<NotificationIconType>({{"LargeIcon", NotificationIconType::LargeIcon},
                                        {"SmallIcon", NotificationIconType::SmallIcon}});
    registry.Component<MobileNotificationManager>("MobileNotificationManager")
        .Field("notificationTitles", &MobileNotificationManager::notificationTitles)
        .Field("notificationMessages", &MobileNotificationManager::notificationMessages)
        .Field("iconType", &MobileNotificationManager::iconType);
    registry.Component<GameManager>("GameManager")
        .Field("changeSceneEffect", &GameManager::changeSceneEffect)
        .Field("noAds2ShowUI", &GameManager::noAds2ShowUI)
        .Field("rateGameUI", &GameManager::rateGameUI);
}

namespace {

// The template's Level when it is one and keeps to the format's limits; null (logged) else.
Level* AcceptLevel(hw::GameObject* root, const std::string& path) {
    // A null root, as after a failed load, takes the same path as a document without a Level, so
    // callers need no check of their own.
    Level* level = root != nullptr ? root->GetComponent<Level>() : nullptr;
    if (level == nullptr) {
        spdlog::error("{}: not a level (no Level on its root)", path);
        return nullptr;
    }
    // All broken limits are collected and logged before the level is refused, so one run shows
    // everything that has to be corrected in that document.
    std::vector<LevelLimitProblem> over = CheckLevelLimits(*root);
    for (const LevelLimitProblem& p : over)
        spdlog::error("{}: {}: {}: {}", path, p.object, p.field, p.what);
    return over.empty() ? level : nullptr;
}

}  // namespace

// The result has exactly one handle per path. If the second of three documents fails, the result
// is level, empty, level, and the third keeps index 2.
std::vector<hw::Handle<Level>> LoadLevelTemplates(hw::DocumentLoader& loader,
                                                  const std::vector<std::string>& paths) {
    std::vector<hw::Handle<Level>> out;
    for (const std::string& path : paths) {
        hw::LoadReport report;
        hw::GameObject* root = loader.LoadTemplate(path, report);
        Level* level = AcceptLevel(root, path);
        // An unloadable entry keeps its place, so the ids of the levels after it stay right;
        // playing it shows the exhausted-list screen instead of failing.
        out.push_back(level != nullptr ? level->handle() : hw::Handle<Level>{});
    }
    return out;
}

// Keeps the same one-to-one order as LoadLevelTemplates, but goes through LoadTemplateFile, and
// the file's full path is used in log messages.
std::vector<hw::Handle<Level>> LoadLevelFiles(hw::DocumentLoader& loader,
                                              const std::vector<std::filesystem::path>& files) {
    std::vector<hw::Handle<Level>> out;
    for (const std::filesystem::path& file : files) {
        hw::LoadReport report;
        hw::GameObject* root = loader.LoadTemplateFile(file, report);
        Level* level = AcceptLevel(root, file.string());
        out.push_back(level != nullptr ? level->handle() : hw::Handle<Level>{});
    }
    return out;
}

// A file that cannot be read or is not a JSON object leaves the caller's lists untouched. Past
// that point each list is replaced, and a problem in one neither stops the others nor discards its
// valid entries, so a false result can still come with usable paths.
bool ReadLevelLists(const std::filesystem::path& file, LevelLists& lists) {
    std::string text, error;
    if (!hw::ReadTextFile(file, text, error, hw::kMaxTextAssetBytes)) {
        spdlog::error("{}: cannot read the level lists: {}", file.string(), error);
        return false;
    }
    nlohmann::json j;
    if (!hw::ParseJson(text, j, error) || !j.is_object()) {
        spdlog::error("{}: not a JSON object{}", file.string(), error.empty() ? "" : ": " + error);
        return false;
    }
    bool ok = true;
    auto read = [&](const char* key, std::vector<std::string>& out) {
        // Cleared before the key is looked up, so a list missing from the file ends up empty
        // rather than keeping old entries, and ok stays true.
        out.clear();
        if (!j.contains(key)) return;
        const auto& list = j[key];
        if (!list.is_array()) {
            spdlog::error("{}: {}: expected a list of level paths", file.string(), key);
            ok = false;
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            // Only this entry is dropped: ["a", 7, "b"] yields "a" and "b", with false as the
            // overall result.
            if (!list[i].is_string()) {
                spdlog::error("{}: {}[{}]: expected a path", file.string(), key, i);
                ok = false;
                continue;
            }
            out.push_back(list[i].get<std::string>());
        }
    };
    read("normal", lists.normal);
    read("bonus", lists.bonus);
    read("pet", lists.pet);
    return ok;
}

void RegisterGameLoaders(hw::AssetStore& store, const hw::TypeRegistry& registry) {
    RegisterGameplayLoaders(store, registry);
}

namespace {

// The SDK stand-ins of one run. Held by the start hook, so they outlive the engine (the app
// destroys its engine before its hooks) and are gone with the app; their worker threads stop then.
struct RunPlatform {
    std::unique_ptr<hw::platform::PlatformServices> services;
    // The body runs before the member is destroyed, so the global pointer is cleared while the
    // services still exist. The comparison leaves the pointer alone if another run has made its
    // own services current in the meantime.
    ~RunPlatform() {
        if (services && hw::platform::PlatformServices::current() == services.get())
            hw::platform::PlatformServices::SetCurrent(nullptr);
    }
};

void StartPlatform(hw::Application& a, const GameInstallOptions& options, RunPlatform& run) {
    run.services = std::make_unique<hw::platform::PlatformServices>();
    hw::platform::PlatformServices& services = *run.services;
    // The settings are filled in before the installers below receive the services. A path given in
    // the options wins over the file in the assets folder.
    services.settings = hw::platform::PlatformSettings::FromFile(
        !options.platformSettings.empty()
            ? options.platformSettings
            : a.options().assetsDir / hw::platform::kPlatformSettingsFile);
    hw::platform::InstallDesktopAnalytics(services, a.dataFolder());
    hw::platform::InstallDesktopEngagement(services, a.dataFolder());
    // Without this step no ad services are installed, while analytics and engagement still are.
    if (options.ads) {
        // The ad stand-ins draw over the window or the headless surface.
        hw::platform::DesktopPlatformOptions adOptions;
        adOptions.headless = a.options().headless;
        hw::platform::InstallDesktopAds(services, adOptions);
    }
    // Made current only after the installers have run, so code that asks for the current services
    // does not meet a half-built set.
    hw::platform::PlatformServices::SetCurrent(&services);
    // Delivers the stand-ins' completions every frame, whichever scene is loaded.
    hw::Engine& engine = a.engine();
    // The dispatcher lives in the scene that survives scene changes; in the loading scene it would
    // disappear on the switch to the game, and completions would no longer be delivered.
    engine.CreateGameObjectIn(engine.scenes().dontDestroyScene(), "PlatformDispatcher")
        .AddComponent<hw::platform::PlatformDispatcher>();
}

}  // namespace

// Call this before the application runs, since the hooks set here act during start-up. The options
// are taken by value because the start hook keeps its own copy after this function returns.
void InstallGame(hw::Application& app, GameInstallOptions options) {
    // This flag is static and therefore shared by the whole process: the latest InstallGame call
    // decides for every FakeLoad.
    FakeLoad::quickStart = !options.loadingScreen;
    app.SetGameTypes(&RegisterGameTypes);
    app.SetGameLoaders(&RegisterGameLoaders);
    app.SetSceneDocument(0, "Loading", "scenes/loading.json");
    // Index 1 must match FakeLoad::gameSceneIndex, whose default is 1; changing one without the
    // other makes the loading scene ask for the wrong scene.
    app.SetSceneDocument(1, "Game", "scenes/game.json");
    // The hook holds the application by reference, so it must not be called after the application
    // is gone.
    GamePlay::onCreated = [&app](GamePlay& gp) {
        LevelLists lists;
        // The result is not needed here: lists starts empty, so an unreadable file gives a game
        // without levels, and a partly valid one gives the levels that could be read.
        ReadLevelLists(app.options().assetsDir / kLevelListsFile, lists);
        gp.levelPrefabs = LoadLevelTemplates(app.loader(), lists.normal);
        gp.levelBonusPrefabs = LoadLevelTemplates(app.loader(), lists.bonus);
        gp.levelPetModPrefabs = LoadLevelTemplates(app.loader(), lists.pet);
    };
    // Shared ownership lets the hook keep this object after InstallGame returns. It stays empty
    // until the start hook fills it.
    auto platform = std::make_shared<RunPlatform>();
    app.SetOnStart([platform, options](hw::Application& a) {
        // These globals are plain pointers to objects the application or its device owns, so they
        // are valid only as long as those objects live.
        Services::prefs = &a.preferences();
        Services::tweens = &a.tweens();
        Services::vibration = a.device().vibration.get();
        Services::network = a.device().network.get();
        Services::links = a.device().urlOpener.get();
        Services::localClock = a.device().localClock.get();
        Services::packageId = a.device().appInfo.packageId;
        GameManager::dataFolder = a.dataFolder().string();
        GameManager::appVersion = hw::AppInfo::FromBuild().version;
        ApplyGameLayerCollisions();
        // The platform comes last, after the globals above are set, and builds into the object
        // captured by the hook, not into a local that would end with this call.
        StartPlatform(a, options, *platform);
        return true;
    });
}
