/*
 * Turns a sound file or raw samples into a clip whose sample block is shared and read-only. Load
 * decodes through libsndfile into 16-bit samples and hands them to the constructor, which checks
 * them again because it can also be called directly. File problems surface as runtime_error, bad
 * arguments as invalid_argument.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <stdexcept>

namespace engine {
namespace {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    const std::string where = "Audio clip '" + path.string() + "'";
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    // Without a handle, libsndfile reports the open error through a null argument.
    if (!file)
        throw std::runtime_error(where + ": " + sf_strerror(nullptr));
    if (info.channels != 1 && info.channels != 2) {
        throw std::runtime_error(where + ": " + std::to_string(info.channels) +
                                 " channels (only mono and stereo are supported)");
    }
    if (info.frames <= 0)
        throw std::runtime_error(where + ": the file holds no samples");

    // libsndfile counts frames here, not samples: 1000 stereo frames need room for 2000 values.
    std::vector<std::int16_t> samples(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_short(file.get(), samples.data(), info.frames);
    if (read <= 0)
        throw std::runtime_error(where + ": " + sf_strerror(file.get()));
    // Some encoders announce more frames than they deliver; keep what was decoded.
    samples.resize(static_cast<size_t>(read) * info.channels);
    return std::make_unique<AudioClip>(path.stem().string(), std::move(samples), info.channels,
                                       info.samplerate);
}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate)
    : Object(std::move(name)) {
    // The parameter was moved into the base, so the message reads the name back from there.
    const std::string where = "Audio clip '" + Name() + "'";
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument(where + ": " + std::to_string(channels) +
                                    " channels (only mono and stereo are supported)");
    }
    if (sampleRate <= 0)
        throw std::invalid_argument(where + ": sample rate must be positive");
    // The first test rejects an empty list, the second a partial frame: 5 stereo samples leave a
    // remainder of 1.
    if (samples.size() < static_cast<size_t>(channels) || samples.size() % channels != 0) {
        throw std::invalid_argument(where + ": the samples do not form whole frames");
    }
    auto data = std::make_shared<AudioClipData>();
    data->Samples = std::move(samples);
    data->Channels = channels;
    data->SampleRate = sampleRate;
    // From here on the block is reachable only as const, so voices can share it without copying.
    _data = std::move(data);
}

}  // namespace engine
