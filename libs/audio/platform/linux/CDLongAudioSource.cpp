/*
 * Wraps a replaceable stream player and keeps volume, mute, loop and pause state outside it, so
 * load() can copy the settings onto each new player. Commands reach the player only if one exists.
 * The end of playback is found by polling, so the delegate hears of it only through
 * pollPlayerEvents(). Interruptions act on the player directly and leave paused_ alone.
 */
#include "platform/linux/CDLongAudioSource.h"

#include "platform/linux/CDStreamPlayer.h"
#include "platform/linux/CDUtilities.h"

namespace audio {

CDLongAudioSource::CDLongAudioSource(bool backgroundMusic) : backgroundMusic_(backgroundMusic) {}

CDLongAudioSource::~CDLongAudioSource() = default;

void CDLongAudioSource::load(const std::string& filePath) {
    // Compares the path as passed in, not the resolved one, and keeps the existing player, so the
    // delegate is told of no file change.
    if (state_ == kLAS_Loaded && filePath == audioSourceFilePath_) {
        if (audioSourcePlayer_) {
            audioSourcePlayer_->pause();
            audioSourcePlayer_->setCurrentTime(0.0);
        }
    } else {
        audioSourcePlayer_.reset();
        audioSourceFilePath_ = filePath;
        audioSourcePlayer_ = CDStreamPlayer::create(CDUtilities::fullPathFromRelativePath(filePath));
        if (audioSourcePlayer_) {
            audioSourcePlayer_->prepareToPlay();
            if (delegate_) delegate_->cdAudioSourceFileDidChange(this);
        }
    }
    if (audioSourcePlayer_) {
        // A new player has none of the earlier settings, so volume, mute and loops chosen before
        // the load take effect here.
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
    }
    state_ = kLAS_Loaded;
}

void CDLongAudioSource::play() {
    if (!enabled_) return;
    systemPaused = false;
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

void CDLongAudioSource::stop() {
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->stop();
}

void CDLongAudioSource::pause() {
    paused_ = true;
    if (audioSourcePlayer_) audioSourcePlayer_->pause();
}

void CDLongAudioSource::rewind() {
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->setCurrentTime(0.0);
}

void CDLongAudioSource::resume() {
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

bool CDLongAudioSource::isPlaying() const {
    if (state_ == kLAS_Init || !audioSourcePlayer_) return false;
    return audioSourcePlayer_->isPlaying();
}

double CDLongAudioSource::currentTime() const {
    return audioSourcePlayer_ ? audioSourcePlayer_->currentTime() : 0.0;
}

float CDLongAudioSource::playerVolume() const {
    return audioSourcePlayer_ ? audioSourcePlayer_->volume() : -1.0f;
}

void CDLongAudioSource::setVolume(float volume) {
    volume_ = volume;
    if (state_ == kLAS_Loaded && !mute_ && audioSourcePlayer_) audioSourcePlayer_->setVolume(volume);
}

void CDLongAudioSource::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (audioSourcePlayer_) audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
}

void CDLongAudioSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled_) {
        // rewind() clears the paused_ flag that pause() sets, so a disabled source ends with
        // paused() false.
        pause();
        rewind();
    }
}

void CDLongAudioSource::setNumberOfLoops(int loops) {
    numberOfLoops_ = loops;
    if (audioSourcePlayer_) audioSourcePlayer_->setNumberOfLoops(loops);
}

void CDLongAudioSource::pollPlayerEvents() {
    // The player is polled before the delegate test, so polling happens even with no delegate set.
    if (audioSourcePlayer_ && audioSourcePlayer_->pollFinished() && delegate_) {
        delegate_->cdAudioSourceDidFinishPlaying(this);
    }
}

void CDLongAudioSource::audioPlayerBeginInterruption() {
    // Only a sounding player sets the flag, so music that was already paused stays paused when the
    // interruption ends.
    if (!audioSourcePlayer_ || !audioSourcePlayer_->isPlaying()) return;
    audioSourcePlayer_->pause();
    interruptedWhilePlaying_ = true;
}

void CDLongAudioSource::audioPlayerEndInterruption(bool allowedToPlay) {
    if (!interruptedWhilePlaying_) return;
    // Cleared even when playing is not allowed, so a repeated call cannot start the music later.
    interruptedWhilePlaying_ = false;
    if (allowedToPlay && audioSourcePlayer_) audioSourcePlayer_->play();
}

}  // namespace audio
