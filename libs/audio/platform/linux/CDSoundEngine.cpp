/*
 * Plays short sounds on a fixed pool of OpenAL sources. Sounds are decoded into numbered buffer
 * slots, directly or on a loader thread, and sources are divided into groups; a play request picks
 * a source from its group, attaches the slot's buffer and starts it. The slot table is guarded by
 * _mutexBufferLoad and OpenAL calls by the audio lock; where both are held, the mutex is taken
 * first. Methods ending in Locked expect or take that mutex as noted on them. The audio lock is
 * nested in places, so it must allow re-entry on one thread.
 */
#include "platform/linux/CDSoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "platform/linux/CDAudioLock.h"
#include "platform/linux/CDNotify.h"
#include "platform/linux/CDOpenALSupport.h"
#include "platform/linux/CDOutputProbe.h"
#include "platform/linux/CDSoundSource.h"
#include "platform/linux/CDUtilities.h"

namespace audio {

const char* const kCDN_BadAlContext = "kCDN_BadAlContext";
const char* const kCDN_AsynchLoadComplete = "kCDN_AsynchLoadComplete";

namespace {

int s_mixerSampleRate = 0;

ALCcontext* asContext(void* p) { return static_cast<ALCcontext*>(p); }
ALCdevice* asDevice(void* p) { return static_cast<ALCdevice*>(p); }

}  // namespace

// Read when an engine opens its context, so a change has no effect on an engine that already
// exists. Zero or less selects the default rate.
void CDSoundEngine::setMixerSampleRate(int sampleRate) { s_mixerSampleRate = sampleRate; }

CDSoundEngine::CDSoundEngine() {
    CDAudioGuard guard;
    // Sized before initOpenAL, which generates one OpenAL buffer for each of these records.
    _buffers.resize(CD_BUFFERS_START);
    if (initOpenAL()) {
        // The braces make a list with one entry, so the engine starts with a single group, number
        // 0, that holds the whole pool.
        defineSourceGroups(std::vector<int>{sourceTotal_});
        functioning_ = true;
        _preMuteGain = masterGain();
        mute_ = false;
        enabled_ = true;
        testGetGain();
    } else {
        functioning_ = false;
    }
}

CDSoundEngine::~CDSoundEngine() {
    // The loader takes the audio lock: join it before holding the lock.
    joinLoader();
    CDAudioGuard guard;
    if (!context_) {
        // Reached with an open device when the context could not be created.
        if (device_) alcCloseDevice(asDevice(device_));
        return;
    }
    stopAllSounds();
    for (sourceInfo& source : _sources) {
        if (!source.usable) continue;
        // Sources let go of their buffers and are deleted first, because OpenAL refuses to delete
        // a buffer that is still attached to a source.
        alSourcei(source.sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &source.sourceId);
    }
    for (bufferInfo& buffer : _buffers) {
        if (buffer.bufferId != 0) alDeleteBuffers(1, &buffer.bufferId);
    }
    alGetError();
    // A current context must not be destroyed, and another engine's context is left current. The
    // context then goes before its device, which cannot be closed while it has one.
    if (alcGetCurrentContext() == asContext(context_)) alcMakeContextCurrent(nullptr);
    alcDestroyContext(asContext(context_));
    alcCloseDevice(asDevice(device_));
}

bool CDSoundEngine::initOpenAL() {
    // The mixer rate goes in as a context attribute: OpenAL Soft's portable
    // equivalent of a platform mixer-rate extension.
    const int rate = s_mixerSampleRate > 0 ? s_mixerSampleRate : CD_SAMPLE_RATE_DEFAULT;
    // Once per process, before OpenAL Soft first picks its drivers.
    static const bool nullOutputChosen = chooseNullOutputWithoutDevice(currentOutputPlaces());
    (void)nullOutputChosen;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    // Stored before the context is tried, so that the destructor can close the device if that
    // fails.
    device_ = device;
    const ALCint attributes[] = {ALC_FREQUENCY, rate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) return false;
    context_ = context;
    // Buffer and source calls act on the current context, so this must come before the two
    // generate calls.
    alcMakeContextCurrent(context);
    generateBuffers(0, static_cast<int>(_buffers.size()));
    generateSources();
    alGetError();
    return true;
}

// Fills the slots from first up to, but not including, last. It overwrites the records without
// deleting their old buffers, so it is meant for new slots. A slot whose buffer cannot be
// generated gets id 0 and the failed state, and the loop goes on.
void CDSoundEngine::generateBuffers(int first, int last) {
    CDAudioGuard guard;
    for (int i = first; i < last; ++i) {
        bufferInfo& record = _buffers[i];
        record = bufferInfo();
        // OpenAL keeps the first error until it is read, so an old one is cleared here or it would
        // be blamed on the next call.
        alGetError();
        alGenBuffers(1, &record.bufferId);
        if (alGetError() != AL_NO_ERROR) {
            record.bufferId = 0;
            record.bufferState = CD_BS_FAILED;
        }
    }
}

void CDSoundEngine::generateSources() {
    _sources.assign(CD_SOURCE_LIMIT, sourceInfo());
    sourceTotal_ = 0;
    for (int i = 0; i < CD_SOURCE_LIMIT; ++i) {
        alGetError();
        ALuint id = 0;
        alGenSources(1, &id);
        // The first failure marks the limit of the implementation. Stopping here keeps the usable
        // sources at indices 0 to sourceTotal_ - 1, which the loops over the pool rely on.
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(id, AL_BUFFER, 0);
        _sources[i].usable = true;
        _sources[i].sourceId = id;
        ++sourceTotal_;
    }
}

// Finds out whether a gain read back from a source equals the one written. Zero is written first
// so that a leftover 0.7 cannot pass the test, and the gain is put back to 1 at the end.
void CDSoundEngine::testGetGain() {
    if (sourceTotal_ == 0) return;
    const ALuint id = _sources[0].sourceId;
    alSourcef(id, AL_GAIN, 0.0f);
    alSourcef(id, AL_GAIN, 0.7f);
    ALfloat read = 0.0f;
    alGetSourcef(id, AL_GAIN, &read);
    getGainWorks_ = (read == 0.7f);
    alSourcef(id, AL_GAIN, 1.0f);
    alGetError();
}

void CDSoundEngine::defineSourceGroups(const int* counts, int total) {
    std::vector<int> list;
    // A null pointer or a total of 0 or less gives an empty list, which leaves the engine without
    // groups.
    if (counts && total > 0) list.assign(counts, counts + total);
    defineSourceGroups(list);
}

// Hands out the pool in order and cuts a request down to what is left: with 32 sources, requests
// of 8, 16 and 16 give groups of 8, 16 and 8. Rebuilding the groups stops the sounds and clears
// the source locks.
void CDSoundEngine::defineSourceGroups(const std::vector<int>& counts) {
    stopAllSounds();
    _sourceGroups.clear();
    int next = 0;
    for (int requested : counts) {
        sourceGroup group;
        group.totalSources = std::clamp(requested, 0, sourceTotal_ - next);
        // A status packs the source index above a lock bit: source 5 is stored as 10 when free and
        // as 11 when locked.
        for (int i = 0; i < group.totalSources; ++i) group.sourceStatuses.push_back((next + i) << 1);
        next += group.totalSources;
        _sourceGroups.push_back(std::move(group));
    }
}

bool CDSoundEngine::validGroup(int sourceGroupId) const {
    return sourceGroupId >= 0 && sourceGroupId < static_cast<int>(_sourceGroups.size());
}

// Searches the group as a ring, starting after the source handed out last, so sources are reused
// in turn. Locked sources are skipped, and in a non-interruptible group playing ones too. In a
// group of 4 with startIndex 2 and that source locked, index 3 is chosen and startIndex becomes 4,
// which wraps to 0. After a full circle without a match the answer is CD_NO_SOURCE.
int CDSoundEngine::getSourceIndexForSourceGroup(int sourceGroupId) {
    if (!validGroup(sourceGroupId)) return static_cast<int>(CD_NO_SOURCE);
    sourceGroup& group = _sourceGroups[sourceGroupId];
    if (group.totalSources == 0) return static_cast<int>(CD_NO_SOURCE);
    int answer = static_cast<int>(CD_NO_SOURCE);
    group.currentIndex = group.startIndex;
    for (;;) {
        const int status = group.sourceStatuses[group.currentIndex];
        if ((status & 1) == 0) {
            const int candidate = status >> 1;
            bool accept = true;
            if (group.nonInterruptible) {
                CDAudioGuard guard;
                ALint state = AL_INITIAL;
                // Other groups do not ask for the state, so they may hand out a source that is
                // still playing; playSoundLocked then stops it.
                alGetSourcei(_sources[candidate].sourceId, AL_SOURCE_STATE, &state);
                accept = (state != AL_PLAYING);
            }
            if (accept) {
                answer = candidate;
                group.startIndex = group.currentIndex + 1;
                break;
            }
        }
        group.currentIndex = (group.currentIndex + 1) % group.totalSources;
        if (group.currentIndex == group.startIndex) break;
    }
    if (group.startIndex >= group.totalSources) group.startIndex = 0;
    return answer;
}

// Returns the OpenAL source id on success. CD_MUTE means that playing was turned off or the sound
// is not loaded, CD_NO_SOURCE that no source was available or OpenAL reported an error.
unsigned int CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain,
                                      bool loop) {
    if (!enabled_ || !functioning_) return CD_MUTE;
    bool badContext = false;
    const unsigned int answer = playSoundLocked(soundId, sourceGroupId, pitch, pan, gain, loop, &badContext);
    // Observers may use OpenAL themselves: posted once no lock is held.
    if (badContext) CDPostNotification(kCDN_BadAlContext);
    return answer;
}

