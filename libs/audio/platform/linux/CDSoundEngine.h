#pragma once

// Short sounds on OpenAL: every sound file is decoded once into an OpenAL
// buffer named by a small integer (its sound id); a fixed pool of at most 32
// OpenAL sources, split into source groups, plays them, each play taking the
// next free source of its group in turn.
//
// Main thread, except buffer loading, which runs under the load lock so that
// the asynchronous loader thread and the main thread never interleave. Every
// OpenAL call runs under the module's audio lock (CDAudioLock.h), so no
// thread reads or clears another's OpenAL error.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audio {

class CDSoundSource;

/// playSound answer: disabled, not functioning, sound not loaded or group blocked.
constexpr unsigned int CD_MUTE = 0xFEEDBAB;
/// playSound answer: no source could be taken, or OpenAL failed to play.
constexpr unsigned int CD_NO_SOURCE = 0xFEEDFAC;
/// Most sources the engine generates.
constexpr int CD_SOURCE_LIMIT = 32;
/// Buffer records made at start, and the step the table grows by.
constexpr int CD_BUFFERS_START = 64;
constexpr int CD_BUFFERS_INCREMENT = 16;
/// Mixer output rate used unless setMixerSampleRate chose another.
constexpr int CD_SAMPLE_RATE_DEFAULT = 44100;

/// Posted (on the main thread) when a play fails with no current OpenAL context.
extern const char* const kCDN_BadAlContext;
/// Posted from the loader thread when an asynchronous buffer load finished.
extern const char* const kCDN_AsynchLoadComplete;

enum CDBufferState { CD_BS_EMPTY = 0, CD_BS_LOADED = 1, CD_BS_FAILED = 2 };

/// One OpenAL source of the pool.
struct sourceInfo {
    bool usable = false;
    unsigned int sourceId = 0;
    /// OpenAL buffer attached by the last successful play; 0 when none.
    /// Guarded by the engine's load lock (the loader detaches it on unload).
    unsigned int attachedBufferId = 0;
};

/// One sound id's OpenAL buffer.
struct bufferInfo {
    unsigned int bufferId = 0;
    int bufferState = CD_BS_EMPTY;
    /// Always null: the PCM lives only inside OpenAL.
    void* bufferData = nullptr;
    int format = 0;
    int sizeInBytes = 0;
    int frequencyInHertz = 0;
};

/// A run of consecutive sources. Each status word is the global source index
/// shifted left by one; bit 0 marks a source locked by a CDSoundSource.
struct sourceGroup {
    /// Round-robin position within the group: where the next search begins.
    int startIndex = 0;
    int currentIndex = 0;
    int totalSources = 0;
    /// Set by setSourceGroupEnabled; while true the group plays nothing.
    bool enabled = false;
    bool nonInterruptible = false;
    std::vector<int> sourceStatuses;
};

/// A sound id and the file to decode into it (path copied).
struct CDBufferLoadRequest {
    int soundId = 0;
    std::string filePath;
};

class CDSoundEngine {
public:
    /// Opens the default OpenAL device. When OpenAL cannot start the engine
    /// exists but is not functioning: every play answers CD_MUTE and nothing
    /// touches OpenAL.
    CDSoundEngine();
    /// Stops every sound, waits for an asynchronous load, deletes sources and
    /// buffers, destroys the context and closes the device.
    ~CDSoundEngine();
    CDSoundEngine(const CDSoundEngine&) = delete;
    CDSoundEngine& operator=(const CDSoundEngine&) = delete;

    /// Mixer output rate in hertz for engines made after the call.
    static void setMixerSampleRate(int sampleRate);

    /// Replaces the source groups (stopping every sound): group i gets counts[i]
    /// sources after those of the groups before it, cut to the sources left.
    void defineSourceGroups(const std::vector<int>& counts);
    void defineSourceGroups(const int* counts, int total);

