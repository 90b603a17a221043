#include "game/data/GameManager.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/data/records/SaveLoadSystem.h"
#include "game/data/RatingPrompt.h"
#include "game/toolkit/ChangeSceneEffect.h"
#include "game/toolkit/Services.h"

namespace {
constexpr const char* kUserDataKey = "user_data";
constexpr const char* kPetModDataKey = "petmod_data";
constexpr const char* kLastVersionKey = "lastversion";
constexpr int32_t kVersionGiftCoins = 25;
}  // namespace

// A copy (Instantiate) carries only the authored links: records and set-up belong to the one
// object that ran Awake.
GameManager::GameManager(const GameManager& o)
    : Singleton<GameManager>(o),
      changeSceneEffect(o.changeSceneEffect),
      noAds2ShowUI(o.noAds2ShowUI),
      rateGameUI(o.rateGameUI) {}


void GameManager::FitCameraToScreen() {
    const float height = static_cast<float>(hw::Screen::height());
    const float width = static_cast<float>(hw::Screen::width());
    camRatio_ = width > 0 ? (height / width) / 1.7777778f : 1.0f;
    if (hw::Camera* cam = hw::Camera::main()) cam->orthographicSize = camRatio_ * 9.6f;
}

void GameManager::Awake() {
    // 1. A scene holding a GameManager loaded a second time: the first one keeps everything.
    std::vector<GameManager*> all;
    engine().FindObjectsOfType(all);
    for (GameManager* other : all) {
        if (other != this && other->initialized_) {
            engine().Destroy(gameObject());
            return;
        }
    }

    // 2. Survive scene changes.
    engine().scenes().DontDestroyOnLoad(gameObject());

    // 3.-4. Keep the visible width fixed: taller screens see more world above and below.
    FitCameraToScreen();
    const float height = static_cast<float>(hw::Screen::height());
    const float width = static_cast<float>(hw::Screen::width());

    // 5.-6. Frame rate and render resolution (1080 wide, the screen's aspect).
    hw::Screen::SetTargetFrameRate(60);
    const int renderHeight = width > 0 ? static_cast<int>(height / width * 1080.0f) : 1920;
    hw::Screen::SetResolution(1080, renderHeight, true);

    // 7.-8. The records, loaded once per process; a fresh record is not saved yet.
    store_ = std::make_shared<SaveLoadSystem>(dataFolder, SystemLocalNow, RecordNames{},
                                              recordReading);
    userData_ = std::make_unique<UserData>(store_->LoadOrFresh<UserData>(kUserDataKey));
    petmodData_ = std::make_unique<PetModData>(store_->LoadOrFresh<PetModData>(kPetModDataKey));
    std::weak_ptr<SaveLoadSystem> store = store_;
    userData_->AttachSaver([store](const UserData& data) {
        if (auto s = store.lock()) s->Save(data, kUserDataKey);
    });
    userData_->AttachCoinChanged(&onCoinChanged);
    petmodData_->AttachSaver([store](const PetModData& data) {
        if (auto s = store.lock()) s->Save(data, kPetModDataKey);
    });

    // 9. Every change of the installed version (the first start included) grants coins. The
    // record with the gift is saved before the version is marked seen, so quitting before the
    // next saving operation cannot lose the gift. When the record cannot be written (its file
    // could not be read at start and is kept), the version stays unseen: a later start that
    // reads the file grants it then.
    if (appVersion != lastVersion()) {
        versionChange();
        if (store_->Save(*userData_, kUserDataKey)) SetLastVersion(appVersion);
    }
    initialized_ = true;
}

std::string GameManager::lastVersion() const {
    return Services::prefs != nullptr ? Services::prefs->GetString(kLastVersionKey, "") : "";
}

void GameManager::SetLastVersion(const std::string& version) {
    if (Services::prefs != nullptr) Services::prefs->SetString(kLastVersionKey, version);
}

void GameManager::NoAdsAvailable() {
    if (hw::GameObject* notice = noAds2ShowUI.Get()) notice->SetActive(true);
}

void GameManager::versionChange() {
    userData_->AddCoin(kVersionGiftCoins, false);
}