// Takes _mutexBufferLoad itself, so the caller must not hold it.
unsigned int CDSoundEngine::playSoundLocked(int soundId, int sourceGroupId, float pitch, float pan, float gain,
                                            bool loop, bool* badContext) {
    // The buffer stays loaded until the source holds it: the loader cannot
    // replace it in between.
    std::lock_guard<std::mutex> load(_mutexBufferLoad);
    const ALuint bufferId = loadedBufferIdLocked(soundId);
    if (bufferId == 0) return CD_MUTE;
    if (validGroup(sourceGroupId) && _sourceGroups[sourceGroupId].enabled) return CD_MUTE;

    const int sourceIndex = getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(CD_NO_SOURCE)) return CD_NO_SOURCE;

    const ALuint source = _sources[sourceIndex].sourceId;
    CDAudioGuard guard;
    alGetError();
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // OpenAL rejects a new buffer on a source that is playing.
    if (state == AL_PLAYING) alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferId));
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    // Pan is the x coordinate of the source, negative for left and positive for right. OpenAL
    // positions mono sounds only, so stereo buffers are not panned by it.
    alSource3f(source, AL_POSITION, pan, 0.0f, 0.0f);
    // One check covers the whole run of calls above, since the first error is kept until read. The
    // source is started only if they all succeeded.
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        alSourcePlay(source);
        error = alGetError();
    }
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        *badContext = alcGetCurrentContext() == nullptr;
        return CD_NO_SOURCE;
    }
    _sources[sourceIndex].attachedBufferId = bufferId;
    return source;
}

