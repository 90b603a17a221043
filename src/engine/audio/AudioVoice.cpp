/*
 * Plays one clip, either through an OpenAL source borrowed from the device's pool or silently by
 * counting time on the device clock. Play and a due delayed start both go through Begin, which
 * falls back to silent timing if no source can be had or its setup fails. Streamed clips keep a
 * queue of decoded chunks that AfterRender refills; AfterRender also notices when a clip has
 * ended. EndPlayback leads back to the stopped state and returns the source and stream buffers.
 * Setters store their value and push it to OpenAL only while a source is held.
 */
#include "engine/audio/AudioVoice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AlCheck.h"
#include "engine/audio/AudioDevice.h"

namespace hw {

namespace {

// A streamed voice keeps this many chunks queued: about 0.7 s at 48 kHz ahead of the mixer,
// far more than one frame consumes.
constexpr int kStreamChunks = 4;
constexpr int64_t kStreamChunkFrames = 8192;

}  // namespace

AudioVoice::AudioVoice(AudioDevice* device) : device_(device) {
    if (device_ != nullptr) device_->Register(this);
}

AudioVoice::~AudioVoice() {
    if (device_ == nullptr) return;
    EndPlayback();
    device_->Unregister(this);
}

// The closing device calls this while walking its list of voices and clears that list itself, so
// calling Unregister here would change the list in mid-loop.
void AudioVoice::Detach() {
    EndPlayback();
    device_ = nullptr;
}

void AudioVoice::CopySettingsFrom(const AudioVoice& other) {
    SetClip(other.clip_);
    SetVolume(other.volume_);
    SetPitch(other.pitch_);
    SetLoop(other.loop_);
    SetMute(other.mute_);
    SetSpatialBlend(other.spatialBlend_);
    SetMaxDistance(other.maxDistance_);
    SetPosition(other.position_);
}

void AudioVoice::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again does not interrupt playback.
    if (clip == clip_) return;
    // OpenAL cannot swap the buffer of a playing source, and a position in the
    // old clip means nothing in the new one.
    EndPlayback();
    clip_ = std::move(clip);
}

void AudioVoice::SetVolume(float volume) {
    // std::clamp would let NaN through, so non-finite input is caught first and becomes silence.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    ApplyGain();
}

void AudioVoice::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 1.0f;
    if (alSource_ == 0) return;
    al::ClearError();
    alSourcef(alSource_, AL_PITCH, pitch_);
    al::Check("alSourcef(AL_PITCH)");
}

