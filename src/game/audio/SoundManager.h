#pragma once
// SoundManager: the one audio service of the game scene (SoundManager::instance()).
//
// - Four player switches kept in the preference store, stored inverted: 0 or no entry means
//   on, 1 means off, so everything is on at first run. The plain setters only store; the
//   Set... operations add their side effects and callbacks.
// - Sound effects play on a pool of AudioSources that starts with `originAS` and grows by
//   copies of it whenever every source is busy; it never shrinks. A returned source stays the
//   caller's only while it plays; keep a handle, not the pointer, across frames.
//   Every effect starts at pitch 1 (a caller that wants a jitter sets it on the returned
//   source); the maximum distance and position of a reused source stay as its last use left
//   them unless the call sets them.
// - Background music is a shuffled playlist on one pooled source (`bgSource`), faded out and
//   in at 1 volume unit per second of game time; the chosen track loops, always at pitch 1,
//   until a new playlist (or SetMusic(true)) restarts the sequence.
//
// Authored: clickClip, maxMusicVolume, originAS. `originAS` must sit on an object of its own
// (a child of this one, say): growing the pool copies that whole object.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "game/data/records/Gen.h"
#include "game/toolkit/Singleton.h"

class SoundManager : public Singleton<SoundManager> {
  public:
    using Clip = std::shared_ptr<hw::AudioClip>;

    static constexpr float kDefaultSfxVolume = 0.8f;
    /// Volume units per second of the ChangeMusicVolume ramp.
    static constexpr float kVolumeRampSpeed = 0.3f;

    // ---- authored ---------------------------------------------------------------------------
    Clip clickClip;
    float maxMusicVolume = 0.3f;
    hw::Handle<hw::AudioSource> originAS;

    // ---- raised after the matching Set... operation -----------------------------------------
    Gen musicOnOff;
    Gen sfxOnOff;
    Gen vibrationOnOff;

    // ---- run-time state ---------------------------------------------------------------------
    std::vector<Clip> bgClips;
    hw::SequenceHandle playBG;
    hw::Handle<hw::AudioSource> bgSource;
    float ratio = 1;
    std::vector<hw::Handle<hw::AudioSource>> asPool;

    // ---- switches (storage only) ------------------------------------------------------------
    bool music() const;
    void music(bool on);
    bool sfx() const;
    void sfx(bool on);
    bool vibration() const;
    void vibration(bool on);
    bool notifi() const;
    void notifi(bool on);

    // ---- operations -------------------------------------------------------------------------
    void SetMusic(bool value);
    void SetSfx(bool value);
    void SetVibration(bool value);
    void SetNotifi(bool value);
    void Vibrate(int miliseconds);

    void PlayBGMusics(const std::vector<Clip>& musics);
    void ChangeMusicVolume(float newRatio);
    void DuckBgMusic(float duckRatio);

    /// Null when sound effects are off (nothing plays) or no source can be had.
    hw::AudioSource* PlaySfx(const Clip& clip, float delay = 0, float volume = kDefaultSfxVolume,
                             bool loop = false);
    hw::AudioSource* PlaySfxAPosition(const Clip& clip, hw::Vec2 position,
                                      float volume = kDefaultSfxVolume, bool loop = false,
                                      float maxDistance = 0, float delay = 0);
    void _PlaySfx(const Clip& clip) { PlaySfx(clip, 0, kDefaultSfxVolume, false); }
    void PlayBtnClick() { PlaySfx(clickClip, 0, kDefaultSfxVolume, false); }
    void PlaySfxs(const std::vector<Clip>& clips);
    /// Null for an empty list.
    hw::AudioSource* PlayRndSfx(const std::vector<Clip>& clips);
    hw::AudioSource* PlayRndSfx(float delay, float volume, const std::vector<Clip>& clips);
    hw::AudioSource* PlayRndSfxAtPosition(hw::Vec3 position, bool loop, float maxDistance,
                                          const std::vector<Clip>& clips);

    /// Stops every pooled source whose loop flag is set (the music source included).
    void ClearLoopSfxs();
    /// Silences (true) or restores (false) all output through the scene's audio listener.
    void PauseAudio4IOSAd(bool pause);

    /// An idle pooled source, or a new copy of `originAS`; null without a usable template.
    hw::AudioSource* GetAudioSource();

    void Awake() override;
    void RemapReferences(const hw::ReferenceRemap& remap) override;

  private:
    hw::Sequence playBGMusics();
    hw::Sequence changeMusicVolume();
    /// Game-clock frame time (the fades run on the game clock).
    float FrameTime() const;
    /// The next track for `current`: a random other entry of bgClips, or the same track when
    /// it is the only one. Null when there is no list.
    Clip ChooseNextTrack(const Clip& current);
};