// Gives -1 for an id outside this engine's pool, which lets stopSound, pauseSound and resumeSound
// ignore it.
int CDSoundEngine::sourceIndexForId(unsigned int sourceId) const {
    for (int i = 0; i < sourceTotal_; ++i) {
        if (_sources[i].usable && _sources[i].sourceId == sourceId) return i;
    }
    return -1;
}

void CDSoundEngine::stopSound(unsigned int sourceId) {
    if (!functioning_ || sourceIndexForId(sourceId) < 0) return;
    CDAudioGuard guard;
    alSourceStop(sourceId);
    lastErrorCode_ = alGetError();
}

void CDSoundEngine::pauseSound(unsigned int sourceId) {
    if (!functioning_ || sourceIndexForId(sourceId) < 0) return;
    CDAudioGuard guard;
    alSourcePause(sourceId);
    lastErrorCode_ = alGetError();
}

void CDSoundEngine::resumeSound(unsigned int sourceId) {
    if (!functioning_ || sourceIndexForId(sourceId) < 0) return;
    CDAudioGuard guard;
    ALint state = AL_INITIAL;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // Playing is limited to paused sources, because alSourcePlay would restart one that is playing
    // or has stopped from its beginning.
    if (state == AL_PAUSED) alSourcePlay(sourceId);
    lastErrorCode_ = alGetError();
}

