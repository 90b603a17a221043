#pragma once
// The name of an OpenAL object (a buffer or a source) as the audio classes keep it. Headers
// use this instead of ALuint so that including them does not pull OpenAL into game code; the
// .cpp files that talk to OpenAL check that the two types are the same.

namespace hw {

using AlId = unsigned int;

}  // namespace hw
