#include "game/audio/SoundManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/audio/Vibration.h"
#include "game/toolkit/Services.h"

namespace {

constexpr const char* kMusicKey = "music";
constexpr const char* kSfxKey = "sfx";
constexpr const char* kVibrationKey = "vibration";
constexpr const char* kNotifiKey = "notifi";

// Stored inverted so that a fresh store (no entry) reads as "on".
bool ReadSwitch(const char* key) {
    hw::Preferences* prefs = Services::prefs;
    return prefs == nullptr || prefs->GetInt(key, 0) == 0;
}

void WriteSwitch(const char* key, bool on) {
    hw::Preferences* prefs = Services::prefs;
    if (prefs == nullptr) {
        HW_WARN_ONCE("sound settings: no preference store, '{}' is not kept", key);
        return;
    }
    prefs->SetInt(key, on ? 0 : 1);
}

float MoveTowards(float value, float target, float maxStep) {
    if (std::fabs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

}  // namespace

bool SoundManager::music() const {
    return ReadSwitch(kMusicKey);
}
void SoundManager::music(bool on) {
    WriteSwitch(kMusicKey, on);
}
bool SoundManager::sfx() const {
    return ReadSwitch(kSfxKey);
}
void SoundManager::sfx(bool on) {
    WriteSwitch(kSfxKey, on);
}
bool SoundManager::vibration() const {
    return ReadSwitch(kVibrationKey);
}
void SoundManager::vibration(bool on) {
    WriteSwitch(kVibrationKey, on);
}
bool SoundManager::notifi() const {
    return ReadSwitch(kNotifiKey);
}
void SoundManager::notifi(bool on) {
    WriteSwitch(kNotifiKey, on);
}

void SoundManager::Awake() {
    // The template source is the pool's first member, so the first effect uses it.
    if (originAS.Get() != nullptr &&
        std::find(asPool.begin(), asPool.end(), originAS) == asPool.end())
        asPool.insert(asPool.begin(), originAS);
    ratio = 1;
}

void SoundManager::RemapReferences(const hw::ReferenceRemap& remap) {
    bgSource = remap.Map(bgSource);
    for (auto& h : asPool) h = remap.Map(h);
}

// ---- switches with side effects ------------------------------------------------------------

void SoundManager::SetMusic(bool value) {
    music(value);
    if (value) {
        if (!bgClips.empty()) PlayBGMusics(bgClips);
    } else {
        StopAllSequences();  // the music sequence and a volume ramp
        if (hw::AudioSource* s = bgSource.Get()) s->Stop();
        bgSource = {};
    }
    musicOnOff.Invoke();
}

void SoundManager::SetSfx(bool value) {
    sfx(value);
    sfxOnOff.Invoke();
}

void SoundManager::SetVibration(bool value) {
    vibration(value);
    vibrationOnOff.Invoke();
}

void SoundManager::SetNotifi(bool value) {
    notifi(value);
}

void SoundManager::Vibrate(int miliseconds) {
    if (vibration()) Vibration::Vibrate(miliseconds);
}

// ---- sound effects ---------------------------------------------------------------------------

hw::AudioSource* SoundManager::GetAudioSource() {
    for (const auto& h : asPool) {
        hw::AudioSource* s = h.Get();
        if (s != nullptr && !s->isPlaying()) return s;
    }
    hw::AudioSource* tmpl = originAS.Get();
    if (tmpl == nullptr) {
        spdlog::error("SoundManager '{}': no template source (originAS)", gameObject().name());
        return nullptr;
    }
    hw::AudioSource* copy = engine().Instantiate(*tmpl, tmpl->transform().parent());
    if (copy == nullptr) return nullptr;
    asPool.push_back(copy->handle());
    return copy;
}

hw::AudioSource* SoundManager::PlaySfx(const Clip& clip, float delay, float volume, bool loop) {
    if (!sfx()) return nullptr;
    hw::AudioSource* as = GetAudioSource();
    if (as == nullptr) return nullptr;
    as->SetClip(clip);
    as->SetTime(0);
    as->SetLoop(loop);
    as->SetSpatialBlend(0);
    as->SetVolume(volume);
    // A pooled source may come back detuned by its last user (a death sound's jitter); a call
    // that wants another pitch sets it on the returned source.
    as->SetPitch(1);
    if (delay > 0)
        as->PlayDelayed(delay);
    else
        as->Play();
    return as;
}

hw::AudioSource* SoundManager::PlaySfxAPosition(const Clip& clip, hw::Vec2 position, float volume,
                                                bool loop, float maxDistance, float delay) {
    if (!sfx()) return nullptr;
    hw::AudioSource* as = GetAudioSource();
    if (as == nullptr) return nullptr;
    as->SetClip(clip);
    as->SetTime(0);
    as->SetLoop(loop);
    as->SetSpatialBlend(1);
    as->SetMaxDistance(maxDistance);
    as->SetVolume(volume);
    as->SetPitch(1);  // as in PlaySfx
    as->transform().SetPosition({position.x, position.y, 0});
    if (delay > 0)
        as->PlayDelayed(delay);
    else
        as->Play();
    return as;
}

void SoundManager::PlaySfxs(const std::vector<Clip>& clips) {
    for (const Clip& c : clips) PlaySfx(c, 0, kDefaultSfxVolume, false);
}

hw::AudioSource* SoundManager::PlayRndSfx(const std::vector<Clip>& clips) {
    return PlayRndSfx(0, kDefaultSfxVolume, clips);
}

hw::AudioSource* SoundManager::PlayRndSfx(float delay, float volume,
                                          const std::vector<Clip>& clips) {
    if (clips.empty()) return nullptr;
    const Clip& c = clips[size_t(engine().random().Range(0, int(clips.size())))];
    return PlaySfx(c, delay, volume, false);
}

hw::AudioSource* SoundManager::PlayRndSfxAtPosition(hw::Vec3 position, bool loop, float maxDistance,
                                                    const std::vector<Clip>& clips) {
    // Callers always pass a list; an empty one plays nothing rather than reading past it.
    if (clips.empty()) return nullptr;
    const Clip& c = clips[size_t(engine().random().Range(0, int(clips.size())))];
    return PlaySfxAPosition(c, position.xy(), kDefaultSfxVolume, loop, maxDistance, 0);
}

void SoundManager::ClearLoopSfxs() {
    for (const auto& h : asPool)
        if (hw::AudioSource* s = h.Get(); s != nullptr && s->loop()) s->Stop();
}

void SoundManager::PauseAudio4IOSAd(bool pause) {
    if (hw::AudioListener* l = engine().FindObjectOfType<hw::AudioListener>()) {
        l->SetEnabled(!pause);
        return;
    }
    // A scene without a listener hears from the origin; the device gain silences it instead.
    if (hw::AudioDevice* d = hw::AudioSystem::CurrentDevice())
        d->SetListenerGain(pause ? 0.0f : 1.0f);
}

// ---- music ----------------------------------------------------------------------------------

float SoundManager::FrameTime() const {
    return engine().clock().deltaTime();
}

void SoundManager::PlayBGMusics(const std::vector<Clip>& musics) {
    if (!musics.empty()) {
        if (&musics != &bgClips) bgClips = musics;
    } else if (hw::AudioSource* s = bgSource.Get(); s != nullptr && s->isPlaying()) {
        // No new list: let the current track run out, so the sequence below moves on.
        if (s->clip()) s->SetTime(std::max(0.0f, s->clip()->length() - 0.1f));
    }
    if (!music()) return;
    playBG.Stop();
    playBG = StartSequence(playBGMusics());
}

SoundManager::Clip SoundManager::ChooseNextTrack(const Clip& current) {
    if (bgClips.empty()) return nullptr;
    std::vector<Clip> candidates = bgClips;
    if (auto it = std::find(candidates.begin(), candidates.end(), current); it != candidates.end())
        candidates.erase(it);
    // A one-track list leaves nothing after the removal: play that track again.
    if (candidates.empty()) return bgClips.front();
    return candidates[size_t(engine().random().Range(0, int(candidates.size())))];
}

hw::Sequence SoundManager::playBGMusics() {
    if (bgSource.Get() == nullptr) {
        hw::AudioSource* s = GetAudioSource();
        if (s == nullptr) co_return;
        s->SetVolume(0);
        bgSource = s->handle();
    }
    if (hw::AudioSource* s = bgSource.Get(); s->isPlaying()) {
        // Fade out what plays now.
        while ((s = bgSource.Get()) != nullptr && s->volume() > 0) {
            s->SetVolume(MoveTowards(s->volume(), 0, FrameTime()));
            co_await hw::NextFrame{};
        }
        if (s != nullptr) {
            s->SetLoop(false);
            s->Stop();
        }
    }
    co_await hw::NextFrame{};

    hw::AudioSource* src = GetAudioSource();
    if (src == nullptr) co_return;
    bgSource = src->handle();
    const float fullVolume = std::clamp(maxMusicVolume, 0.0f, 1.0f);
    for (;;) {
        src = bgSource.Get();
        if (src == nullptr) co_return;
        Clip next = ChooseNextTrack(src->clip());
        if (next == nullptr) co_return;  // nothing to play: there never was a list
        src->SetClip(next);
        src->SetVolume(0);
        src->SetPitch(1);  // the source may have carried a detuned effect
        src->SetLoop(true);
        src->Play();
        while ((src = bgSource.Get()) != nullptr && src->volume() < fullVolume) {
            src->SetVolume(MoveTowards(src->volume(), fullVolume, FrameTime()));
            co_await hw::NextFrame{};
        }
        // Wait for the track's end. With the loop flag the position wraps, so this normally
        // waits until a new sequence replaces this one. At least one frame per pass, so a
        // silent (length 0) clip cannot spin this loop within one frame.
        do {
            co_await hw::NextFrame{};
            src = bgSource.Get();
            if (src == nullptr) co_return;
        } while (src->clip() != nullptr && src->time() < src->clip()->length());
    }
}

void SoundManager::ChangeMusicVolume(float newRatio) {
    hw::AudioSource* s = bgSource.Get();
    if (s == nullptr || !s->isPlaying()) return;
    float volume = s->volume();
    float oldTarget = ratio * maxMusicVolume;
    ratio = newRatio;
    // A ramp under way reads the new ratio itself.
    if (volume == oldTarget) StartSequence(changeMusicVolume());
}

hw::Sequence SoundManager::changeMusicVolume() {
    for (;;) {
        hw::AudioSource* s = bgSource.Get();
        if (s == nullptr) co_return;
        float target = std::clamp(ratio * maxMusicVolume, 0.0f, 1.0f);
        if (s->volume() == target) {
            s->SetVolume(target);
            co_return;
        }
        s->SetVolume(MoveTowards(s->volume(), target, FrameTime() * kVolumeRampSpeed));
        co_await hw::NextFrame{};
    }
}

void SoundManager::DuckBgMusic(float duckRatio) {
    if (hw::AudioSource* s = bgSource.Get()) s->SetVolume(maxMusicVolume * duckRatio);
}