void CDSoundEngine::stopAllSounds() {
    // Tests the context rather than functioning_, since the constructor gets here through
    // defineSourceGroups before that flag is set.
    if (!context_) return;
    CDAudioGuard guard;
    for (int i = 0; i < sourceTotal_; ++i) {
        if (_sources[i].usable) alSourceStop(_sources[i].sourceId);
    }
    alGetError();
}

void CDSoundEngine::pauseAllSounds() {
    if (!context_) return;
    for (int i = 0; i < sourceTotal_; ++i) {
        if (_sources[i].usable) pauseSound(_sources[i].sourceId);
    }
}

// Also resumes sounds that were paused one at a time, as no record is kept of how a source came to
// be paused.
void CDSoundEngine::resumeAllSounds() {
    if (!context_) return;
    for (int i = 0; i < sourceTotal_; ++i) {
        if (_sources[i].usable) resumeSound(_sources[i].sourceId);
    }
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId) {
    if (!validGroup(sourceGroupId) || !context_) return;
    CDAudioGuard guard;
    // The shift drops the lock bit, so locked sources of the group are stopped as well.
    for (int status : _sourceGroups[sourceGroupId].sourceStatuses) alSourceStop(_sources[status >> 1].sourceId);
    alGetError();
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible) {
    if (validGroup(sourceGroupId)) _sourceGroups[sourceGroupId].nonInterruptible = isNonInterruptible;
}

// Passing true stops the group's sources, and playSoundLocked then answers CD_MUTE for the group
// until the flag is set to false.
void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled) {
    if (!validGroup(sourceGroupId)) return;
    _sourceGroups[sourceGroupId].enabled = enabled;
    if (enabled) stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) const {
    return validGroup(sourceGroupId) && _sourceGroups[sourceGroupId].enabled;
}

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    return loadResolvedFile(soundId, CDUtilities::fullPathFromRelativePath(filePath));
}

// Shared by loadBuffer and the loader thread, so it expects a path that is already resolved.
// Decoding runs without a lock, and playback is held up only while the finished data is stored.
bool CDSoundEngine::loadResolvedFile(int soundId, const std::string& path) {
    if (path.empty()) return false;
    CDDecodedAudio decoded;
    if (!CDGetOpenALAudioData(path, decoded)) return false;
    return loadBufferFromData(soundId, decoded.data.data(), decoded.format, static_cast<int>(decoded.data.size()),
                              decoded.frequency);
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* soundData, int format, int size, int freq) {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (!functioning_ || soundId < 0) return false;
    const int total = static_cast<int>(_buffers.size());
    if (soundId >= total) {
        const int missing = soundId + 1 - total;
        // Rounds the missing slots up to whole increments. If the increment were 16, 9 missing
        // slots would add 16 and 17 would add 32.
        const int grow = ((missing + CD_BUFFERS_INCREMENT - 1) / CD_BUFFERS_INCREMENT) * CD_BUFFERS_INCREMENT;
        _buffers.resize(static_cast<size_t>(total + grow));
        generateBuffers(total, total + grow);
    }
    bufferInfo& record = _buffers[soundId];
    // The slot keeps its old buffer but no longer counts as loaded, so the sound cannot be started
    // from it.
    if (!soundData) {
        record.bufferState = CD_BS_FAILED;
        return false;
    }
    // A slot that has been loaded or has failed is first given a new buffer. This also lets a slot
    // recover whose buffer could not be generated earlier.
    if (record.bufferState != CD_BS_EMPTY && !unloadBufferLocked(soundId)) return false;
    bufferInfo& fresh = _buffers[soundId];
    CDAudioGuard guard;
    alGetError();
    // OpenAL copies the samples, so the caller may free them after this returns.
    alBufferData(fresh.bufferId, format, soundData, size, freq);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        fresh.bufferState = CD_BS_FAILED;
        return false;
    }
    fresh.format = format;
    fresh.sizeInBytes = size;
    fresh.frequencyInHertz = freq;
    fresh.bufferState = CD_BS_LOADED;
    return true;
}

bool CDSoundEngine::unloadBuffer(int soundId) {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return unloadBufferLocked(soundId);
}

