#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

/// Bytes of a canonical RIFF/WAVE file of linear PCM. Samples are a ramp so
/// the data is not silence. declaredDataBytes overrides the data chunk's
/// stated size (to make lying headers); -1 states the real size.
std::string makeWav(int channels, int bitsPerSample, int sampleRate, int frames,
                    long long declaredDataBytes = -1);

/// Writes a 16-bit file of another container through libsndfile
/// (sndfileFormat is a SF_FORMAT_* major type); returns false on failure.
bool writeSndfile(const std::string& path, int sndfileFormat, int channels, int sampleRate, int frames);

/// Runs this test program again with a gtest filter (disabled tests included:
/// child bodies are named DISABLED_*) and extra (or replaced) environment
/// entries "NAME=value"; answers the child's exit status (0 = its
/// tests passed, -1 when it could not run or did not exit).
int runSelf(const std::string& gtestFilter, const std::vector<std::string>& extraEnvironment);

}  // namespace audiotest
