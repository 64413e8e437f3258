// Streams one sound file through an OpenAL source: four buffers of 8192 frames
// (about 0.75 s at 44.1 kHz in all) are refilled by a feeder thread that wakes
// every 20 ms while playing. Needs a current OpenAL context at creation.

#include "platform/linux/CDStreamPlayer.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/linux/CDAudioLock.h"

namespace audio {
namespace {

// A frame is one sample per channel, so a stereo buffer holds 16384 shorts, or 32768 bytes.
constexpr long long kFramesPerBuffer = 8192;

SNDFILE* asFile(void* p) { return static_cast<SNDFILE*>(p); }

}  // namespace

// When open fails halfway, the destructor releases whatever it had already acquired.
std::unique_ptr<CDStreamPlayer> CDStreamPlayer::create(const std::string& path) {
    std::unique_ptr<CDStreamPlayer> player(new CDStreamPlayer());
    if (!player->open(path)) return nullptr;
    return player;
}

bool CDStreamPlayer::open(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        engine::CCLog("Audio: cannot open music file: %s", sf_strerror(nullptr));
        return false;
    }
    // Stored before the format check so that the destructor closes the file on each later failure.
    file_ = file;
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        engine::CCLog("Audio: music file has %d channels at %d Hz; only mono and stereo are played", info.channels,
                      info.samplerate);
        return false;
    }
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    totalFrames_ = std::max<long long>(0, info.frames);
    // The 16-bit formats match the shorts that fillBuffer reads from the file.
    format_ = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;

    CDAudioGuard guard;
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        source_ = 0;
        engine::CCLog("Audio: no OpenAL source for music");
        return false;
    }
    alGenBuffers(kBufferCount, buffers_);
    if (alGetError() != AL_NO_ERROR) {
        // Zeroed ids tell the destructor that there are no buffers to delete.
        std::fill(std::begin(buffers_), std::end(buffers_), 0u);
        engine::CCLog("Audio: no OpenAL buffers for music");
        return false;
    }
    // Music is not positioned: it plays at the listener.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alGetError();
    freeBuffers_.assign(std::begin(buffers_), std::end(buffers_));
    // Started last, because the thread uses the file, source and buffers set up above. It sleeps
    // until play sets playing_.
    feeder_ = std::thread(&CDStreamPlayer::feederLoop, this);
    return true;
}

// The feeder is joined before anything is released, since it uses both the file and the source.
// The buffer is then detached from the source, as OpenAL will not delete a buffer still in use.
CDStreamPlayer::~CDStreamPlayer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so the feeder cannot miss the wake-up between testing quit_ and
        // starting to wait.
        quit_ = true;
    }
    wake_.notify_all();
    if (feeder_.joinable()) feeder_.join();
    CDAudioGuard guard;
    if (source_ != 0) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    if (buffers_[0] != 0) alDeleteBuffers(kBufferCount, buffers_);
    alGetError();
    if (file_) sf_close(asFile(file_));
}

// Decodes the next block into the buffer and queues it; false when nothing is left to play or a
// step fails. The caller holds mutex_. A 20000-frame file gives blocks of 8192, 8192 and 3616
// frames, and the next read finds the end and may loop.
bool CDStreamPlayer::fillBuffer(unsigned int buffer) {
    std::vector<short>& scratch = scratch_;
    scratch.resize(static_cast<size_t>(kFramesPerBuffer * channels_));
    sf_count_t got = sf_readf_short(asFile(file_), scratch.data(), kFramesPerBuffer);
    if (got <= 0) {
        // A negative count loops forever; a count of 2 allows two rewinds, so the file is heard
        // three times. An empty file never loops.
        const bool mayLoop = totalFrames_ > 0 && (numberOfLoops_ < 0 || loopsDone_ < numberOfLoops_);
        if (!mayLoop || sf_seek(asFile(file_), 0, SEEK_SET) < 0) return false;
        ++loopsDone_;
        readFrame_ = 0;
        got = sf_readf_short(asFile(file_), scratch.data(), kFramesPerBuffer);
        if (got <= 0) return false;
    }
    CDAudioGuard guard;
    alGetError();
    alBufferData(buffer, format_, scratch.data(), static_cast<ALsizei>(got * channels_ * sizeof(short)), sampleRate_);
    if (alGetError() != AL_NO_ERROR) return false;
    alSourceQueueBuffers(source_, 1, &buffer);
    if (alGetError() != AL_NO_ERROR) return false;
    // Remembers which file frame the buffer starts at, so the play position can be worked out
    // while decoding runs ahead.
    queued_.push_back({buffer, readFrame_, static_cast<long long>(got)});
    readFrame_ += got;
    return true;
}

// The buffer leaves the free list only after it was queued, so a failed fill keeps it available.
// The caller holds mutex_.
void CDStreamPlayer::primeLocked() {
    while (!freeBuffers_.empty() && fillBuffer(freeBuffers_.front())) freeBuffers_.pop_front();
}

// Stopping and then attaching buffer 0 drops the whole queue at once, played or not, so all
// buffers are free again. The caller holds mutex_.
void CDStreamPlayer::flushLocked() {
    CDAudioGuard guard;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alGetError();
    freeBuffers_.assign(std::begin(buffers_), std::end(buffers_));
    queued_.clear();
}