// The caller holds _mutexBufferLoad. The slot is not removed: on success it ends up with a reset
// record and a new, unfilled buffer, ready for the next load.
bool CDSoundEngine::unloadBufferLocked(int soundId) {
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size()) || !context_) return false;
    bufferInfo& record = _buffers[soundId];
    CDAudioGuard guard;
    for (int i = 0; i < sourceTotal_; ++i) {
        sourceInfo& source = _sources[i];
        if (!source.usable) continue;
        ALint attached = 0;
        // OpenAL is asked which buffer the source holds, so the result does not depend on
        // attachedBufferId. Sources using this buffer are stopped and detached, or the deletion
        // below would fail.
        alGetSourcei(source.sourceId, AL_BUFFER, &attached);
        if (record.bufferId != 0 && static_cast<ALuint>(attached) == record.bufferId) {
            alSourceStop(source.sourceId);
            alSourcei(source.sourceId, AL_BUFFER, 0);
            source.attachedBufferId = 0;
        }
    }
    alGetError();
    if (record.bufferId != 0) alDeleteBuffers(1, &record.bufferId);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        record.bufferState = CD_BS_FAILED;
        return false;
    }
    record = bufferInfo();
    alGenBuffers(1, &record.bufferId);
    error = alGetError();
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        record.bufferId = 0;
        record.bufferState = CD_BS_FAILED;
        return false;
    }
    return true;
}

// Does nothing if no load was started or it was joined before. It must not run on the loader
// thread, because a thread cannot join itself; handlers of kCDN_AsynchLoadComplete run there and
// so must not start another load directly.
void CDSoundEngine::joinLoader() {
    if (loader_.joinable()) loader_.join();
}

void CDSoundEngine::loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest>& loadRequests) {
    // One load runs at a time; a second request waits for the first to finish
    // so progress and completion stay in step.
    joinLoader();
    // Reset after the join, or the previous load could still write its own progress over it.
    asynchLoadProgress_ = 0.0f;
    // Paths are resolved here: the file utilities belong to the main thread.
    std::vector<CDBufferLoadRequest> requests = loadRequests;
    for (CDBufferLoadRequest& request : requests) {
        request.filePath = CDUtilities::fullPathFromRelativePath(request.filePath);
    }
    // The thread owns its copy of the requests, so the caller's list may go away. It uses this
    // engine through a plain pointer, which is why the destructor joins it first.
    loader_ = std::thread([this, requests = std::move(requests)]() {
        const float step = requests.empty() ? 1.0f : 1.0f / static_cast<float>(requests.size());
        for (const CDBufferLoadRequest& request : requests) {
            loadResolvedFile(request.soundId, request.filePath);
            // Counts failed loads too: with 4 requests the value goes up by 0.25 for each,
            // whatever the result.
            asynchLoadProgress_ = asynchLoadProgress_.load() + step;
        }
        // Set outright because rounded steps may not add up to exactly 1, and before the post so
        // that handlers see the final value.
        asynchLoadProgress_ = 1.0f;
        CDPostNotification(kCDN_AsynchLoadComplete);
    });
}

bool CDSoundEngine::validateBufferId(int soundId) { return bufferIdForSound(soundId) != 0; }

unsigned int CDSoundEngine::bufferIdForSound(int soundId) {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return loadedBufferIdLocked(soundId);
}

// The caller holds _mutexBufferLoad. Zero stands for no buffer in OpenAL, so it serves as the
// answer for an id out of range and for a slot that is not loaded.
unsigned int CDSoundEngine::loadedBufferIdLocked(int soundId) const {
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size())) return 0;
    const bufferInfo& record = _buffers[soundId];
    return record.bufferState == CD_BS_LOADED ? record.bufferId : 0;
}

float CDSoundEngine::bufferDurationInSeconds(int soundId) {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size())) return -1.0f;
    const bufferInfo& record = _buffers[soundId];
    if (record.bufferState != CD_BS_LOADED || record.frequencyInHertz <= 0) return -1.0f;
    // The factor is one over the bytes per frame. For 88200 bytes of 16-bit stereo at 44100 Hz,
    // 88200 / 44100 * 0.25 gives 0.5 seconds.
    float factor = 0.0f;
    switch (record.format) {
        case AL_FORMAT_MONO8: factor = 1.0f; break;
        case AL_FORMAT_MONO16:
        case AL_FORMAT_STEREO8: factor = 0.5f; break;
        case AL_FORMAT_STEREO16: factor = 0.25f; break;
        default: return -1.0f;
    }
    return static_cast<float>(record.sizeInBytes) / static_cast<float>(record.frequencyInHertz) * factor;
}

