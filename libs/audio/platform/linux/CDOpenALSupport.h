#pragma once

// Decoding of sound files into PCM that an OpenAL buffer takes as it is.
// Backed by libsndfile; nothing here touches OpenAL state.

#include <string>
#include <vector>

namespace audio {

/// PCM of one whole sound file: interleaved samples, 8-bit unsigned or 16-bit
/// signed native-endian, described by an OpenAL format enum value.
struct CDDecodedAudio {
    std::vector<unsigned char> data;
    /// AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_STEREO8 or AL_FORMAT_STEREO16.
    int format = 0;
    /// Sample frames per second.
    int frequency = 0;
};

/// Largest decoded size accepted, in bytes; larger files are refused, since an
/// effect is held whole in memory.
constexpr size_t kCDMaxDecodedBytes = 256u * 1024u * 1024u;

/// Decodes a whole file: "wav" files (any case) and files without an extension
/// through the WAV reader, everything else through the general reader. False
/// (with a CCLog line) when the file is missing, damaged or of an unsupported
/// kind; out is then left empty.
bool CDGetOpenALAudioData(const std::string& path, CDDecodedAudio& out);

/// WAV reader: little-endian linear PCM, 1 or 2 channels, 8 or 16 bits, kept
/// at its own sample width. The data chunk's declared size must fit the file.
bool CDloadWaveAudioData(const std::string& path, CDDecodedAudio& out);

/// General reader: any format libsndfile reads, 1 or 2 channels, converted to
/// 16-bit samples at the file's own rate.
bool CDloadCafAudioData(const std::string& path, CDDecodedAudio& out);

}  // namespace audio
