#pragma once

// One stream of music: a file played by a streamed player, with volume, mute,
// enable, pause and loop state that outlives the player (a new player is made
// for every new file). Main thread.

#include <memory>
#include <string>

#include "platform/linux/CDAudioInterruptTarget.h"

namespace audio {

class CDLongAudioSource;
class CDStreamPlayer;

/// Told of file changes and of the end of playback.
class CDLongAudioSourceDelegate {
public:
    virtual ~CDLongAudioSourceDelegate() = default;
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) {}
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource* source) {}
};

enum tLongAudioSourceState { kLAS_Init = 0, kLAS_Loaded = 1 };

class CDLongAudioSource : public CDAudioInterruptTarget {
public:
    /// backgroundMusic marks the source carrying the game's music.
    explicit CDLongAudioSource(bool backgroundMusic);
    ~CDLongAudioSource() override;

    /// Loads the file (resolved like every audio path). The current file again
    /// is paused and rewound instead. A file the player cannot open leaves the
    /// source loaded without a player: play, pause and volume then do nothing.
    void load(const std::string& filePath);
    /// Only when enabled.
    void play();
    /// Stops; the position is kept.
    void stop();
    void pause();
    /// Back to the start.
    void rewind();
    /// Plays from where it stopped or paused.
    void resume();
    /// False before any load.
    bool isPlaying() const;

    float volume() const { return volume_; }
    /// Stored; applied to the player unless muted.
    void setVolume(float volume);
    bool mute() const override { return mute_; }
    /// Muting holds the player at 0; unmuting applies the stored volume.
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    /// Disabling pauses and rewinds.
    void setEnabled(bool enabled) override;
    int numberOfLoops() const { return numberOfLoops_; }
    /// -1 loops for ever, 0 plays once.
    void setNumberOfLoops(int loops);

    /// Not owned; may be null.
    void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }
    CDLongAudioSourceDelegate* delegate() const { return delegate_; }

    tLongAudioSourceState state() const { return state_; }
    bool paused() const { return paused_; }
    bool backgroundMusic() const { return backgroundMusic_; }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    /// Seconds into the file; 0 without a player.
    double currentTime() const;
    /// True while a player exists for the file.
    bool hasPlayer() const { return audioSourcePlayer_ != nullptr; }
    /// The gain the player was last given; -1 without a player.
    float playerVolume() const;

    /// Set by the audio manager when resignation stopped this source while playing.
    bool systemPaused = false;
    double systemPauseLocation = 0.0;

    /// Tells the delegate when the player finished since the last call. Main thread.
    void pollPlayerEvents();
    /// Another program took the output: a playing player is held (as a phone's
    /// player is by the system); the source's own state does not change.
    void audioPlayerBeginInterruption();
    /// The output came back: a player held by the interruption plays again when
    /// allowedToPlay (the manager forbids it for music it will not play).
    void audioPlayerEndInterruption(bool allowedToPlay);

private:
    tLongAudioSourceState state_ = kLAS_Init;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool enabled_ = true;
    bool paused_ = false;
    std::unique_ptr<CDStreamPlayer> audioSourcePlayer_;
    std::string audioSourceFilePath_;
    CDLongAudioSourceDelegate* delegate_ = nullptr;  ///< not owned
    int numberOfLoops_ = 0;
    bool backgroundMusic_ = false;
    bool interruptedWhilePlaying_ = false;
};

}  // namespace audio