int CDSoundEngine::bufferSizeInBytes(int soundId) {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size())) return -1;
    const bufferInfo& record = _buffers[soundId];
    return record.bufferState == CD_BS_LOADED ? record.sizeInBytes : -1;
}

int CDSoundEngine::bufferFrequencyInHertz(int soundId) {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || soundId >= static_cast<int>(_buffers.size())) return -1;
    const bufferInfo& record = _buffers[soundId];
    return record.bufferState == CD_BS_LOADED ? record.frequencyInHertz : -1;
}

// Counts slots, whether loaded or not.
int CDSoundEngine::bufferTotal() {
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return static_cast<int>(_buffers.size());
}

float CDSoundEngine::masterGain() const {
    // While muted the listener's gain is 0, so the remembered value is given instead.
    if (mute_) return _preMuteGain;
    if (!context_) return _preMuteGain;
    CDAudioGuard guard;
    ALfloat gain = 1.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void CDSoundEngine::setMasterGain(float gain) {
    if (mute_) {
        _preMuteGain = gain;
        return;
    }
    if (!context_) {
        _preMuteGain = gain;
        return;
    }
    CDAudioGuard guard;
    alListenerf(AL_GAIN, gain);
    lastErrorCode_ = alGetError();
}

// Muting remembers the gain and silences the listener. With a gain of 0.8, muting stores 0.8; a
// setMasterGain(0.5) while muted replaces the stored value, and unmuting applies 0.5.
void CDSoundEngine::setMute(bool mute) {
    if (mute == mute_) return;
    if (mute) {
        // Read before mute_ is set, because masterGain would otherwise return the previously
        // stored value.
        _preMuteGain = masterGain();
        mute_ = true;
        if (context_) {
            CDAudioGuard guard;
            alListenerf(AL_GAIN, 0.0f);
            alGetError();
        }
    } else {
        // Cleared first, since setMasterGain merely stores the value while mute_ is true.
        mute_ = false;
        setMasterGain(_preMuteGain);
    }
}

void CDSoundEngine::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The sounds are stopped, not paused, so enabling again does not bring them back.
    if (!enabled_) stopAllSounds();
}

// Sets or clears the lock bit: source 5 goes from 10 to 11 and back. A source belongs to at most
// one group, so the search ends at the first match, and an index in no group changes nothing.
void CDSoundEngine::lockSource(int sourceIndex, bool lock) {
    for (sourceGroup& group : _sourceGroups) {
        for (int& status : group.sourceStatuses) {
            if ((status >> 1) != sourceIndex) continue;
            status = lock ? (status | 1) : (status & ~1);
            return;
        }
    }
}

// Reserves a source for one sound and wraps it in an object that the caller can control. The
// result is autoreleased, so a caller that wants to keep it must retain it. Null means that the
// engine is not working, the sound is not loaded, no source is available or the buffer could not
// be attached.
CDSoundSource* CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
    if (!functioning_) return nullptr;
    const ALuint bufferId = bufferIdForSound(soundId);
    if (bufferId == 0) return nullptr;
    const int sourceIndex = getSourceIndexForSourceGroup(sourceGroupId);
    if (sourceIndex == static_cast<int>(CD_NO_SOURCE)) return nullptr;
    CDSoundSource* result = new CDSoundSource(_sources[sourceIndex].sourceId, sourceIndex, this);
    // From here on the group search skips this source, so playSound cannot take it from the
    // object.
    lockSource(sourceIndex, true);
    if (!result->attachBuffer(soundId)) {
        result->release();
        return nullptr;
    }
    // The source may still carry the pitch, pan, gain and looping of an earlier playSound, so they
    // are put back to neutral values.
    result->setPitch(1.0f);
    result->setPan(0.0f);
    result->setGain(1.0f);
    result->setLooping(false);
    result->autorelease();
    return result;
}

}  // namespace audio
