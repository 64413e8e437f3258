/*
 * Puts a counting step in front of a fixed set of OpenAL calls and records those made by a thread
 * that does not hold the audio lock. With the linker's --wrap option a call to alX lands in
 * __wrap_alX, which runs the audit under the call's name and then hands the unchanged arguments to
 * __real_alX, so OpenAL still does its work. The count and the first name are atomics because the
 * calls come from several threads; a test resets them, lets the module run and then reads both.
 */
#include "OpenALCallAudit.h"

#include <AL/al.h>

#include <atomic>

#include "platform/linux/CDAudioLock.h"

namespace audiotest {
namespace {

std::atomic<int> g_unguarded{0};
// Keeps the pointer and not a copy of the text; that works because each wrapper passes a string
// literal, which lives as long as the program.
std::atomic<const char*> g_first{nullptr};

// The name is stored only while none is set, so it stays that of the first call: an unguarded
// alSourcePlay followed by an unguarded alSourceStop gives a count of 2 and the name
// "alSourcePlay".
void audit(const char* name) {
    if (audio::CDAudioLockHeld()) return;
    ++g_unguarded;
    const char* none = nullptr;
    g_first.compare_exchange_strong(none, name);
}

}  // namespace

// The two stores are not one step, so count and name agree only if no other thread makes an
// unguarded call in between.
void resetOpenALAudit() {
    g_unguarded = 0;
    g_first = nullptr;
}

int unguardedOpenALCalls() { return g_unguarded.load(); }

const char* firstUnguardedOpenALCall() {
    const char* first = g_first.load();
    return first ? first : "";
}

}  // namespace audiotest

// The calls that read the error state or can raise an error on the threads
// that meet in the module (main, music feeder, buffer loader). The list must
// match the --wrap options of the test program.
extern "C" {

// C linkage carries no parameter types, so the linker cannot notice a wrong signature here; each
// must match the declaration in AL/al.h.
ALenum __real_alGetError(void);
void __real_alBufferData(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei);
void __real_alSourceQueueBuffers(ALuint, ALsizei, const ALuint*);
void __real_alSourceUnqueueBuffers(ALuint, ALsizei, ALuint*);
void __real_alGetSourcei(ALuint, ALenum, ALint*);
void __real_alSourcePlay(ALuint);
void __real_alSourceStop(ALuint);
void __real_alSourcei(ALuint, ALenum, ALint);
void __real_alSourcef(ALuint, ALenum, ALfloat);
void __real_alDeleteBuffers(ALsizei, const ALuint*);
void __real_alGenBuffers(ALsizei, ALuint*);

// Reading the error also clears it, so the real function is called exactly once and its answer
// passed on.
ALenum __wrap_alGetError(void) {
    audiotest::audit("alGetError");
    return __real_alGetError();
}
void __wrap_alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
    audiotest::audit("alBufferData");
    __real_alBufferData(buffer, format, data, size, freq);
}
void __wrap_alSourceQueueBuffers(ALuint source, ALsizei count, const ALuint* buffers) {
    audiotest::audit("alSourceQueueBuffers");
    __real_alSourceQueueBuffers(source, count, buffers);
}
void __wrap_alSourceUnqueueBuffers(ALuint source, ALsizei count, ALuint* buffers) {
    audiotest::audit("alSourceUnqueueBuffers");
    __real_alSourceUnqueueBuffers(source, count, buffers);
}
void __wrap_alGetSourcei(ALuint source, ALenum param, ALint* value) {
    audiotest::audit("alGetSourcei");
    __real_alGetSourcei(source, param, value);
}
void __wrap_alSourcePlay(ALuint source) {
    audiotest::audit("alSourcePlay");
    __real_alSourcePlay(source);
}
void __wrap_alSourceStop(ALuint source) {
    audiotest::audit("alSourceStop");
    __real_alSourceStop(source);
}
void __wrap_alSourcei(ALuint source, ALenum param, ALint value) {
    audiotest::audit("alSourcei");
    __real_alSourcei(source, param, value);
}
void __wrap_alSourcef(ALuint source, ALenum param, ALfloat value) {
    audiotest::audit("alSourcef");
    __real_alSourcef(source, param, value);
}
void __wrap_alDeleteBuffers(ALsizei count, const ALuint* buffers) {
    audiotest::audit("alDeleteBuffers");
    __real_alDeleteBuffers(count, buffers);
}
void __wrap_alGenBuffers(ALsizei count, ALuint* buffers) {
    audiotest::audit("alGenBuffers");
    __real_alGenBuffers(count, buffers);
}

}  // extern "C"