void AudioVoice::SetLoop(bool loop) {
    loop_ = loop;
    if (alSource_ == 0) return;
    if (stream_) {
        // The stream starts the file over itself; a file already read to its end is resumed.
        if (loop_ && streamEnded_) streamEnded_ = false;
        return;
    }
    al::ClearError();
    alSourcei(alSource_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    al::Check("alSourcei(AL_LOOPING)");
}

void AudioVoice::SetMute(bool mute) {
    mute_ = mute;
    ApplyGain();
}

void AudioVoice::SetSpatialBlend(float blend) {
    spatialBlend_ = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
    ApplySpatial();
}

void AudioVoice::SetMaxDistance(float distance) {
    maxDistance_ = std::isfinite(distance) ? distance : 0.0f;
    ApplySpatial();
}

void AudioVoice::SetPosition(Vec3 position) {
    position_ = position;
    ApplySpatial();
}

int AudioVoice::SampleRate() const {
    return device_ ? device_->SampleRate() : 48000;
}

bool AudioVoice::CanPlay() const {
    return device_ != nullptr && clip_ && !clip_->IsSilent();
}

// Times past the end are held to the last frame: for 48000 samples at 48000 Hz that is 47999 /
// 48000, about 0.99998 s.
float AudioVoice::ClampTime(float seconds) const {
    if (!clip_ || clip_->IsSilent() || !std::isfinite(seconds)) return 0.0f;
    // The last frame is the furthest OpenAL accepts as an offset.
    float last = float(clip_->samples() - 1) / float(clip_->frequency());
    return std::clamp(seconds, 0.0f, last);
}

// pausedDelay_ tells two kinds of pause apart: 0 or more means a delayed start was paused before
// it sounded, -1 means a sound was paused midway. Until the sound has started, this reports the
// pending start time, which SetTime may still change.
float AudioVoice::time() const {
    bool started = state_ == State::Playing || (state_ == State::Paused && pausedDelay_ < 0);
    if (!started) return startTime_;
    if (alSource_ == 0) return silentTime_;
    if (stream_) return float(StreamPosition()) / float(clip_->frequency());
    ALint frame = 0;
    al::ClearError();
    alGetSourcei(alSource_, AL_SAMPLE_OFFSET, &frame);
    if (!al::Check("alGetSourcei(AL_SAMPLE_OFFSET)")) return 0.0f;
    return float(frame) / float(clip_->frequency());
}

void AudioVoice::SetTime(float seconds) {
    float t = ClampTime(seconds);
    bool started = state_ == State::Playing || (state_ == State::Paused && pausedDelay_ < 0);
    if (!started) {
        startTime_ = t;
    } else if (alSource_ == 0) {
        silentTime_ = t;
    } else if (stream_) {
        // Requeue from the new place; a paused voice stays paused until UnPause plays the queue.
        const bool playing = state_ == State::Playing;
        ALuint source = alSource_;
        al::ClearError();
        // OpenAL refuses to change AL_BUFFER on a playing or paused source, so the stop comes
        // first. Setting it to 0 empties the queue, which frees the chunk buffers for refilling.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        al::Check("alSourceStop (seek)");
        queued_.clear();
        if (StartStream(std::llround(double(t) * clip_->frequency())) && playing) {
            alSourcePlay(source);
            al::Check("alSourcePlay (seek)");
        }
    } else {
        al::ClearError();
        alSourcei(alSource_, AL_SAMPLE_OFFSET, ALint(std::lround(double(t) * clip_->frequency())));
        al::Check("alSourcei(AL_SAMPLE_OFFSET)");
    }
}

// EndPlayback resets startTime_ to 0, so a time chosen with SetTime before the start counts only
// if the voice was stopped; otherwise the clip restarts from its beginning.
void AudioVoice::Play() {
    if (state_ != State::Stopped) EndPlayback();
    if (!CanPlay()) return;
    Begin(startTime_);
}

void AudioVoice::PlayDelayed(float seconds) {
    if (!(seconds > 0)) {
        Play();
        return;
    }
    if (state_ != State::Stopped) EndPlayback();
    if (!CanPlay()) return;
    state_ = State::Scheduled;
    // Capped (about 30 years) so a wild value cannot overflow the sample clock.
    double delay = std::min(double(seconds), 1e9);
    // At 48000 Hz, a delay of 0.5 s from clock 1000 gives sample 25000.
    startAtSample_ = device_->clock_ + int64_t(std::llround(delay * SampleRate()));
}

void AudioVoice::StartNow() {
    if (state_ != State::Scheduled) return;
    if (!CanPlay()) {
        EndPlayback();
        return;
    }
    Begin(startTime_);
}

void AudioVoice::Pause() {
    if (state_ == State::Scheduled) {
        // The clock keeps running during a pause, so the samples still to go are saved. With 300
        // left, UnPause schedules the start 300 samples after the clock at that moment.
        pausedDelay_ = std::max<int64_t>(0, startAtSample_ - device_->clock_);
        state_ = State::Paused;
    } else if (state_ == State::Playing) {
        if (alSource_ != 0) {
            al::ClearError();
            alSourcePause(alSource_);
            al::Check("alSourcePause");
        }
        state_ = State::Paused;
    }
}

void AudioVoice::UnPause() {
    if (state_ != State::Paused) return;
    if (pausedDelay_ >= 0) {
        state_ = State::Scheduled;
        startAtSample_ = device_->clock_ + pausedDelay_;
        pausedDelay_ = -1;
        return;
    }
    state_ = State::Playing;
    if (alSource_ != 0) {
        al::ClearError();
        alSourcePlay(alSource_);
        al::Check("alSourcePlay");
    } else {
        // Time spent paused must not count, so silent timing resumes from the current clock.
        silentClock_ = device_->clock_;
    }
}

void AudioVoice::Stop() {
    EndPlayback();
}

// Callers must have checked CanPlay, since device_ and clip_ are used here without a test.
// startTime_ is used up, so the next Play begins at 0. The silent clock is set even when a source
// is available, so that a failure further down leaves a voice that already keeps time.
void AudioVoice::Begin(float fromSeconds) {
    float from = ClampTime(fromSeconds);
    startTime_ = 0;
    pausedDelay_ = -1;
    state_ = State::Playing;
    silentTime_ = from;
    silentClock_ = device_->clock_;

    if (alSource_ == 0 && device_->Mode() != AudioDeviceMode::Null)
        alSource_ = device_->pool_.Acquire();
    if (alSource_ == 0) return;
    bool ok = true;
    if (clip_->IsStreamed()) {
        ok = StartStream(std::llround(double(from) * clip_->frequency()));
        if (ok) ApplyAll();
    } else {
        ALuint buffer = clip_->Buffer();
        ok = buffer != 0;
        if (ok) {
            al::ClearError();
            alSourcei(alSource_, AL_BUFFER, ALint(buffer));
            ok = al::Check("alSourcei(AL_BUFFER)");
        }
        if (ok) {
            ApplyAll();
            al::ClearError();
            // The offset set on a stopped source is where alSourcePlay starts it.
            alSourcei(alSource_, AL_SAMPLE_OFFSET,
                      ALint(std::lround(double(from) * clip_->frequency())));
            ok = al::Check("alSourcei(AL_SAMPLE_OFFSET)");
        }
    }
    if (ok) {
        alSourcePlay(alSource_);
        ok = al::Check("alSourcePlay");
    }
    if (!ok) {
        // Keep the voice's timing; it just makes no sound.
        device_->pool_.Release(alSource_);
        alSource_ = 0;
        EndStream();
    }
}

// Succeeds only if at least one chunk was queued; the caller then plays the source. A seek reuses
// the open file and the buffers, but the source's own queue must already be empty.
bool AudioVoice::StartStream(int64_t frame) {
    streamEnded_ = false;
    queued_.clear();
    if (!stream_)
        stream_ = AudioStream::Open(clip_->streamPath(), clip_->channels(), clip_->frequency());
    if (!stream_ || !stream_->Seek(std::clamp<int64_t>(frame, 0, clip_->samples() - 1))) {
        stream_.reset();
        return false;
    }
    if (streamBuffers_.empty()) {
        streamBuffers_.resize(kStreamChunks);
        al::ClearError();
        alGenBuffers(kStreamChunks, streamBuffers_.data());
        if (!al::Check("alGenBuffers (stream)")) {
            streamBuffers_.clear();
            stream_.reset();
            return false;
        }
    }
    // A short file may need fewer chunks: 20000 frames from the start without loop give 8192, 8192
    // and 3616, and the fourth read finds the end.
    for (ALuint b : streamBuffers_)
        if (!QueueChunk(b)) break;
    return !queued_.empty();
}

bool AudioVoice::QueueChunk(ALuint buffer) {
    if (streamEnded_) return false;
    const int channels = clip_->channels();
    chunkScratch_.resize(size_t(kStreamChunkFrames) * size_t(channels));
    // Taken before Read moves it, because StreamPosition needs the file frame at which this chunk
    // begins.
    const int64_t start = stream_->position();
    const int64_t n = stream_->Read(chunkScratch_.data(), kStreamChunkFrames, loop_);
    if (n <= 0) {
        streamEnded_ = true;
        return false;
    }
    al::ClearError();
    al::BufferSamples(buffer, channels, clip_->frequency(), chunkScratch_.data(),
                      size_t(n * channels));
    alSourceQueueBuffers(alSource_, 1, &buffer);
    if (!al::Check("stream chunk")) return false;
    queued_.push_back({buffer, start, n});
    return true;
}

// OpenAL gives finished buffers back oldest first, so popping the front of queued_ matches the
// buffer just unqueued. At the end of the file QueueChunk adds nothing, and the queue drains until
// the source stops.
void AudioVoice::PumpStream() {
    al::ClearError();
    ALint processed = 0;
    alGetSourcei(alSource_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queued_.empty(); --processed) {
        ALuint b = 0;
        alSourceUnqueueBuffers(alSource_, 1, &b);
        queued_.pop_front();
        QueueChunk(b);
    }
    ALint state = AL_PLAYING;
    alGetSourcei(alSource_, AL_SOURCE_STATE, &state);
    al::Check("stream pump");
    if (state != AL_STOPPED) return;
    if (queued_.empty()) {
        EndPlayback();  // played to the end of the file
    } else {
        alSourcePlay(alSource_);  // ran dry before the refill: go on from the new chunks
        al::Check("alSourcePlay (stream)");
    }
}

int64_t AudioVoice::StreamPosition() const {
    ALint offset = 0;
    al::ClearError();
    alGetSourcei(alSource_, AL_SAMPLE_OFFSET, &offset);
    if (!al::Check("alGetSourcei(AL_SAMPLE_OFFSET)") || queued_.empty()) return 0;
    // The offset counts from the first chunk still queued.
    int64_t left = offset;
    for (const Chunk& c : queued_) {
        // With chunks starting at 0 and 8192, offset 10000 leaves 1808 in the second and gives
        // frame 10000. A looping chunk may run over the file's end: in a 10000-frame file, 3000
        // frames into the chunk at 8192 is 11192, which the modulo turns into 1192.
        if (left < c.frames) return (c.start + left) % std::max<int64_t>(1, clip_->samples());
        left -= c.frames;
    }
    return 0;
}

void AudioVoice::EndStream() {
    stream_.reset();
    queued_.clear();
    streamEnded_ = false;
    if (!streamBuffers_.empty() && alcGetCurrentContext() != nullptr) {
        al::ClearError();
        alDeleteBuffers(ALsizei(streamBuffers_.size()), streamBuffers_.data());
        al::Check("alDeleteBuffers (stream)");
    }
    streamBuffers_.clear();
}

// Can be called in any state, even when already stopped, because a source of 0 and an empty buffer
// list are skipped. Detach must keep device_ set until this returns, or the source would not go
// back to the pool.
void AudioVoice::EndPlayback() {
    if (alSource_ != 0 && device_ != nullptr) device_->pool_.Release(alSource_);
    alSource_ = 0;
    EndStream();  // after the release, which unqueued the chunk buffers
    state_ = State::Stopped;
    startTime_ = 0;
    pausedDelay_ = -1;
    silentTime_ = 0;
}

void AudioVoice::AfterRender(int64_t clock) {
    if (state_ != State::Playing) return;
    if (alSource_ != 0 && stream_) {
        PumpStream();
        return;
    }
    if (alSource_ != 0) {
        ALint state = AL_PLAYING;
        al::ClearError();
        alGetSourcei(alSource_, AL_SOURCE_STATE, &state);
        if (al::Check("alGetSourcei(AL_SOURCE_STATE)") && state == AL_STOPPED) EndPlayback();
        return;
    }
    // A silent voice moves by elapsed time multiplied by pitch: 800 samples at 48000 Hz and pitch
    // 2 advance it by about 0.033 s.
    double elapsed = double(clock - silentClock_) / double(SampleRate());
    silentClock_ = clock;
    silentTime_ += float(elapsed * pitch_);
    float length = clip_ ? clip_->length() : 0.0f;
    if (silentTime_ < length) return;
    // fmod keeps the overshoot, so 2.01 s in a 2 s clip becomes 0.01 and the loop does not drift.
    // A clip of zero length cannot wrap and ends instead.
    if (loop_ && length > 0)
        silentTime_ = std::fmod(silentTime_, length);
    else
        EndPlayback();
}

void AudioVoice::ApplyGain() {
    if (alSource_ == 0) return;
    al::ClearError();
    alSourcef(alSource_, AL_GAIN, mute_ ? 0.0f : volume_);
    al::Check("alSourcef(AL_GAIN)");
}

void AudioVoice::ApplySpatial() {
    if (alSource_ == 0) return;
    al::ClearError();
    // The two cases are not blended: a spatialBlend_ of 0.1 is as fully positional as 1.
    if (spatialBlend_ <= 0.0f) {
        // 2D: glued to the listener, no distance attenuation.
        alSourcei(alSource_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(alSource_, AL_POSITION, 0, 0, 0);
        alSourcef(alSource_, AL_ROLLOFF_FACTOR, 0.0f);
    } else {
        // Positional with the linear clamped model: gain 1 at the listener, 0 at maxDistance.
        alSourcei(alSource_, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(alSource_, AL_POSITION, position_.x, position_.y, position_.z);
        alSourcef(alSource_, AL_REFERENCE_DISTANCE, 0.0f);
        // With maxDistance_ 10, a source 4 units away gets a distance gain of 0.6. Zero or less
        // turns attenuation off through the rolloff factor, and the maximum becomes 1 so that it
        // stays above the reference distance of 0.
        bool attenuate = maxDistance_ > 0.0f;
        alSourcef(alSource_, AL_MAX_DISTANCE, attenuate ? maxDistance_ : 1.0f);
        alSourcef(alSource_, AL_ROLLOFF_FACTOR, attenuate ? 1.0f : 0.0f);
    }
    al::Check("spatial source settings");
}

// A recycled source still carries the previous voice's pitch, gain and placement, since Release
// only stops it and drops its buffer, so they are all set again. AL_LOOPING stays off for a stream
// because it would repeat the queued chunks; Read does the wrap at the end of the file.
void AudioVoice::ApplyAll() {
    al::ClearError();
    alSourcef(alSource_, AL_PITCH, pitch_);
    alSourcei(alSource_, AL_LOOPING, loop_ && !stream_ ? AL_TRUE : AL_FALSE);
    al::Check("alSource pitch/looping");
    ApplyGain();
    ApplySpatial();
}

}  // namespace hw
