/*
 * Builds the inputs and child processes of the audio tests: WAV bytes put together in memory,
 * other sound files written through libsndfile, and a second run of this test program with its own
 * filter and environment. The WAV writer can state a false data size so that decoders can be
 * tested against lying headers.
 */
#include "SoundFixtures.h"

#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace audiotest {
namespace {

// RIFF numbers are little-endian; writing byte by byte gives that order on every host, so 0x1234
// becomes 34 12.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string makeWav(int channels, int bitsPerSample, int sampleRate, int frames, long long declaredDataBytes) {
    // For 2 channels of 16 bits this is 4 bytes per frame, and at 44100 Hz the byte rate below is
    // 176400.
    const uint32_t blockAlign = static_cast<uint32_t>(channels * bitsPerSample / 8);
    const uint32_t dataBytes = blockAlign * static_cast<uint32_t>(frames);
    const uint32_t stated = declaredDataBytes >= 0 ? static_cast<uint32_t>(declaredDataBytes) : dataBytes;
    std::string out = "RIFF";
    // The 36 bytes are "WAVE" (4), the whole fmt chunk (8 + 16) and the data chunk's header (8). A
    // declared size changes this field and the data size, never the number of sample bytes
    // written.
    put32(out, 36 + stated);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(channels));
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
    put16(out, static_cast<uint16_t>(blockAlign));
    put16(out, static_cast<uint16_t>(bitsPerSample));
    out += "data";
    put32(out, stated);
    for (uint32_t i = 0; i < dataBytes; ++i) out.push_back(static_cast<char>((i * 7) & 0xFF));
    return out;
}

bool writeSndfile(const std::string& path, int sndfileFormat, int channels, int sampleRate, int frames) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = sndfileFormat | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<short> samples(static_cast<size_t>(frames) * channels);
    // The subtraction wraps in size_t and the cast brings it back, so samples run from -10000 up
    // to at most 9999.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>((i * 97) % 20000 - 10000);
    const sf_count_t written = sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    return written == frames;
}

int runSelf(const std::string& gtestFilter, const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Variables of gtest are dropped so that the parent's filter, sharding or report file do
        // not act on the child.
        bool replaced = entry.rfind("GTEST_", 0) == 0;
        for (const std::string& extra : extraEnvironment) {
            // The name keeps its '=', so "A=1" replaces "A=..." but leaves "AB=..." alone.
            const std::string name = extra.substr(0, extra.find('=') + 1);
            replaced = replaced || entry.rfind(name, 0) == 0;
        }
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    // envp points into the strings of env, which must not change from here until the spawn.
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + gtestFilter;
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), alsoDisabled.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit status and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace audiotest
