/*
 * Loads OpenAL and libsndfile at run time and defines their functions as C functions that call
 * through a table of pointers. The first such call builds the table, which opens both libraries,
 * and later calls only read it. Where a library is missing, its functions give fixed fallback
 * answers. The name lists in the header drive the table's fields as well as their resolving and
 * clearing, but each forwarding function is written out here, so a new entry point needs both a
 * list entry and a forwarder.
 */
#include "platform/linux/AudioLibraries.h"

#include "platform/CCCommon.h"
#include "platform/linux/SharedObject.h"

namespace engine::audio {

// The soname carries the library's binary interface number, so the loader finds the runtime
// library without the unversioned link that development packages add.
const char* const AudioLibraries::kOpenAlSoname = "libopenal.so.1";
const char* const AudioLibraries::kSndfileSoname = "libsndfile.so.1";

// The language runs a function-local static's initialiser once and makes other threads wait for
// it, so reading the finished table needs no lock.
const AudioLibraries& AudioLibraries::shared() {
    static const AudioLibraries libraries = [] {
        AudioLibraries opened(kOpenAlSoname, kSndfileSoname);
        // The one place the failure is logged; the forwarders afterwards fall back without a word.
        if (!opened.error().empty()) CCLog("audio: %s; sound is off", opened.error().c_str());
        return opened;
    }();
    return libraries;
}

// Each library is handled in its own block with its own object and reason, so the failure of one
// leaves the other usable.
AudioLibraries::AudioLibraries(const char* openAlSoname, const char* sndfileSoname) {
    // Joins the reasons with "; ", so two failures "a" and "b" read "a; b" and a single one has no
    // separator.
    const auto noteWhy = [this](const std::string& why) { error_ += (error_.empty() ? "" : "; ") + why; };
// Expanded once per listed name. For alSourcePlay it looks up the symbol "alSourcePlay" and casts
// the address to the type of the field alSourcePlay, so the signature comes from the library's own
// header.
#define ENGINE_AUDIO_RESOLVE_ENTRY_POINT(name) name = reinterpret_cast<decltype(name)>(object.symbol(#name));
#define ENGINE_AUDIO_CLEAR_ENTRY_POINT(name) name = nullptr;
    {
        engine::platform::SharedObject object;
        std::string why;
        if (object.open(openAlSoname, why)) {
            ENGINE_OPENAL_ENTRY_POINTS(ENGINE_AUDIO_RESOLVE_ENTRY_POINT)
        }
        // Asked after all the lookups, because one missing symbol condemns the whole library. The
        // forwarders test only their own entry, so a half-filled table would mix real calls with
        // fallbacks, for instance a device that opens but sources that never play.
        if (!object.complete(why)) {
            ENGINE_OPENAL_ENTRY_POINTS(ENGINE_AUDIO_CLEAR_ENTRY_POINT)
            noteWhy(why);
        }
    }
    {
        engine::platform::SharedObject object;
        std::string why;
        if (object.open(sndfileSoname, why)) {
            ENGINE_SNDFILE_ENTRY_POINTS(ENGINE_AUDIO_RESOLVE_ENTRY_POINT)
        }
        // With only libsndfile missing, the OpenAL entries filled above stay in place and error_
        // holds this one reason.
        if (!object.complete(why)) {
            ENGINE_SNDFILE_ENTRY_POINTS(ENGINE_AUDIO_CLEAR_ENTRY_POINT)
            noteWhy(why);
        }
    }
#undef ENGINE_AUDIO_CLEAR_ENTRY_POINT
#undef ENGINE_AUDIO_RESOLVE_ENTRY_POINT
}

}  // namespace engine::audio

// The module's calls, by the libraries' own names. Without the library a
// call does nothing and answers as a library with no device would.
#define ENGINE_AUDIO_FORWARD(type, name, parameters, arguments, fallback)             \
    extern "C" type name parameters {                                                \
        const auto entry = engine::audio::AudioLibraries::shared().name;             \
        return entry ? entry arguments : fallback;                                   \
    }

// These definitions sit at global scope with C linkage, so the module's calls bind to them by name
// at link time. void() is the fallback for functions without a result, since both arms of the
// conditional must have the same type. Such a fallback leaves output arguments untouched: without
// OpenAL, alGenSources writes no ids and alGetSourcei keeps the old *value, so callers should
// initialise them. alGetError then reports no error; the missing library shows in the null from
// alcOpenDevice.
ENGINE_AUDIO_FORWARD(void, alBufferData, (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq),
                     (buffer, format, data, size, freq), void())
