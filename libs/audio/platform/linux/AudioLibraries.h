#pragma once

// OpenAL and libsndfile, opened when the sound engine first calls them
// instead of at program start: a program whose sound stays off (a fight
// played from a file, a headless run) loads neither, nor the fifteen
// libraries under them. The module calls the libraries' functions by their
// own names; AudioLibraries.cpp defines each of those names as a call through
// the table below, which opens both libraries at its first use. A library
// that cannot be opened makes its functions fail as the library would with
// no device: alcOpenDevice and sf_open give null, sf_strerror the reason.

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <string>

/// The OpenAL entry points the module calls.
#define ENGINE_OPENAL_ENTRY_POINTS(X) \
    X(alBufferData)                   \
    X(alDeleteBuffers)                \
    X(alDeleteSources)                \
    X(alGenBuffers)                   \
    X(alGenSources)                   \
    X(alGetError)                     \
    X(alGetListenerf)                 \
    X(alGetSource3f)                  \
    X(alGetSourcef)                   \
    X(alGetSourcei)                   \
    X(alListenerf)                    \
    X(alSource3f)                     \
    X(alSourcePause)                  \
    X(alSourcePlay)                   \
    X(alSourceQueueBuffers)           \
    X(alSourceRewind)                 \
    X(alSourceStop)                   \
    X(alSourceUnqueueBuffers)         \
    X(alSourcef)                      \
    X(alSourcei)                      \
    X(alcCloseDevice)                 \
    X(alcCreateContext)               \
    X(alcDestroyContext)              \
    X(alcGetCurrentContext)           \
    X(alcMakeContextCurrent)          \
    X(alcOpenDevice)

/// The libsndfile entry points the module calls.
#define ENGINE_SNDFILE_ENTRY_POINTS(X) \
    X(sf_close)                        \
    X(sf_error)                        \
    X(sf_open)                         \
    X(sf_read_raw)                     \
    X(sf_readf_short)                  \
    X(sf_seek)                         \
    X(sf_strerror)

namespace engine::audio {

class AudioLibraries {
public:
    static const char* const kOpenAlSoname;
    static const char* const kSndfileSoname;

    /// The process's tables, filled on the first call (from any thread; later
    /// callers wait for it). The libraries stay loaded until exit.
    static const AudioLibraries& shared();

    /// Opens both shared objects and resolves every entry point; a library
    /// that cannot be opened, or lacks one entry point, leaves all of its
    /// entries null and says why in error(). Neither object is ever closed.
    AudioLibraries(const char* openAlSoname, const char* sndfileSoname);

    /// Why a library is missing ("" when both are there).
    const std::string& error() const { return error_; }

#define ENGINE_AUDIO_DECLARE_ENTRY_POINT(name) decltype(&::name) name = nullptr;
    ENGINE_OPENAL_ENTRY_POINTS(ENGINE_AUDIO_DECLARE_ENTRY_POINT)
    ENGINE_SNDFILE_ENTRY_POINTS(ENGINE_AUDIO_DECLARE_ENTRY_POINT)
#undef ENGINE_AUDIO_DECLARE_ENTRY_POINT

private:
    std::string error_;
};

}  // namespace engine::audio
