/*
 * Turns a sound file into PCM bytes with an OpenAL format and sample rate. The extension picks one
 * of two readers, which both clear the output, require a regular file, open it through libsndfile
 * and check channels and rate. They fill a local vector and move it to the output as the last
 * step, so a failure leaves the output empty. The WAV reader is strict and insists on getting the
 * declared number of bytes, while the general reader converts to 16 bits block by block until the
 * file ends.
 */
#include "platform/linux/CDOpenALSupport.h"

#include <AL/al.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/CCCommon.h"

namespace audio {
namespace {

/// Closes a libsndfile handle when the reader leaves.
class SoundFile {
public:
    explicit SoundFile(const std::string& path) { handle_ = sf_open(path.c_str(), SFM_READ, &info_); }
    ~SoundFile() {
        if (handle_) sf_close(handle_);
    }
    // A copy would close the same handle twice.
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    SNDFILE* get() const { return handle_; }
    const SF_INFO& info() const { return info_; }

private:
    // Starts zeroed, because sf_open in read mode expects the format field to be 0.
    SF_INFO info_{};
    SNDFILE* handle_ = nullptr;
};

// Gives the lower-case text after the last dot of the file name, so "fx/Boom.WAV" gives "wav". A
// dot in a folder name does not count: "fx.v2/boom" gives an empty string.
std::string lowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = path.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which non-ASCII bytes can be.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Answers -1 for a missing path and also for a folder or device, while 0 is a valid size.
long long fileSize(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

// A width other than 16 is taken as 8 bits and a channel count other than 2 as mono, so callers
// must pass openChecked first.
int alFormatFor(int channels, int bitsPerSample) {
    int format = AL_FORMAT_MONO8;
    if (bitsPerSample == 16) format = (channels == 2) ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    else format = (channels == 2) ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return format;
}

// Builds the value byte by byte, so it does not depend on the host's byte order: 24 08 00 00 in
// hex gives 0x0824, or 2084.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

/// The "data" chunk's stated size and whether the chunk fits inside the file.
/// libsndfile quietly shortens a chunk that runs past the end, so the header is
/// checked here. False when the RIFF chunk list cannot be walked to "data".
bool waveDataChunkFits(const std::string& path, long long onDisk) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bool fits = false;
    unsigned char header[12];
    if (std::fread(header, 1, 12, file) == 12 && std::memcmp(header, "RIFF", 4) == 0 &&
        std::memcmp(header + 8, "WAVE", 4) == 0) {
        long long offset = 12;
        unsigned char chunk[8];
        // The offset grows by at least 8 per round, so the walk ends even on chunks of size 0.
        while (offset + 8 <= onDisk && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
               std::fread(chunk, 1, 8, file) == 8) {
            // Widened to 64 bits so that adding a size near 4 GiB to the offset cannot overflow.
            const long long size = le32(chunk + 4);
            if (std::memcmp(chunk, "data", 4) == 0) {
                // A "data" header at offset 36 with a stated size of 1000 needs a file of at least
                // 36 + 8 + 1000 = 1044 bytes.
                fits = offset + 8 + size <= onDisk;
                break;
            }
            // RIFF pads odd chunks to an even length: a 5-byte chunk at offset 12 puts the next
            // one at 12 + 8 + 5 + 1 = 26.
            offset += 8 + size + (size & 1);
        }
    }
    std::fclose(file);
    return fits;
}

bool openChecked(const std::string& path, SoundFile& file) {
    if (!file.get()) {
        // With no handle to ask, a null argument makes libsndfile report why the last open failed.
        engine::CCLog("Audio: cannot decode sound file: %s", sf_strerror(nullptr));
        return false;
    }
    const SF_INFO& info = file.info();
    if (info.channels < 1 || info.channels > 2) {
        engine::CCLog("Audio: sound file has %d channels; only mono and stereo are played", info.channels);
        return false;
    }
    if (info.samplerate <= 0 || info.frames < 0) {
        engine::CCLog("Audio: sound file has no valid sample rate or length");
        return false;
    }
    return true;
}

}  // namespace

bool CDGetOpenALAudioData(const std::string& path, CDDecodedAudio& out) {
    const std::string ext = lowerExtension(path);
    if (ext.empty() || ext == "wav") return CDloadWaveAudioData(path, out);
    return CDloadCafAudioData(path, out);
}

bool CDloadWaveAudioData(const std::string& path, CDDecodedAudio& out) {
    out = CDDecodedAudio();
    const long long onDisk = fileSize(path);
    if (onDisk < 0) {
        engine::CCLog("Audio: sound file not found");
        return false;
    }
    SoundFile file(path);
    if (!openChecked(path, file)) return false;
    const SF_INFO& info = file.info();
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    const int endian = info.format & SF_FORMAT_ENDMASK;
    if ((major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) || endian == SF_ENDIAN_BIG ||
        (subtype != SF_FORMAT_PCM_U8 && subtype != SF_FORMAT_PCM_16)) {
        engine::CCLog("Audio: WAV file is not little-endian 8- or 16-bit linear PCM");
        return false;
    }
    if (!waveDataChunkFits(path, onDisk)) {
        engine::CCLog("Audio: WAV data chunk is missing or larger than the file");
        return false;
    }
    const int bits = (subtype == SF_FORMAT_PCM_16) ? 16 : 8;
    const long long frameBytes = static_cast<long long>(info.channels) * (bits / 8);
    const long long bytes = info.frames * frameBytes;
    // The header's declared length must be backed by the file; a truncated or
    // lying data chunk is refused rather than padded with silence.
    if (bytes > onDisk) {
        engine::CCLog("Audio: WAV data size %lld exceeds the file size %lld", bytes, onDisk);
        return false;
    }
    // Checked before the vector is allocated, so a huge declared length costs no memory.
    if (static_cast<unsigned long long>(bytes) > kCDMaxDecodedBytes) {
        engine::CCLog("Audio: WAV data of %lld bytes is too large", bytes);
        return false;
    }
    std::vector<unsigned char> data(static_cast<size_t>(bytes), 0);
    // A WAV with no frames skips the read and succeeds with empty data.
    if (bytes > 0) {
        sf_count_t got = 0;
        if (bits == 8) {
            // Raw bytes: WAV stores 8-bit samples unsigned, as OpenAL wants them.
            got = sf_read_raw(file.get(), data.data(), bytes);
        } else {
            // This call counts frames, so its result is turned into bytes to match the raw branch;
            // 100 stereo 16-bit frames are 400 bytes.
            got = sf_readf_short(file.get(), reinterpret_cast<short*>(data.data()), info.frames) * frameBytes;
        }
        if (got != bytes) {
            engine::CCLog("Audio: WAV file ends before its declared data (%lld of %lld bytes)",
                          static_cast<long long>(got), bytes);
            return false;
        }
    }
    out.data = std::move(data);
    out.format = alFormatFor(info.channels, bits);
    out.frequency = info.samplerate;
    return true;
}

bool CDloadCafAudioData(const std::string& path, CDDecodedAudio& out) {
    out = CDDecodedAudio();
    if (fileSize(path) < 0) {
        engine::CCLog("Audio: sound file not found");
        return false;
    }
    SoundFile file(path);
    if (!openChecked(path, file)) return false;
    const SF_INFO& info = file.info();
    const size_t frameBytes = static_cast<size_t>(info.channels) * sizeof(short);
    std::vector<unsigned char> data;
    // Compressed formats may state no length or a wrong one, so the file is
    // read in blocks until it ends rather than trusting the declared count.
    constexpr sf_count_t kBlockFrames = 16384;
    // The declared count serves as a hint for reserving memory; a missing or oversized one just
    // means the vector grows as it is read.
    if (info.frames > 0 && static_cast<unsigned long long>(info.frames) * frameBytes <= kCDMaxDecodedBytes) {
        data.reserve(static_cast<size_t>(info.frames) * frameBytes);
    }
    for (;;) {
        const size_t used = data.size();
        // Grows by a full block, 65536 bytes for stereo, and is cut back below to what was really
        // read.
        data.resize(used + kBlockFrames * frameBytes, 0);
        const sf_count_t got =
            sf_readf_short(file.get(), reinterpret_cast<short*>(data.data() + used), kBlockFrames);
        data.resize(used + static_cast<size_t>(got > 0 ? got : 0) * frameBytes);
        // Tested after each block, so data without a stated length is stopped at most one block
        // past the limit.
        if (data.size() > kCDMaxDecodedBytes) {
            engine::CCLog("Audio: decoded sound is larger than %zu bytes", kCDMaxDecodedBytes);
            return false;
        }
        // A short block means either the end of the file or a read error; sf_error below tells
        // them apart.
        if (got < kBlockFrames) break;
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        engine::CCLog("Audio: read error in sound file: %s", sf_strerror(file.get()));
        return false;
    }
    out.data = std::move(data);
    out.format = alFormatFor(info.channels, 16);
    out.frequency = info.samplerate;
    return true;
}

}  // namespace audio
