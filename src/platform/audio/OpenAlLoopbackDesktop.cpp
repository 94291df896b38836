// OpenAL Soft's loopback device, which mixes into memory only when asked: what sound tests hear.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "platform/audio/OpenAlBackend.h"

namespace engine {

// Checks run from the cheapest up: the extension, then its functions, the device, the format, and
// last the context. Until MakeContext is called, a failure after the device has opened must close
// it here, as no backend owns it yet.
std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, std::string* error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "this OpenAL has no loopback device";
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device) {
        if (error) *error = "the loopback device did not open";
        return nullptr;
    }
    if (!formatSupported || !formatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        if (error) *error = "the loopback device cannot mix float stereo at " + std::to_string(sampleRate) + " Hz";
        alcCloseDevice(device);
        return nullptr;
    }
    // No HRTF and no limiter: what a test hears is the plain, linear mix.
    const ALCint attributes[] = {ALC_FREQUENCY,      sampleRate,     ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_HRTF_SOFT,            ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    // MakeContext has already closed the device when it returns null, so closing it again here
    // would be a double close. It copies these pairs up to the ending 0 and adds its own.
    ALCcontext* context = MakeContext(device, attributes, error);
    if (!context) return nullptr;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, true));
}

bool OpenAlBackend::Render(float* out, size_t frames) {
    // Only a backend made by OpenLoopback mixes on request; one from OpenSoundCard stops here and
    // leaves out untouched.
    if (!loopback_) return false;
    // Looked up on the first call and shared by all backends after that.
    static auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!renderSamples) return false;
    // A frame is one left and one right float, so out must have room for 2 * frames values.
    renderSamples(device_, out, static_cast<ALCsizei>(frames));
    return true;
}

}  // namespace engine
