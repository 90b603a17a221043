#include "engine/audio/AlCheck.h"

#include <spdlog/spdlog.h>

namespace hw::al {

namespace {

const char* ErrorText(ALenum error) {
    switch (error) {
        case AL_INVALID_NAME:
            return "invalid name";
        case AL_INVALID_ENUM:
            return "invalid enum";
        case AL_INVALID_VALUE:
            return "invalid value";
        case AL_INVALID_OPERATION:
            return "invalid operation";
        case AL_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}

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

}  // namespace

bool Check(const char* what) {
    if (alcGetCurrentContext() == nullptr) return true;
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    spdlog::warn("audio: {} failed: {} (0x{:x})", what, ErrorText(error), error);
    return false;
}

bool CheckDevice(ALCdevice* device, const char* what) {
    ALCenum error = alcGetError(device);
    if (error == ALC_NO_ERROR) return true;
    spdlog::warn("audio: {} failed: {} (0x{:x})", what, DeviceErrorText(error), error);
    return false;
}

void ClearError() {
    if (alcGetCurrentContext() != nullptr) alGetError();
}

}  // namespace hw::al
