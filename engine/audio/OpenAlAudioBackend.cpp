/*
 * Plays each started clip on an OpenAL source of its own, while voices of the same clip share one
 * uploaded buffer. Opening a device or a loopback builds the State that the other methods work on.
 * Start finds or uploads the buffer, sets up a source, plays it and files it under a new id. The
 * voice stays in the map, holding its source and clip, until Stop is called or IsPlaying finds it
 * ended. Removing a voice also frees the buffers of clips that nobody holds any more.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

struct OpenAlAudioBackend::State {
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    LPALCRENDERSAMPLESSOFT RenderSamples = nullptr;  // set for a loopback device only

    struct Voice {
        ALuint Source;
        // Shared ownership keeps the clip from expiring, and so its buffer from being released,
        // while the source uses it.
        std::shared_ptr<const AudioClipData> Clip;
    };
    struct Buffer {
        // Weak, so the cache alone does not keep a clip's samples in memory.
        std::weak_ptr<const AudioClipData> Clip;
        ALuint Id;
    };
    std::unordered_map<VoiceId, Voice> Voices;
    // Keyed by address for lookup only; the weak pointer in the entry decides whether the address
    // still means the same clip.
    std::unordered_map<const AudioClipData*, Buffer> Buffers;
    VoiceId NextVoice = 1;

    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source. The context is released before it is destroyed, and the device closes last.
    // Either pointer may be null when opening failed halfway.
    ~State() {
        if (Context) {
            alcMakeContextCurrent(Context);
            for (auto& [id, voice] : Voices) {
                alSourceStop(voice.Source);
                alDeleteSources(1, &voice.Source);
            }
            for (auto& [key, buffer] : Buffers)
                alDeleteBuffers(1, &buffer.Id);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(Context);
        }
        if (Device)
            alcCloseDevice(Device);
    }

    // Several backends (a device and a test's loopback) may coexist; each call works on its own.
    void MakeCurrent() const { alcMakeContextCurrent(Context); }

    ALuint BufferFor(const std::shared_ptr<const AudioClipData>& clip) {
        auto it = Buffers.find(clip.get());
        // A block at a reused address is a different clip: the old buffer's clip has expired.
        if (it != Buffers.end() && it->second.Clip.lock() == clip)
            return it->second.Id;
        // The stale entry has to go before the upload: emplace below would keep an existing entry
        // under the same key.
        if (it != Buffers.end()) {
            alDeleteBuffers(1, &it->second.Id);
            Buffers.erase(it);
        }
        ALuint id = 0;
        // Reading the error clears it, so the check after the upload sees only errors raised from
        // here on.
        alGetError();
        alGenBuffers(1, &id);
        const ALenum format = clip->Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // OpenAL wants the size in bytes: 1000 samples of 16 bits are passed as 2000.
        alBufferData(id, format, clip->Samples.data(),
                     static_cast<ALsizei>(clip->Samples.size() * sizeof(std::int16_t)), clip->SampleRate);
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            // Nothing has been cached yet, so the next Start of this clip tries the upload again.
            alDeleteBuffers(1, &id);
            throw std::runtime_error("OpenAL could not take a clip buffer (error " + std::to_string(error) +
                                     ")");
        }
        Buffers.emplace(clip.get(), Buffer{clip, id});
        return id;
    }

    // Buffers of clips that are gone; no voice holds them, since a voice keeps its clip alive.
    void ReleaseExpiredBuffers() {
        for (auto it = Buffers.begin(); it != Buffers.end();) {
            if (it->second.Clip.expired()) {
                alDeleteBuffers(1, &it->second.Id);
                it = Buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The order matters: deleting the source detaches its buffer, and erasing the voice may drop
    // the last reference to the clip. Only then can the release below find that clip expired and
    // delete its buffer. The iterator is invalid afterwards.
    void RemoveVoice(std::unordered_map<VoiceId, Voice>::iterator it) {
        alSourceStop(it->second.Source);
        alDeleteSources(1, &it->second.Source);
        Voices.erase(it);
        ReleaseExpiredBuffers();
    }
};

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<State> state) : _state(std::move(state)) {}

OpenAlAudioBackend::~OpenAlAudioBackend() = default;

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenDevice() {
    auto state = std::make_unique<State>();
    state->Device = alcOpenDevice(nullptr);
    if (!state->Device) {
        Log::Info("Audio: no output device opened; sounds are not heard");
        return nullptr;
    }
    state->Context = alcCreateContext(state->Device, nullptr);
    // Returning here destroys the state, which closes the device already opened.
    if (!state->Context) {
        Log::Error("Audio: the output device refused a context");
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(state)));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        throw std::runtime_error("OpenAL loopback devices are not available");
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto state = std::make_unique<State>();
    // Besides giving Render its function, a non-null pointer here marks the state as a loopback
    // one.
    state->RenderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    state->Device = openLoopback(nullptr);
    if (!state->Device)
        throw std::runtime_error("OpenAL refused a loopback device");
    // Asked before the context is created, so an unsupported rate gets an error that names it. The
    // throws from here on leave the cleanup to the state's destructor.
    if (!isSupported(state->Device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        throw std::runtime_error("OpenAL loopback cannot mix stereo float at " + std::to_string(sampleRate) +
                                 " Hz");
    }
    // Key and value pairs ended by a single 0. The format must stay stereo float, since Render
    // sizes its output for two floats a frame.
    const ALCint attributes[] = {
        ALC_FREQUENCY,  sampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
        ALC_FLOAT_SOFT, 0};
    state->Context = alcCreateContext(state->Device, attributes);
    if (!state->Context)
        throw std::runtime_error("OpenAL refused a loopback context");
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(state)));
}

AudioBackend::VoiceId OpenAlAudioBackend::Start(std::shared_ptr<const AudioClipData> clip,
                                                const AudioPlayRecord& play) {
    State& s = *_state;
    s.MakeCurrent();
    const ALuint buffer = s.BufferFor(clip);
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    // A buffer uploaded just above stays cached for a later Start, or is freed by a later voice
    // removal once its clip has expired.
    if (alGetError() != AL_NO_ERROR) {
        throw std::runtime_error("OpenAL has no free voice for clip '" + play.Clip + "'");
    }
    // Not placed in the world: every sound is heard as is, centred.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, play.VolumeRate);
    alSourcef(source, AL_PITCH, play.Pitch);
    alSourcei(source, AL_LOOPING, play.Loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    const VoiceId id = s.NextVoice++;
    // The clip is moved only here, after its last use; from now on the voice keeps it alive.
    s.Voices.emplace(id, State::Voice{source, std::move(clip)});
    return id;
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    State& s = *_state;
    auto it = s.Voices.find(voice);
    // An id that was already stopped, or found ended by IsPlaying, is ignored.
    if (it == s.Voices.end())
        return;
    s.MakeCurrent();
    s.RemoveVoice(it);
}

// Also does the cleanup: the first call that finds a voice ended removes it, and later calls with
// that id return false from the lookup. A looping voice keeps playing until Stop.
bool OpenAlAudioBackend::IsPlaying(VoiceId voice, double /*gameTime*/) {
    State& s = *_state;
    auto it = s.Voices.find(voice);
    if (it == s.Voices.end())
        return false;
    s.MakeCurrent();
    // Starts as stopped, so a query that writes nothing counts as ended.
    ALint sourceState = AL_STOPPED;
    alGetSourcei(it->second.Source, AL_SOURCE_STATE, &sourceState);
    if (sourceState == AL_PLAYING || sourceState == AL_PAUSED)
        return true;
    s.RemoveVoice(it);
    return false;
}

std::vector<float> OpenAlAudioBackend::Render(int frames) {
    State& s = *_state;
    if (!s.RenderSamples)
        throw std::logic_error("Render needs a loopback device");
    s.MakeCurrent();
    // Two floats a frame, left then right: 480 frames give 960 values.
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    s.RenderSamples(s.Device, samples.data(), frames);
    return samples;
}

}  // namespace engine
