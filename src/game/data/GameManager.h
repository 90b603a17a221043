#pragma once
// GameManager: the one long-lived app object. It survives scene changes, owns the two progress
// records for the whole run, fits the camera and render resolution to the screen once, grants
// a coin gift whenever the installed app version changes, and carries the coin-change
// notification list. Reached as GameManager::instance().
//
// Authored fields: changeSceneEffect, noAds2ShowUI, rateGameUI.
//
// Before the first scene loads the app tells it where records live (`dataFolder`) and which
// version is running (`appVersion`); the preference store comes from Services.

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "game/data/records/Gen.h"
#include "game/data/records/PetModData.h"
#include "game/data/records/RecordFile.h"
#include "game/data/records/UserData.h"
#include "game/toolkit/Singleton.h"

class ChangeSceneEffect;
class RatingPrompt;
class SaveLoadSystem;

class GameManager : public Singleton<GameManager> {
  public:
    /// Folder of the record files; set by the app (tests use a temporary one).
    static inline std::string dataFolder;
    /// Version string compared with the stored one; set by the app from the build.
    static inline std::string appVersion;
    /// How the record files are read at start (tests make reading fail or retry at once).
    static inline RecordReading recordReading;

    hw::Handle<ChangeSceneEffect> changeSceneEffect;
    hw::Handle<hw::GameObject> noAds2ShowUI;
    /// The store-rating prompt (a screen; null: never prompted).
    hw::Handle<RatingPrompt> rateGameUI;

    GameManager() = default;
    GameManager(const GameManager& o);

    void Awake() override;

    /// Screen aspect relative to 16:9, computed when created.
    float camRatio() const { return camRatio_; }
    /// The screen changed shape (a browser window resized or rotated): the aspect is computed
    /// again and the main camera keeps the visible width, as at start.
    void FitCameraToScreen();
    UserData& userData() { return *userData_; }
    PetModData& petmodData() { return *petmodData_; }
    /// Invoked by UserData::AddCoin after every accepted change of the balance.
    Gen onCoinChanged;

    /// The app version seen at the previous start ("" when none was stored).
    std::string lastVersion() const;
    void SetLastVersion(const std::string& version);

    /// Shows the notice that no rewarded ad is ready.
    void NoAdsAvailable();
    /// The version-change reward: 25 coins, not saved by itself (start-up saves the record
    /// before it marks the version seen).
    void versionChange();

    /// True once Awake finished its set-up (a duplicate never sets up).
    bool initialized() const { return initialized_; }

  private:
    float camRatio_ = 1;
    std::shared_ptr<SaveLoadSystem> store_;
    std::unique_ptr<UserData> userData_ = std::make_unique<UserData>();
    std::unique_ptr<PetModData> petmodData_ = std::make_unique<PetModData>();
    bool initialized_ = false;
};