// With nothing queued, the position is where the next play starts. Otherwise the offset is walked
// through the queue: with entries starting at 8192 (8192 frames) and 16384 (3616 frames), offset
// 9000 leaves 808 in the second, giving frame 17192. After a loop the start frames begin at 0
// again, so the position wraps too.
long long CDStreamPlayer::positionFramesLocked() const {
    if (queued_.empty()) return restFrame_;
    CDAudioGuard guard;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    alGetError();
    // The offset counts from the first buffer still queued.
    long long remaining = std::max(0, offset);
    for (const Queued& entry : queued_) {
        if (remaining < entry.frames) return entry.startFrame + remaining;
        remaining -= entry.frames;
    }
    return queued_.back().startFrame + queued_.back().frames;
}

void CDStreamPlayer::prepareToPlay() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A paused player still has its queue, which must stay so that play continues at the same
    // spot.
    if (!queued_.empty()) return;
    sf_seek(asFile(file_), restFrame_, SEEK_SET);
    readFrame_ = restFrame_;
    primeLocked();
}

bool CDStreamPlayer::play() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (playing_) return true;
        if (queued_.empty()) {
            sf_seek(asFile(file_), restFrame_, SEEK_SET);
            readFrame_ = restFrame_;
            primeLocked();
        }
        // Nothing could be decoded, for example when the position is at the end and no loop is
        // left.
        if (queued_.empty()) return false;
        CDAudioGuard guard;
        alGetError();
        alSourcef(source_, AL_GAIN, volume_);
        alSourcePlay(source_);
        if (alGetError() != AL_NO_ERROR) return false;
        playing_ = true;
        finished_ = false;
    }
    // The feeder waits without a timeout while not playing, so it must be woken to keep the queue
    // filled.
    wake_.notify_all();
    return true;
}

void CDStreamPlayer::pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!playing_) return;
    CDAudioGuard guard;
    alSourcePause(source_);
    alGetError();
    // The queue and the source's offset are kept, so the next play resumes here.
    playing_ = false;
}

void CDStreamPlayer::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Read before the flush, which empties the queue the position is computed from. The next play
    // therefore continues from this frame rather than from the beginning.
    restFrame_ = positionFramesLocked();
    flushLocked();
    playing_ = false;
}

bool CDStreamPlayer::isPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return playing_;
}

double CDStreamPlayer::currentTime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<double>(positionFramesLocked()) / sampleRate_;
}

// Negative times become 0 and times past the end become the last frame; 2.5 s at 44100 Hz is frame
// 110250. Queued audio belongs to the old position and is dropped.
void CDStreamPlayer::setCurrentTime(double seconds) {
    bool resume = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const long long frame = static_cast<long long>(std::max(0.0, seconds) * sampleRate_);
        restFrame_ = std::min(frame, totalFrames_);
        flushLocked();
        resume = playing_;
        // play returns early while playing_ is true, so it is cleared first. play also locks
        // mutex_ itself, so it is called after this block.
        playing_ = false;
    }
    if (resume) play();
}

// Needs no lock: both values are fixed in open before the feeder starts.
double CDStreamPlayer::duration() const { return static_cast<double>(totalFrames_) / sampleRate_; }

void CDStreamPlayer::setVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = volume;
    CDAudioGuard guard;
    alSourcef(source_, AL_GAIN, volume);
    alGetError();
}

void CDStreamPlayer::setNumberOfLoops(int loops) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Takes effect when decoding next reaches the end of the file, which can be up to four buffers
    // ahead of what is heard.
    numberOfLoops_ = loops;
}

// Reading clears the flag, so each natural end is reported at most once. A successful play also
// clears an end not yet polled.
bool CDStreamPlayer::pollFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool finished = finished_;
    finished_ = false;
    return finished;
}

// Holds mutex_ except while waiting, and takes the audio lock inside it; the other methods here
// that need both use the same order. Each pass reclaims played buffers, refills them, then checks
// whether the source has stopped.
void CDStreamPlayer::feederLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        if (!playing_) {
            wake_.wait(lock);
            continue;
        }
        // The audio lock is held for OpenAL calls only: never while decoding
        // (fillBuffer takes it after reading the file) nor across the wait.
        {
            CDAudioGuard guard;
            ALint processed = 0;
            alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
            for (; processed > 0 && !queued_.empty(); --processed) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(source_, 1, &buffer);
                // OpenAL hands buffers back in queue order, so the front entry matches the one
                // just unqueued.
                queued_.pop_front();
                freeBuffers_.push_back(buffer);
            }
            alGetError();
        }
        primeLocked();
        bool ended = false;
        {
            CDAudioGuard guard;
            ALint state = AL_INITIAL;
            alGetSourcei(source_, AL_SOURCE_STATE, &state);
            alGetError();
            if (state != AL_PLAYING) {
                // Checked after refilling: an empty queue then means that no further data could be
                // queued.
                if (queued_.empty()) {
                    // The natural end: back to the start, like a finished player.
                    flushLocked();
                    playing_ = false;
                    finished_ = true;
                    restFrame_ = 0;
                    loopsDone_ = 0;
                    ended = true;
                } else if (state == AL_STOPPED) {
                    // Played buffers were unqueued above, so the restart begins with audio not yet
                    // heard.
                    alSourcePlay(source_);  // the feeder fell behind
                    alGetError();
                }
            }
        }
        if (ended) continue;
        // Releases mutex_ so other calls can get in. At 44.1 kHz a buffer lasts about 186 ms, so
        // several passes fit into each one.
        wake_.wait_for(lock, std::chrono::milliseconds(20));
    }
}

}  // namespace audio
