/*
 * Opens an OpenAL output for voices and drives the sample clock they are scheduled on. The
 * constructor tries the system device unless headless, then a loopback device, and otherwise stays
 * a null device, so later calls test the context or render pointer before using OpenAL. Render
 * turns the summed frame times into a target sample, mixes up to each due start, starts that
 * voice, then mixes the rest. The file-level serials record which device owns the current context;
 * Close must detach the voices and clear the pool before it destroys that context.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AlCheck.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/WavWriter.h"

namespace hw {

namespace {

// Serials start at 1 and are not reused, so 0 can mean that no context is open and a closed
// device's number cannot match a later one.
uint64_t gLastSerial = 0;
uint64_t gCurrentSerial = 0;

// Guards the floor of clockSeconds x rate against a sum of frame times landing a
// hair below a whole sample (60 x 1/60 s must give exactly one second of samples).
constexpr double kSampleEpsilon = 1e-6;

}  // namespace

namespace al {
namespace {

const char* DeviceErrorText(ALCenum error) {
    switch (error) {
        case ALC_INVALID_DEVICE:
            return "invalid device";
        case ALC_INVALID_CONTEXT:
            return "invalid context";
        case ALC_INVALID_ENUM:
            return "invalid enum";
        case ALC_INVALID_VALUE:
            return "invalid value";
        case ALC_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}

/// The device-level counterpart of Check, for alcGetError's flag.
bool CheckDevice(ALCdevice* device, const char* what) {
    ALCenum error = alcGetError(device);
    if (error == ALC_NO_ERROR) return true;
    spdlog::warn("audio: {} failed: {} (0x{:x})", what, DeviceErrorText(error), error);
    return false;
}

}  // namespace
}  // namespace al

struct AudioDevice::Alc {
    using RenderFn = void (*)(ALCdevice*, void*, int);
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    RenderFn render = nullptr;
};

bool AudioDevice::LoopbackAvailable() {
    return alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE;
}

uint64_t AudioDevice::CurrentSerial() {
    return gCurrentSerial;
}

AudioDevice::AudioDevice(const AudioDeviceOptions& options)
    : sampleRate_(options.sampleRate > 0 ? options.sampleRate : 48000),
      alc_(std::make_unique<Alc>()),
      pool_(options.maxSources) {
    // Only CreateContext sets this serial, so null devices do not block a later one. After this
    // early return mode_ keeps its Null default and the pointers in alc_ stay null, so the clock
    // runs without touching OpenAL.
    if (gCurrentSerial != 0) {
        // A second device would steal the first one's context; stay silent instead.
        spdlog::error("audio: a device is already open; this one is a null device");
        return;
    }
    // If OpenSystem fails, it has closed its device again and left sampleRate_ untouched, so
    // OpenLoopback starts from the requested rate.
    if (!options.headless && OpenSystem()) {
        mode_ = AudioDeviceMode::System;
        if (!options.wavOutPath.empty())
            spdlog::warn("audio: '{}' not written: sound is only recorded headless",
                         options.wavOutPath);
    } else if (OpenLoopback()) {
        mode_ = AudioDeviceMode::Loopback;
        if (!options.wavOutPath.empty()) {
            wav_ = std::make_unique<WavWriter>(options.wavOutPath, sampleRate_, Channels());
            if (!wav_->IsOpen()) wav_.reset();
        }
    } else {
        mode_ = AudioDeviceMode::Null;
        spdlog::warn("audio: no audio device could be opened; sound is off");
        if (!options.wavOutPath.empty())
            spdlog::warn("audio: '{}' not written: no loopback device", options.wavOutPath);
    }
    if (alc_->context != nullptr) {
        al::ClearError();
        // Linear, clamped rolloff: the only distance model positional sources use.
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
        al::Check("alDistanceModel");
    }
}

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::OpenSystem() {
    alc_->device = alcOpenDevice(nullptr);
    if (alc_->device == nullptr) {
        spdlog::warn("audio: the system audio device did not open");
        return false;
    }
    if (!CreateContext(nullptr)) return false;
    // Delays and ClockSeconds convert with sampleRate_, so the device's real rate must replace the
    // requested one; on an error or a zero the old value remains.
    ALCint frequency = 0;
    alcGetIntegerv(alc_->device, ALC_FREQUENCY, 1, &frequency);
    if (al::CheckDevice(alc_->device, "alcGetIntegerv(ALC_FREQUENCY)") && frequency > 0)
        sampleRate_ = frequency;
    return true;
}

bool AudioDevice::OpenLoopback() {
    if (!LoopbackAvailable()) {
        spdlog::warn("audio: OpenAL has no loopback devices (ALC_SOFT_loopback)");
        return false;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || supported == nullptr || render == nullptr) {
        spdlog::warn("audio: the loopback functions are missing");
        return false;
    }
    alc_->device = open(nullptr);
    if (alc_->device == nullptr) {
        al::CheckDevice(nullptr, "alcLoopbackOpenDeviceSOFT");
        return false;
    }
    // Zero marks that neither format is supported. Float is tried first because it can be rendered
    // straight into lastFrame_; 16-bit output needs the conversion in Mix.
    ALCenum type = 0;
    if (supported(alc_->device, sampleRate_, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
        type = ALC_FLOAT_SOFT;
    else if (supported(alc_->device, sampleRate_, ALC_STEREO_SOFT, ALC_SHORT_SOFT))
        type = ALC_SHORT_SOFT;
    al::CheckDevice(alc_->device, "alcIsRenderFormatSupportedSOFT");
    if (type == 0) {
        spdlog::warn("audio: loopback cannot render stereo at {} Hz", sampleRate_);
        alcCloseDevice(alc_->device);
        alc_->device = nullptr;
        return false;
    }
    floatOutput_ = type == ALC_FLOAT_SOFT;
    // HRTF and the output limiter are off so the mix is the plain sum of the
    // sources, independent of any user configuration; the limiter's look-ahead
    // would also delay every sound by a few milliseconds.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 type,
                                 ALC_FREQUENCY,
                                 sampleRate_,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!CreateContext(attributes)) return false;
    alc_->render = reinterpret_cast<Alc::RenderFn>(render);
    return true;
}

// On failure this also closes alc_->device, so callers just return false and another mode can be
// tried. On success the new serial marks this object as the owner of the current context.
bool AudioDevice::CreateContext(const int* attributes) {
    alc_->context = alcCreateContext(alc_->device, attributes);
    if (alc_->context == nullptr || !alcMakeContextCurrent(alc_->context)) {
        // The error has to be read before the cleanup, because it is stored on the device that is
        // about to close.
        al::CheckDevice(alc_->device, "alcCreateContext");
        if (alc_->context != nullptr) alcDestroyContext(alc_->context);
        alc_->context = nullptr;
        alcCloseDevice(alc_->device);
        alc_->device = nullptr;
        return false;
    }
    serial_ = ++gLastSerial;
    gCurrentSerial = serial_;
    return true;
}

// Voices give back their sources and stream buffers, the pool deletes the sources, and only then
// may the context and after it the device go. Detach also nulls each voice's device pointer, so a
// voice that outlives this object does not call Unregister on it.
void AudioDevice::Close() {
    // Sources first: they hand their OpenAL sources back while the context lives.
    for (AudioVoice* source : sources_) source->Detach();
    sources_.clear();
    pool_.Clear();
    CloseOutput();
    if (alc_->context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(alc_->context);
        al::CheckDevice(alc_->device, "alcDestroyContext");
        alc_->context = nullptr;
    }
    if (alc_->device != nullptr) {
        if (!alcCloseDevice(alc_->device)) spdlog::warn("audio: alcCloseDevice failed");
        alc_->device = nullptr;
    }
    // A device refused because another was open has serial 0, so closing it leaves the owner's
    // serial in place.
    if (gCurrentSerial == serial_) gCurrentSerial = 0;
    serial_ = 0;
    alc_->render = nullptr;
}

int64_t AudioDevice::WrittenFrames() const {
    return wav_ ? wav_->Frames() : 0;
}

void AudioDevice::CloseOutput() {
    if (wav_) wav_->Close();
}

void AudioDevice::SetListenerPosition(Vec3 position) {
    if (alc_->context == nullptr) return;
    al::ClearError();
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    al::Check("alListener3f(AL_POSITION)");
}

void AudioDevice::SetListenerGain(float gain) {
    if (alc_->context == nullptr) return;
    al::ClearError();
    // With 0 as the first argument, std::max also turns a NaN gain into 0, because the comparison
    // with NaN is false.
    alListenerf(AL_GAIN, std::max(0.0f, gain));
    al::Check("alListenerf(AL_GAIN)");
}

// The target comes from the running sum instead of rounding each frame, so fractions are not lost.
// At 44100 Hz, frames of 1/128 s give targets 344, 689 and 1033, so they mix 344, 345 and 344
// samples.
void AudioDevice::Render(float frameSeconds) {
    if (!(frameSeconds > 0)) frameSeconds = 0;  // also rejects NaN
    clockSeconds_ += frameSeconds;
    int64_t target =
        std::max(clock_, int64_t(std::floor(clockSeconds_ * sampleRate_ + kSampleEpsilon)));
    lastFrame_.clear();

    // Delayed starts due within this frame, in start order (ties: registration order).
    std::vector<AudioVoice*> due;
    // A start exactly at target waits for the next Render, where it falls on the first sample.
    for (AudioVoice* source : sources_)
        if (source->state_ == AudioVoice::State::Scheduled && source->startAtSample_ < target)
            due.push_back(source);
    std::stable_sort(due.begin(), due.end(), [](const AudioVoice* a, const AudioVoice* b) {
        return a->startAtSample_ < b->startAtSample_;
    });
    // Mixing up to the start first puts the sound on its exact sample in loopback. With clock 800,
    // target 1600 and a start at 1000, this mixes 200 samples, starts the voice, and the last Mix
    // adds 600.
    for (AudioVoice* source : due) {
        if (source->startAtSample_ > clock_) Mix(source->startAtSample_ - clock_);
        source->StartNow();
    }
    Mix(target - clock_);

    for (AudioVoice* source : sources_) source->AfterRender(clock_);
}

// Appends to lastFrame_, because one Render may call this several times. Without a render function
// only the clock moves, so scheduling also works in system and null modes.
void AudioDevice::Mix(int64_t frames) {
    if (frames <= 0) return;
    if (alc_->render != nullptr) {
        size_t offset = lastFrame_.size();
        size_t values = size_t(frames) * size_t(Channels());
        lastFrame_.resize(offset + values);
        if (floatOutput_) {
            alc_->render(alc_->device, lastFrame_.data() + offset, int(frames));
        } else {
            shortScratch_.resize(values);
            alc_->render(alc_->device, shortScratch_.data(), int(frames));
            // Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5.
            for (size_t i = 0; i < values; ++i)
                lastFrame_[offset + i] = float(shortScratch_[i]) / 32768.0f;
        }
        al::CheckDevice(alc_->device, "alcRenderSamplesSOFT");
        if (wav_) wav_->Write(std::span<const float>(lastFrame_.data() + offset, values));
    }
    clock_ += frames;
}

void AudioDevice::Register(AudioVoice* source) {
    sources_.push_back(source);
}

void AudioDevice::Unregister(AudioVoice* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace hw
