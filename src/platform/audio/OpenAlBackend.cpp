/*
 * Opens an OpenAL device with its context and hands out voices, each on a source of its own.
 * Voices call BufferFor for a clip's data, and uploads_, keyed by clip id, lets them share one
 * buffer per clip. The map holds clips weakly, and buffers of clips that are gone are freed when
 * the next new clip is uploaded. The al calls act on the current context, so MakeContext has to
 * succeed before any of them, and the destructor deletes the buffers before it lets the context
 * go.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/OpenAlVoice.h"

namespace engine {
namespace {

// Reading the error also clears it, so call this once, straight after the call that failed.
std::string AlcErrorText(ALCdevice* device) {
    const ALCenum code = alcGetError(device);
    const ALCchar* text = alcGetString(device, code);
    return text ? text : "unknown error";
}

// A context made current, or nothing (and the device closed) with the reason in *error.
ALCcontext* MakeContext(ALCdevice* device, const ALCint* attributes, std::string* error) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // The error text is fetched before the device is closed, because the query needs the
        // device open.
        if (error) *error = "no context: " + AlcErrorText(device);
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Sounds are placed on the listener: distance plays no part in this game.
    alDistanceModel(AL_NONE);
    return context;
}

}  // namespace

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenSoundCard(const std::string& deviceName, std::string* error) {
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        if (error) *error = deviceName.empty() ? "no default output device" : "no output device named '" + deviceName + "'";
        return nullptr;
    }
    ALCcontext* context = MakeContext(device, nullptr, error);
    // MakeContext has already closed the device on failure, so there is nothing left to release
    // here.
    if (!context) return nullptr;
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, false));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, std::string* error) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "this OpenAL has no loopback device";
        return nullptr;
    }
    // Extension functions are looked up at run time, and either pointer may come back null, so
    // both are tested before use.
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
        // No backend object owns the device yet, so this path has to close it itself.
        alcCloseDevice(device);
        return nullptr;
    }
    // No HRTF and no limiter: what a test hears is the plain, linear mix.
    const ALCint attributes[] = {ALC_FREQUENCY,      sampleRate,     ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_HRTF_SOFT,            ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    ALCcontext* context = MakeContext(device, attributes, error);
    if (!context) return nullptr;
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context, true));
}

OpenAlBackend::~OpenAlBackend() {
    // Every voice is gone by now (the device detaches its channels first), so no source
    // still holds one of these buffers.
    for (auto& [id, upload] : uploads_) alDeleteBuffers(1, &upload.buffer);
    // A context should not be current when it is destroyed, and the device can close only once its
    // context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::unique_ptr<AudioVoice> OpenAlBackend::CreateVoice() {
    // Clears an error left by some earlier call, which would otherwise be taken for a failure of
    // alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    // OpenAL can run out of sources, so callers must expect a null voice.
    if (alGetError() != AL_NO_ERROR) return nullptr;
    return std::make_unique<OpenAlVoice>(*this, source);
}

bool OpenAlBackend::Render(float* out, size_t frames) {
    if (!loopback_) return false;
    static auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!renderSamples) return false;
    renderSamples(device_, out, static_cast<ALCsizei>(frames));
    return true;
}

// The listener's gain scales the whole mix. OpenAL rejects a negative gain, so those become 0.
void OpenAlBackend::SetMasterGain(float gain) { alListenerf(AL_GAIN, std::max(gain, 0.0f)); }

unsigned int OpenAlBackend::BufferFor(const AudioClipPtr& clipPtr) {
    const AudioClip& clip = *clipPtr;
    auto found = uploads_.find(clip.Id());
    if (found != uploads_.end()) return found->second.buffer;
    // Only a clip not yet uploaded gets this far, so the sweep costs nothing when a known clip is
    // played again.
    ForgetUnusedBuffers();

    // Sized by Frames() but filled from Samples(), so a clip must hold exactly one sample per
    // frame, that is, be mono.
    std::vector<ALshort> pcm(clip.Frames());
    std::transform(clip.Samples().begin(), clip.Samples().end(), pcm.begin(), [](float s) {
        return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
                 clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        // Nothing was stored in uploads_, so the next request for this clip tries the upload
        // again.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    uploads_[clip.Id()] = Upload{clipPtr, buffer};
    return buffer;
}

void OpenAlBackend::ForgetUnusedBuffers() {
    // A clip nobody holds any more is on no source either (voices hold their clip).
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.clip.expired()) {
            // The entry holds the buffer's name, so the buffer is deleted before the entry is
            // erased. erase then returns the next valid iterator.
            alDeleteBuffers(1, &it->second.buffer);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
