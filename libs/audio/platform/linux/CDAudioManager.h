#pragma once

// The audio manager: the background music (channel 0 of two streamed
// sources), the sound engine for effects, the audio-session mode that decides
// whether music may sound at all, mute and enable switches, interruptions and
// (when asked to handle them) the application's resignation. One instance,
// made on first use from any thread; used on the main thread afterwards.

#include "cocoa/CCObject.h"
#include "platform/linux/CDAudioSession.h"
#include "platform/linux/CDLongAudioSource.h"

namespace audio {

class CDSoundEngine;

/// Posted (on the creating thread) once the manager exists.
extern const char* const kCDN_AudioManagerInitialised;

enum tAudioManagerMode : int {
    kAMM_FxOnly = 0,                     ///< effects only, mixing with other programs
    kAMM_FxPlusMusic = 1,                ///< effects and music, exclusive
    kAMM_FxPlusMusicIfNoOtherAudio = 2,  ///< music only when nothing else plays
    kAMM_MediaPlayback = 3,
    kAMM_PlayAndRecord = 4,
};

enum tAudioManagerState { kAMStateUninitialised = 0, kAMStateInitialising = 1, kAMStateInitialised = 2 };

enum tAudioManagerResignBehavior {
    kAMRBDoNothing = 0,
    kAMRBStopPlay = 1,  ///< stop music on resignation, resume it on becoming active
    kAMRBStop = 2,      ///< stop music on resignation and leave it stopped
};

enum tAudioSourceChannel { kASC_Left = 0, kASC_Right = 1 };

class CDAudioManager : public engine::CCObject,
                       public CDLongAudioSourceDelegate,
                       public CDAudioSessionDelegate {
public:
    /// Mode of the manager made by the next sharedManager(); 2 unless set.
    static void configure(tAudioManagerMode mode);
    /// The manager, made under a lock on first call (posting kCDN_AudioManagerInitialised).
    static CDAudioManager* sharedManager();
    static tAudioManagerState sharedManagerState();
    /// When uninitialised: configures the mode and makes the manager on a
    /// worker thread (joined by end()).
    static void initAsynchronously(tAudioManagerMode mode);
    /// Destroys the manager (music, effects and their OpenAL device).
    static void end();

    ~CDAudioManager() override;

    /// Applies the mode table: session category and whether music may sound.
    void setMode(tAudioManagerMode mode);
    tAudioManagerMode mode() const { return _mode; }
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }
    bool isOtherAudioPlaying() const;
    /// True when the session reports no audio route.
    bool isDeviceMuted() const;
    bool audioSessionSetCategory(CDAudioSessionCategory category);
    /// Stores the state on success; answers success.
    bool audioSessionSetActive(bool active);
    bool audioSessionActive() const { return _audioSessionActive; }
    CDAudioSessionCategory audioSessionCategory() const { return _audioSessionCategory; }

    /// Loads the file on the music channel; plays it (looping for ever when
    /// loop) only if music may sound and nothing is muted.
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void preloadBackgroundMusic(const std::string& filePath);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    /// Only when music may sound, not muted, and the music is paused.
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    bool mute() const { return _mute; }
    /// Applied to the sound engine and both channels when changed.
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    /// Called (main thread) when the music finishes on its own. Listener not retained.
    void setBackgroundMusicCompletionListener(engine::CCObject* listener, engine::CallFuncSelector selector);
    /// With autoHandle, follows the application's resign, active and terminate
    /// notifications ("UIApplicationWillResignActiveNotification" ...).
    void setResignBehavior(tAudioManagerResignBehavior behavior, bool autoHandle);
    tAudioManagerResignBehavior resignBehavior() const { return _resignBehavior; }

    CDLongAudioSource* audioSourceForChannel(tAudioSourceChannel channel);
    CDLongAudioSource* audioSourceLoad(const std::string& filePath, tAudioSourceChannel channel);
    CDLongAudioSource* backgroundMusic() const { return backgroundMusic_; }
    /// Owned by the manager; never null.
    CDSoundEngine* soundEngine() const { return soundEngine_; }

    /// The audio pump: hands finished-playing events of the channels to their
    /// delegates. Called once a frame on the main thread.
    void update(float dt) override;

    bool interrupted() const { return _interrupted; }
    bool resigned() const { return _resigned; }

    // Application and session events.
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    void beginInterruption() override;
    /// Reactivates the session, retrying up to 10 more times 0.5 s apart, then
    /// makes the sound engine's OpenAL context current again if none is.
    void endInterruption() override;
    /// On "kCDN_BadAlContext": finishes an interruption that lost the context.
    void badAlContextHandler();

    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) override;

private:
    explicit CDAudioManager(tAudioManagerMode mode);

    tAudioManagerMode _mode = kAMM_FxPlusMusicIfNoOtherAudio;
    CDAudioSessionCategory _audioSessionCategory = CDAudioSessionCategory::SoloAmbient;
    bool willPlayBackgroundMusic_ = true;
    bool _audioSessionActive = false;
    bool _interrupted = false;
    bool _resigned = false;
    bool _mute = false;
    bool enabled_ = true;
    bool _isObservingAppEvents = false;
    tAudioManagerResignBehavior _resignBehavior = kAMRBDoNothing;
    CDSoundEngine* soundEngine_ = nullptr;                ///< owned
    CDLongAudioSource* audioSourceChannels_[2] = {};      ///< owned (retained)
    CDLongAudioSource* backgroundMusic_ = nullptr;        ///< channel 0
    engine::CCObject* backgroundMusicCompletionListener_ = nullptr;  ///< not owned
    engine::CallFuncSelector backgroundMusicCompletionSelector_ = nullptr;
};

}  // namespace audio
