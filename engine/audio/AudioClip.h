#pragma once
// A sound clip asset: decoded 16-bit PCM samples, mono or stereo. Clips are loaded from WAV or OGG
// files (or built from samples) and referenced by players through Ref<AudioClip>. The samples sit in
// a shared block so a voice that is still sounding keeps them alive after the clip is destroyed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace engine {

/// Interleaved samples of a clip: `Samples.size()` = frames x `Channels`.
struct AudioClipData {
    std::vector<std::int16_t> Samples;
    int Channels = 1;
    int SampleRate = 44100;
};

class AudioClip : public Object {
public:
    ENGINE_OBJECT_TYPE(AudioClip)

    /// Decodes a WAV or OGG file; the clip is named after the file's stem ("drill" for drill.wav).
    /// Throws std::runtime_error naming the file when it is missing, unreadable, not mono or
    /// stereo, or holds no samples.
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& path);

    /// A clip from interleaved samples (generated sounds, tests). Throws std::invalid_argument
    /// naming the clip for a channel count other than 1 or 2, a rate <= 0, or no whole frame.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

    int Channels() const { return _data->Channels; }
    int SampleRate() const { return _data->SampleRate; }
    std::int64_t FrameCount() const {
        return static_cast<std::int64_t>(_data->Samples.size()) / _data->Channels;
    }
    /// Length in seconds at pitch 1.
    double Length() const { return static_cast<double>(FrameCount()) / _data->SampleRate; }
    const std::shared_ptr<const AudioClipData>& Data() const { return _data; }

private:
    std::shared_ptr<const AudioClipData> _data;
};

}  // namespace engine
