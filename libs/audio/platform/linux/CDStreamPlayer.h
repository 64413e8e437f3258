#pragma once

// A streamed-music player: one dedicated OpenAL source fed from a libsndfile
// decoder in small queued buffers by the player's own feeder thread, so a
// long file is never held whole in memory. Plays, pauses, stops (keeping the
// position), seeks, loops and reports when it finished. It uses the OpenAL
// context current when it is made (the sound engine's).
//
// Control calls are for the main thread; the feeder thread only refills and
// notes the end of playback, which pollFinished() hands to the main thread.
// OpenAL calls run under the module's audio lock, taken inside mutex_.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audio {

class CDStreamPlayer {
public:
    /// Opens the file (any format libsndfile reads, mono or stereo). Null,
    /// with a CCLog line, when it cannot be opened or OpenAL has no source.
    static std::unique_ptr<CDStreamPlayer> create(const std::string& path);
    ~CDStreamPlayer();
    CDStreamPlayer(const CDStreamPlayer&) = delete;
    CDStreamPlayer& operator=(const CDStreamPlayer&) = delete;

    /// Decodes the first buffers so play() starts at once.
    void prepareToPlay();
    /// Plays from the current position (where pause or stop left it).
    bool play();
    void pause();
    /// Stops; the position is kept for the next play().
    void stop();
    bool isPlaying() const;

    /// Position in seconds; setting it moves playback there (0 rewinds).
    double currentTime() const;
    void setCurrentTime(double seconds);
    double duration() const;

    /// Gain 0..1 (not clamped here).
    float volume() const { return volume_; }
    void setVolume(float volume);
    /// -1 (any negative) loops for ever, 0 plays once, n plays n + 1 times.
    int numberOfLoops() const { return numberOfLoops_; }
    void setNumberOfLoops(int loops);

    /// True once per natural end of playback (not for stop or pause). Main thread.
    bool pollFinished();

private:
    CDStreamPlayer() = default;
    bool open(const std::string& path);
    void feederLoop();
    /// Under mutex_: fills one OpenAL buffer from the file; false at the end.
    bool fillBuffer(unsigned int buffer);
    /// Under mutex_: removes every queued buffer and stops the source.
    void flushLocked();
    /// Under mutex_: queues the free buffers from the current file position.
    void primeLocked();
    long long positionFramesLocked() const;

    struct Queued {
        unsigned int buffer;
        long long startFrame;
        long long frames;
    };

    void* file_ = nullptr;  ///< SNDFILE*, owned
    int channels_ = 0;
    int sampleRate_ = 0;
    long long totalFrames_ = 0;
    int format_ = 0;

    unsigned int source_ = 0;
    static constexpr int kBufferCount = 4;
    unsigned int buffers_[kBufferCount] = {};
    std::deque<unsigned int> freeBuffers_;
    std::deque<Queued> queued_;
    /// Decoded samples of the buffer being filled (under the lock): owned by
    /// the player, so it goes with it whichever thread filled it last.
    std::vector<short> scratch_;

    float volume_ = 1.0f;
    int numberOfLoops_ = 0;
    int loopsDone_ = 0;
    /// Next file frame to decode.
    long long readFrame_ = 0;
    /// Position kept while nothing is queued (after stop, a seek or the end).
    long long restFrame_ = 0;
    bool playing_ = false;
    bool finished_ = false;
    bool quit_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread feeder_;
};

}  // namespace audio