ENGINE_AUDIO_FORWARD(void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers), void())
ENGINE_AUDIO_FORWARD(void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources), void())
ENGINE_AUDIO_FORWARD(void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers), void())
ENGINE_AUDIO_FORWARD(void, alGenSources, (ALsizei n, ALuint* sources), (n, sources), void())
ENGINE_AUDIO_FORWARD(ALenum, alGetError, (void), (), ALenum{AL_NO_ERROR})
ENGINE_AUDIO_FORWARD(void, alGetListenerf, (ALenum param, ALfloat* value), (param, value), void())
ENGINE_AUDIO_FORWARD(void, alGetSource3f,
                     (ALuint source, ALenum param, ALfloat* value1, ALfloat* value2, ALfloat* value3),
                     (source, param, value1, value2, value3), void())
ENGINE_AUDIO_FORWARD(void, alGetSourcef, (ALuint source, ALenum param, ALfloat* value), (source, param, value), void())
ENGINE_AUDIO_FORWARD(void, alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value), void())
ENGINE_AUDIO_FORWARD(void, alListenerf, (ALenum param, ALfloat value), (param, value), void())
ENGINE_AUDIO_FORWARD(void, alSource3f, (ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3),
                     (source, param, value1, value2, value3), void())
ENGINE_AUDIO_FORWARD(void, alSourcePause, (ALuint source), (source), void())
ENGINE_AUDIO_FORWARD(void, alSourcePlay, (ALuint source), (source), void())
ENGINE_AUDIO_FORWARD(void, alSourceQueueBuffers, (ALuint source, ALsizei nb, const ALuint* buffers),
                     (source, nb, buffers), void())
ENGINE_AUDIO_FORWARD(void, alSourceRewind, (ALuint source), (source), void())
ENGINE_AUDIO_FORWARD(void, alSourceStop, (ALuint source), (source), void())
ENGINE_AUDIO_FORWARD(void, alSourceUnqueueBuffers, (ALuint source, ALsizei nb, ALuint* buffers),
                     (source, nb, buffers), void())
ENGINE_AUDIO_FORWARD(void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value), void())
ENGINE_AUDIO_FORWARD(void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value), void())
ENGINE_AUDIO_FORWARD(ALCboolean, alcCloseDevice, (ALCdevice * device), (device), ALCboolean{ALC_FALSE})
ENGINE_AUDIO_FORWARD(ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attributes),
                     (device, attributes), nullptr)
ENGINE_AUDIO_FORWARD(void, alcDestroyContext, (ALCcontext * context), (context), void())
ENGINE_AUDIO_FORWARD(ALCcontext*, alcGetCurrentContext, (void), (), nullptr)
ENGINE_AUDIO_FORWARD(ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context), ALCboolean{ALC_FALSE})
ENGINE_AUDIO_FORWARD(ALCdevice*, alcOpenDevice, (const ALCchar* name), (name), nullptr)

ENGINE_AUDIO_FORWARD(int, sf_close, (SNDFILE * file), (file), 0)
ENGINE_AUDIO_FORWARD(int, sf_error, (SNDFILE * file), (file), SF_ERR_UNRECOGNISED_FORMAT)
ENGINE_AUDIO_FORWARD(SNDFILE*, sf_open, (const char* path, int mode, SF_INFO* info), (path, mode, info), nullptr)
ENGINE_AUDIO_FORWARD(sf_count_t, sf_read_raw, (SNDFILE * file, void* data, sf_count_t bytes), (file, data, bytes),
                     sf_count_t{0})
ENGINE_AUDIO_FORWARD(sf_count_t, sf_readf_short, (SNDFILE * file, short* data, sf_count_t frames),
                     (file, data, frames), sf_count_t{0})
ENGINE_AUDIO_FORWARD(sf_count_t, sf_seek, (SNDFILE * file, sf_count_t frames, int whence), (file, frames, whence),
                     sf_count_t{-1})
ENGINE_AUDIO_FORWARD(const char*, sf_strerror, (SNDFILE * file), (file), "libsndfile is not available")
