#pragma once
// Error checks for every OpenAL call made by the audio wrapper. OpenAL reports
// errors through a sticky per-context flag, so each check reads (and clears) it
// right after the call it guards and logs the call's name: a failing call then
// names itself instead of surfacing later at an unrelated call. Used only by the audio
// module's own .cpp files.

#include <cstddef>

#include "engine/audio/AlId.h"


namespace hw::al {

/// Reads alGetError; logs "what" with the error text and returns false on error.
/// Without a current context there is nothing to check and it returns true.
bool Check(const char* what);

/// Clears a stale error flag before a sequence of calls that will be checked.
void ClearError();

/// Fills `buffer` with `count` interleaved float samples (mono or stereo). Float buffers keep
/// the samples exact; without the float extension they become 16-bit, which every
/// implementation accepts. Errors are left for the caller's Check.
void BufferSamples(AlId buffer, int channels, int frequency, const float* samples, size_t count);

}  // namespace hw::al