    /// Plays a loaded sound on the next source of the group. Answers the OpenAL
    /// source id, CD_MUTE or CD_NO_SOURCE (see the constants).
    unsigned int playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);

    /// By OpenAL source id, as playSound answered it; ids of no usable source are ignored.
    void stopSound(unsigned int sourceId);
    void pauseSound(unsigned int sourceId);
    /// Plays the source again only if it is paused.
    void resumeSound(unsigned int sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int sourceGroupId);

    void setSourceGroupNonInterruptible(int sourceGroupId, bool isNonInterruptible);
    /// Stores the value as the group's blocked flag; true also stops the group.
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    bool sourceGroupEnabled(int sourceGroupId) const;

    /// Decodes the file and loads it under the sound id; false when the file
    /// cannot be decoded or OpenAL refuses the data.
    bool loadBuffer(int soundId, const std::string& filePath);
    /// Copies PCM into the sound id's buffer, growing the table when needed.
    /// Null data marks the record failed. False on any failure.
    bool loadBufferFromData(int soundId, const void* soundData, int format, int size, int freq);
    /// Stops and detaches every source playing the buffer, then gives the sound
    /// id a fresh empty buffer. False for an id outside the table or an OpenAL error.
    bool unloadBuffer(int soundId);
    /// Loads the requests in order on a worker thread; progress goes from 0 to
    /// 1, then kCDN_AsynchLoadComplete is posted from that thread. A second
    /// call waits for the load in progress first.
    void loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest>& loadRequests);

    /// In range and loaded.
    bool validateBufferId(int soundId);
    /// Seconds of the loaded sound; -1 for an invalid id.
    float bufferDurationInSeconds(int soundId);
    /// -1 for an invalid id.
    int bufferSizeInBytes(int soundId);
    int bufferFrequencyInHertz(int soundId);

    /// The listener gain (the remembered one while muted).
    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    /// Disabling stops every sound.
    void setEnabled(bool enabled);

    /// A source of the group reserved for the caller with the sound attached,
    /// pitch 1, pan 0, gain 1, no looping; autoreleased, null when no source is
    /// free or the sound is not loaded. The source stays out of the round-robin
    /// until the object is destroyed. The engine must outlive it.
    CDSoundSource* soundSourceForSound(int soundId, int sourceGroupId);

    int sourceTotal() const { return sourceTotal_; }
    int sourceGroupTotal() const { return static_cast<int>(_sourceGroups.size()); }
    /// The OpenAL context (ALCcontext*), null when OpenAL did not start.
    void* openALContext() const { return context_; }
    int lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    /// 0 to 1 while an asynchronous load runs.
    float asynchLoadProgress() const { return asynchLoadProgress_.load(); }
    bool getGainWorks() const { return getGainWorks_; }
    /// Buffer records in the table (grows in steps of CD_BUFFERS_INCREMENT).
    int bufferTotal();

    /// Used by CDSoundSource: OpenAL buffer of a loaded sound id, 0 otherwise.
    unsigned int bufferIdForSound(int soundId);
    /// Used by CDSoundSource to lock/unlock a source against round-robin reuse.
    void lockSource(int sourceIndex, bool lock);
    /// Index in the source table of an OpenAL source id, -1 when none.
    int sourceIndexForId(unsigned int sourceId) const;

private:
    bool initOpenAL();
    void generateBuffers(int first, int last);
    void generateSources();
    void testGetGain();
    int getSourceIndexForSourceGroup(int sourceGroupId);
    /// playSound under the load lock; sets *badContext when the play failed
    /// for want of a current OpenAL context.
    unsigned int playSoundLocked(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop,
                                 bool* badContext);
    /// Under the load lock: the OpenAL buffer of a loaded sound id, 0 otherwise.
    unsigned int loadedBufferIdLocked(int soundId) const;
    bool validGroup(int sourceGroupId) const;
    bool unloadBufferLocked(int soundId);
    /// Decodes and loads a path already resolved (safe off the main thread).
    bool loadResolvedFile(int soundId, const std::string& path);
    void joinLoader();

    std::vector<sourceInfo> _sources;
    int sourceTotal_ = 0;
    /// Guarded by _mutexBufferLoad: the loader thread may grow it.
    std::vector<bufferInfo> _buffers;
    std::vector<sourceGroup> _sourceGroups;
    /// ALCdevice* and ALCcontext*, owned.
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool functioning_ = false;
    bool mute_ = false;
    float _preMuteGain = 1.0f;
    bool enabled_ = true;
    bool getGainWorks_ = false;
    std::atomic<int> lastErrorCode_{0};
    std::atomic<float> asynchLoadProgress_{0.0f};
    std::mutex _mutexBufferLoad;

    /// The asynchronous loader; joined before the next load and on destruction.
    std::thread loader_;
};

}  // namespace audio
