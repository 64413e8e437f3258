/*
 * Checks how CDGetOpenALAudioData turns a sound file into PCM bytes with an OpenAL format and a
 * sample rate. Each test writes real files to a temporary folder and decodes them from there. The
 * file name picks the path: .wav in the letter cases tried, or no extension, goes to a wave reader
 * that keeps the sample width, while the other extensions go to a general reader that answers
 * 16-bit samples. Files that cannot be decoded must give false and leave the output empty.
 */
#include "platform/linux/CDOpenALSupport.h"

#include <AL/al.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include "SoundFixtures.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"

using audio::CDDecodedAudio;
using audio::CDGetOpenALAudioData;

namespace {

struct WavCase {
    int channels;
    int bits;
    int frames;
    int expectedFormat;
};

class WaveDecoding : public ::testing::TestWithParam<WavCase> {};

TEST_P(WaveDecoding, KeepsSampleWidthChannelsAndBytes) {
    const WavCase c = GetParam();
    testsupport::TempDir dir;
    const std::string wav = audiotest::makeWav(c.channels, c.bits, 22050, c.frames);
    const std::string path = dir.write("sound.wav", wav);
    CDDecodedAudio out;
    ASSERT_TRUE(CDGetOpenALAudioData(path, out));
    EXPECT_EQ(out.format, c.expectedFormat);
    EXPECT_EQ(out.frequency, 22050);
    // The sizes have to agree before the bytes are compared, because memcmp takes its length from
    // the decoded data. For 1000 stereo 16-bit frames that is 1000 * 2 * 16 / 8 = 4000 bytes.
    ASSERT_EQ(out.data.size(), static_cast<size_t>(c.frames * c.channels * c.bits / 8));
    // The PCM is the file's data chunk, byte for byte (little-endian host).
    EXPECT_EQ(0, memcmp(out.data.data(), wav.data() + 44, out.data.size()));
}

INSTANTIATE_TEST_SUITE_P(Formats, WaveDecoding,
                         ::testing::Values(WavCase{1, 8, 1000, AL_FORMAT_MONO8},
                                           WavCase{1, 16, 1000, AL_FORMAT_MONO16},
                                           WavCase{2, 8, 1000, AL_FORMAT_STEREO8},
                                           WavCase{2, 16, 1000, AL_FORMAT_STEREO16}),
                         [](const ::testing::TestParamInfo<WavCase>& info) {
                             // GoogleTest wants distinct names made of letters, digits and
                             // underscores, so channels and bits are joined into names such as
                             // Mono8Bit and Stereo16Bit.
                             return std::string(info.param.channels == 2 ? "Stereo" : "Mono") +
                                    std::to_string(info.param.bits) + "Bit";
                         });

TEST(OpenALSupport, CapitalWavExtensionAndNoExtensionUseTheWaveReader) {
    testsupport::TempDir dir;
    const std::string wav = audiotest::makeWav(1, 8, 8000, 100);
    for (const char* name : {"click.WAV", "click.Wav", "click"}) {
        CDDecodedAudio out;
        ASSERT_TRUE(CDGetOpenALAudioData(dir.write(name, wav), out)) << name;
        // The general reader would have widened the samples to 16 bits.
        EXPECT_EQ(out.format, AL_FORMAT_MONO8) << name;
    }
}

TEST(OpenALSupport, OtherExtensionsUseTheGeneralReaderAt16Bits) {
    testsupport::TempDir dir;
    const std::string caf = dir.path() + "music.caf";
    ASSERT_TRUE(audiotest::writeSndfile(caf, SF_FORMAT_CAF, 2, 32000, 3200));
    CDDecodedAudio out;
    ASSERT_TRUE(CDGetOpenALAudioData(caf, out));
    EXPECT_EQ(out.format, AL_FORMAT_STEREO16);
    EXPECT_EQ(out.frequency, 32000);
    // 3200 frames of two 16-bit channels take 4 bytes each, 12800 in all.
    EXPECT_EQ(out.data.size(), 3200u * 4u);

    // An 8-bit WAV read through another extension comes back widened.
    CDDecodedAudio widened;
    // The bytes are still a WAV, so the general reader must go by content here. Its 50 mono
    // samples of one byte become 50 of two bytes, hence 100.
    ASSERT_TRUE(CDGetOpenALAudioData(dir.write("eight.aiffx", audiotest::makeWav(1, 8, 8000, 50)), widened));
    EXPECT_EQ(widened.format, AL_FORMAT_MONO16);
    EXPECT_EQ(widened.data.size(), 100u);
}

TEST(OpenALSupport, ExtensionlessFileOfAnotherFormatIsRefused) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "noext";
    // The FLAC data is valid, so the refusal comes from the missing extension, which leads to the
    // wave reader.
    ASSERT_TRUE(audiotest::writeSndfile(path, SF_FORMAT_FLAC, 1, 8000, 800));
    testsupport::LogCapture log;
    CDDecodedAudio out;
    EXPECT_FALSE(CDGetOpenALAudioData(path, out));
    EXPECT_TRUE(out.data.empty());
    EXPECT_FALSE(log.lines().empty());
}

struct BadFile {
    const char* name;
    std::string bytes;
};

TEST(OpenALSupport, DamagedOrUnsupportedFilesFailWithALogLine) {
    std::string bigEndian = audiotest::makeWav(1, 16, 8000, 10);
    bigEndian.replace(0, 4, "RIFX");
    // The whole file has 44 + 1000 * 4 = 4044 bytes. Half of that, 2022, keeps the header intact
    // but holds fewer samples than it declares.
    std::string truncated = audiotest::makeWav(2, 16, 8000, 1000);
    truncated.resize(truncated.size() / 2);
    const BadFile cases[] = {
        {"empty.wav", ""},
        {"garbage.wav", std::string(200, 'x')},
        {"header-only.wav", audiotest::makeWav(1, 16, 8000, 0).substr(0, 20)},
        {"three-channels.wav", audiotest::makeWav(3, 16, 8000, 10)},
        {"twenty-four-bit.wav", audiotest::makeWav(1, 24, 8000, 10)},
        {"big-endian.wav", bigEndian},
        {"declared-too-long.wav", audiotest::makeWav(1, 16, 8000, 10, 1 << 30)},
        {"cut-in-half.wav", truncated},
        {"garbage.ogg", std::string(300, '\x01')},
    };
    testsupport::TempDir dir;
    for (const BadFile& c : cases) {
        // A fresh capture for each case keeps one file's log line from satisfying the check for
        // the next.
        testsupport::LogCapture log;
        CDDecodedAudio out;
        EXPECT_FALSE(CDGetOpenALAudioData(dir.write(c.name, c.bytes), out)) << c.name;
        EXPECT_TRUE(out.data.empty()) << c.name;
        EXPECT_FALSE(log.lines().empty()) << c.name;
    }
    testsupport::LogCapture log;
    CDDecodedAudio out;
    EXPECT_FALSE(CDGetOpenALAudioData(dir.path() + "missing.wav", out));
}

}  // namespace
