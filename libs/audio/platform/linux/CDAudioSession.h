#pragma once

// The audio session: how this program's sound shares the output with other
// programs. A desktop has no such service, so this is a small object of our
// own holding what a phone's session reports (other audio playing, the audio
// route, the category and activation) and relaying interruptions to its
// delegate. The platform layer or a test sets the reported state and may make
// calls fail. Main thread.

#include <chrono>
#include <string>

namespace audio {

enum class CDAudioSessionCategory { Ambient, SoloAmbient, Playback, PlayAndRecord };

class CDAudioSessionDelegate {
public:
    virtual ~CDAudioSessionDelegate() = default;
    virtual void beginInterruption() = 0;
    virtual void endInterruption() = 0;
};

class CDAudioSession {
public:
    /// The process-wide session, made on first call.
    static CDAudioSession* sharedSession();
    /// Puts the shared session back to its start state (no delegate, nothing failing).
    static void resetSharedSession();

    /// False (category unchanged) while category changes are set to fail.
    bool setCategory(CDAudioSessionCategory category);
    CDAudioSessionCategory category() const { return category_; }
    /// False while activation failures remain (each call uses one up).
    bool setActive(bool active);
    bool isActive() const { return active_; }
    /// Calls to setActive so far.
    int setActiveCalls() const { return setActiveCalls_; }

    bool isOtherAudioPlaying() const { return otherAudioPlaying_; }
    void setOtherAudioPlaying(bool playing) { otherAudioPlaying_ = playing; }
    /// Name of the output route; empty means no route (a muted device).
    const std::string& audioRoute() const { return audioRoute_; }
    void setAudioRoute(const std::string& route) { audioRoute_ = route; }

    /// Makes the next count setActive calls fail.
    void setActivationFailures(int count) { activationFailures_ = count; }
    /// The wait before another activation attempt: the calling thread
    /// sleeps, unless waits are set to be counted only (a test's session),
    /// when the wait is added to retryWaited() and the call returns at once.
    void waitBeforeRetry(std::chrono::milliseconds wait);
    void setRetryWaitsCounted(bool counted) { retryWaitsCounted_ = counted; }
    /// The waits counted so far.
    std::chrono::milliseconds retryWaited() const { return retryWaited_; }
    void setCategoryFails(bool fails) { categoryFails_ = fails; }

    /// Not owned; null for none.
    void setDelegate(CDAudioSessionDelegate* delegate) { delegate_ = delegate; }
    CDAudioSessionDelegate* delegate() const { return delegate_; }
    /// Relayed to the delegate: another program took or gave back the output.
    void beginInterruption();
    void endInterruption();

private:
    CDAudioSessionCategory category_ = CDAudioSessionCategory::SoloAmbient;
    bool active_ = false;
    int setActiveCalls_ = 0;
    bool otherAudioPlaying_ = false;
    std::string audioRoute_ = "Speaker";
    int activationFailures_ = 0;
    bool retryWaitsCounted_ = false;
    std::chrono::milliseconds retryWaited_{0};
    bool categoryFails_ = false;
    CDAudioSessionDelegate* delegate_ = nullptr;  ///< not owned
};

}  // namespace audio
