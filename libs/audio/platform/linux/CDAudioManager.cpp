/*
 * Runs the sound engine and two long-audio channels, the left of which plays the background music,
 * as one process-wide manager. The manager is made on demand or on a helper thread, and end()
 * takes it down so that a later call can make a new one. Its mode picks the audio session's
 * category and whether music may play at all, a flag that playing and resuming both consult.
 * Losing the foreground and audio interruptions each stop the channels and have a counterpart that
 * restores them, so those calls work in pairs.
 */
#include "platform/linux/CDAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/linux/CDAudioLock.h"
#include "platform/linux/CDNotify.h"
#include "platform/linux/CDSoundEngine.h"

namespace audio {

const char* const kCDN_AudioManagerInitialised = "kCDN_AudioManagerInitialised";

namespace {

const char* const kWillResignActive = "UIApplicationWillResignActiveNotification";
const char* const kDidBecomeActive = "UIApplicationDidBecomeActiveNotification";
const char* const kWillTerminate = "UIApplicationWillTerminateNotification";

// Guards the shared pointer and the configured mode. The state is atomic so that
// sharedManagerState() can read it without waiting for a manager under construction. The helper
// thread takes this lock itself, so it must never be joined while the lock is held.
std::mutex s_managerLock;
CDAudioManager* s_sharedManager = nullptr;
std::atomic<int> s_managerState{kAMStateUninitialised};
tAudioManagerMode s_configuredMode = kAMM_FxPlusMusicIfNoOtherAudio;
bool s_configured = false;
std::thread s_initialiser;

constexpr int kReactivationRetries = 10;
constexpr auto kReactivationWait = std::chrono::milliseconds(500);

}  // namespace

// Read only when a manager is made; one that already exists keeps its mode.
void CDAudioManager::configure(tAudioManagerMode mode) {
    std::lock_guard<std::mutex> lock(s_managerLock);
    s_configuredMode = mode;
    s_configured = true;
}

// The constructor runs under the lock, so nothing it reaches may call back into sharedManager() or
// configure(). The notification goes out after the lock is released, because an observer may well
// ask for the manager and std::mutex cannot be taken twice by one thread.
CDAudioManager* CDAudioManager::sharedManager() {
    CDAudioManager* made = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_managerLock);
        if (s_sharedManager) return s_sharedManager;
        s_sharedManager = new CDAudioManager(s_configured ? s_configuredMode : kAMM_FxPlusMusicIfNoOtherAudio);
        s_managerState = kAMStateInitialised;
        made = s_sharedManager;
        // Streams and the OpenAL device are closed before OpenAL's own shutdown at exit.
        static std::once_flag atExit;
        // Registered once per process, even if the manager is ended and made again; end() does
        // nothing to release when no manager exists.
        std::call_once(atExit, [] { std::atexit(&CDAudioManager::end); });
    }
    CDPostNotification(kCDN_AudioManagerInitialised);
    return made;
}

tAudioManagerState CDAudioManager::sharedManagerState() {
    return static_cast<tAudioManagerState>(s_managerState.load());
}

void CDAudioManager::initAsynchronously(tAudioManagerMode mode) {
    {
        std::lock_guard<std::mutex> lock(s_managerLock);
        // A call while a manager exists or is being made changes nothing, its mode included. Check
        // and state change share one lock, so two callers cannot both start a thread.
        if (s_managerState != kAMStateUninitialised) return;
        s_managerState = kAMStateInitialising;
        s_configuredMode = mode;
        s_configured = true;
    }
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (s_initialiser.joinable()) s_initialiser.join();
    // If another thread calls sharedManager() first, that call makes the manager with the mode
    // stored above and this thread merely finds it.
    s_initialiser = std::thread([] { sharedManager(); });
}

void CDAudioManager::end() {
    // Waits for a pending start first; otherwise the helper thread could make a manager after this
    // function had cleared the pointer.
    if (s_initialiser.joinable()) s_initialiser.join();
    CDAudioManager* manager = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_managerLock);
        manager = s_sharedManager;
        s_sharedManager = nullptr;
        s_managerState = kAMStateUninitialised;
        s_configured = false;
    }
    // Released outside the lock and after the pointer is cleared, so a sharedManager() call in the
    // meantime gets a new manager instead of the one going away.
    if (manager) manager->release();
}

namespace {

void onBadAlContext(void* manager) { static_cast<CDAudioManager*>(manager)->badAlContextHandler(); }
void onWillResignActive(void* manager) { static_cast<CDAudioManager*>(manager)->applicationWillResignActive(); }
void onDidBecomeActive(void* manager) { static_cast<CDAudioManager*>(manager)->applicationDidBecomeActive(); }
void onWillTerminate(void* manager) { static_cast<CDAudioManager*>(manager)->applicationWillTerminate(); }

}  // namespace

// The order matters. setMode touches only the session and the mode's own fields, so it can run
// before the engine exists. The engine comes before the channels, whose sources live in its
// context, and the observer is added last because its handler uses both.
CDAudioManager::CDAudioManager(tAudioManagerMode mode) {
    CDAudioSession::sharedSession()->setDelegate(this);
    setMode(mode);
    soundEngine_ = new CDSoundEngine();
    audioSourceChannels_[kASC_Left] = new CDLongAudioSource(true);
    audioSourceChannels_[kASC_Right] = new CDLongAudioSource(false);
    backgroundMusic_ = audioSourceChannels_[kASC_Left];
    backgroundMusic_->setDelegate(this);
    CDAddNotificationObserver(kCDN_BadAlContext, this, &onBadAlContext);
}

CDAudioManager::~CDAudioManager() {
    // Observers go first, so no notification reaches a manager that is partly taken apart.
    CDRemoveNotificationObserver(kCDN_BadAlContext, this);
    if (_isObservingAppEvents) {
        CDRemoveNotificationObserver(kWillResignActive, this);
        CDRemoveNotificationObserver(kDidBecomeActive, this);
        CDRemoveNotificationObserver(kWillTerminate, this);
    }
    // Cleared only if still this manager, since a newer one may have registered itself already.
    if (CDAudioSession::sharedSession()->delegate() == this) CDAudioSession::sharedSession()->setDelegate(nullptr);
    // The players' sources belong to the sound engine's context: they go first.
    for (CDLongAudioSource*& channel : audioSourceChannels_) {
        // Someone else may still hold the channel after the release, and it must not call back
        // into a destroyed manager.
        channel->setDelegate(nullptr);
        channel->release();
        channel = nullptr;
    }
    backgroundMusic_ = nullptr;
    delete soundEngine_;
}

// Sets what may start from now on; music already playing is not stopped here.
void CDAudioManager::setMode(tAudioManagerMode mode) {
    _mode = mode;
    switch (mode) {
        case kAMM_FxOnly:
            _audioSessionCategory = CDAudioSessionCategory::Ambient;
            willPlayBackgroundMusic_ = false;
            break;
        case kAMM_FxPlusMusic:
            _audioSessionCategory = CDAudioSessionCategory::SoloAmbient;
            willPlayBackgroundMusic_ = true;
            break;
        case kAMM_MediaPlayback:
            _audioSessionCategory = CDAudioSessionCategory::Playback;
            willPlayBackgroundMusic_ = true;
            break;
        case kAMM_PlayAndRecord:
            _audioSessionCategory = CDAudioSessionCategory::PlayAndRecord;
            willPlayBackgroundMusic_ = true;
            break;
        default:
            // Decided by what is playing at this moment: with other audio running, the category is
            // Ambient and playBackgroundMusic loads its file but stays silent. The question is
            // asked again when the application becomes active.
            if (isOtherAudioPlaying()) {
                _audioSessionCategory = CDAudioSessionCategory::Ambient;
                willPlayBackgroundMusic_ = false;
            } else {
                _audioSessionCategory = CDAudioSessionCategory::SoloAmbient;
                willPlayBackgroundMusic_ = true;
            }
            break;
    }
    audioSessionSetCategory(_audioSessionCategory);
}

bool CDAudioManager::isOtherAudioPlaying() const { return CDAudioSession::sharedSession()->isOtherAudioPlaying(); }

bool CDAudioManager::isDeviceMuted() const { return CDAudioSession::sharedSession()->audioRoute().empty(); }

bool CDAudioManager::audioSessionSetCategory(CDAudioSessionCategory category) {
    return CDAudioSession::sharedSession()->setCategory(category);
}

bool CDAudioManager::audioSessionSetActive(bool active) {
    const bool ok = CDAudioSession::sharedSession()->setActive(active);
    // A refused request leaves the flag at its previous value.
    if (ok) _audioSessionActive = active;
    return ok;
}

void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop) {
    backgroundMusic_->load(filePath);
    // -1 repeats without end, 0 plays the file once. The file and loop count are set even when the
    // mode or mute keeps the music from starting.
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    if (willPlayBackgroundMusic_ && !_mute) backgroundMusic_->play();
}

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath) { backgroundMusic_->load(filePath); }

void CDAudioManager::stopBackgroundMusic() { backgroundMusic_->stop(); }

void CDAudioManager::pauseBackgroundMusic() { backgroundMusic_->pause(); }

void CDAudioManager::resumeBackgroundMusic() {
    // Only paused music continues; after a plain stop this does nothing.
    if (!willPlayBackgroundMusic_ || _mute || !backgroundMusic_->paused()) return;
    backgroundMusic_->resume();
}

void CDAudioManager::rewindBackgroundMusic() { backgroundMusic_->rewind(); }

bool CDAudioManager::isBackgroundMusicPlaying() const { return backgroundMusic_->isPlaying(); }

void CDAudioManager::setMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    soundEngine_->setMute(mute);
    for (CDLongAudioSource* channel : audioSourceChannels_) channel->setMute(mute);
}

void CDAudioManager::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    soundEngine_->setEnabled(enabled);
    for (CDLongAudioSource* channel : audioSourceChannels_) channel->setEnabled(enabled);
}

void CDAudioManager::setBackgroundMusicCompletionListener(engine::CCObject* listener,
                                                          engine::CallFuncSelector selector) {
    // The listener is not retained, so its owner has to clear it with null before it goes away.
    backgroundMusicCompletionListener_ = listener;
    backgroundMusicCompletionSelector_ = selector;
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {
    // The source is not looked at: the constructor makes the manager the delegate of the
    // background channel alone.
    if (backgroundMusicCompletionListener_ && backgroundMusicCompletionSelector_) {
        (backgroundMusicCompletionListener_->*backgroundMusicCompletionSelector_)();
    }
}

void CDAudioManager::setResignBehavior(tAudioManagerResignBehavior behavior, bool autoHandle) {
    // Observers are added at most once. A later call with autoHandle false changes the behaviour
    // but leaves them in place.
    if (autoHandle && !_isObservingAppEvents) {
        CDAddNotificationObserver(kWillResignActive, this, &onWillResignActive);
        CDAddNotificationObserver(kDidBecomeActive, this, &onDidBecomeActive);
        CDAddNotificationObserver(kWillTerminate, this, &onWillTerminate);
        _isObservingAppEvents = true;
    }
    _resignBehavior = behavior;
}

CDLongAudioSource* CDAudioManager::audioSourceForChannel(tAudioSourceChannel channel) {
    // Keeps the array index in range; other values give null, and audioSourceLoad then loads
    // nothing.
    return (channel == kASC_Left || channel == kASC_Right) ? audioSourceChannels_[channel] : nullptr;
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, tAudioSourceChannel channel) {
    CDLongAudioSource* source = audioSourceForChannel(channel);
    // The left channel is the same object as the background music, so loading into it replaces the
    // music.
    if (source) source->load(filePath);
    return source;
}

void CDAudioManager::update(float) {
    for (CDLongAudioSource* channel : audioSourceChannels_) channel->pollPlayerEvents();
}

void CDAudioManager::applicationWillResignActive() {
    _resigned = true;
    audioSessionSetCategory(CDAudioSessionCategory::Ambient);
    switch (_resignBehavior) {
        case kAMRBStopPlay:
            for (CDLongAudioSource* channel : audioSourceChannels_) {
                // Position and mark are taken before stop(), which ends playback. A silent channel
                // has its mark cleared, so one left from an earlier round cannot start it on
                // return.
                if (channel->isPlaying()) {
                    channel->systemPaused = true;
                    channel->systemPauseLocation = channel->currentTime();
                } else {
                    channel->systemPaused = false;
                }
                channel->stop();
            }
            break;
        case kAMRBStop:
            for (CDLongAudioSource* channel : audioSourceChannels_) channel->stop();
            break;
        default:
            break;
    }
}

void CDAudioManager::applicationDidBecomeActive() {
    // An activation without a resign before it, such as one at launch, is ignored.
    if (!_resigned) return;
    _resigned = false;
    // Undoes the Ambient category and decides anew whether music may play, so this must precede
    // the test below. If another application has started audio meanwhile, the default mode leaves
    // the music off.
    setMode(_mode);
    if (_resignBehavior == kAMRBStopPlay && willPlayBackgroundMusic_) {
        for (CDLongAudioSource* channel : audioSourceChannels_) {
            if (!channel->systemPaused) continue;
            channel->resume();
            channel->systemPaused = false;
        }
    }
}

void CDAudioManager::applicationWillTerminate() { stopBackgroundMusic(); }

void CDAudioManager::beginInterruption() {
    // A second begin without an end is ignored, so the channels are told once per interruption.
    if (_interrupted) return;
    _interrupted = true;
    for (CDLongAudioSource* channel : audioSourceChannels_) channel->audioPlayerBeginInterruption();
    audioSessionSetActive(false);
    // Covers the query and the change of context together, so no other thread's OpenAL work falls
    // between them.
    CDAudioGuard guard;
    if (alcGetCurrentContext() != nullptr) alcMakeContextCurrent(nullptr);
}

void CDAudioManager::endInterruption() {
    if (!_interrupted) return;
    _interrupted = false;
    bool active = audioSessionSetActive(true);
    // One attempt above plus at most ten here, each after a requested wait of 500 ms: about 5
    // seconds if the session keeps refusing. The steps below run even then.
    for (int retry = 0; !active && retry < kReactivationRetries; ++retry) {
        CDAudioSession::sharedSession()->waitBeforeRetry(kReactivationWait);
        active = audioSessionSetActive(true);
    }
    {
        CDAudioGuard guard;
        // The context is put back before the channels are told, since their sources need it to
        // play. One that is already current is left alone.
        if (alcGetCurrentContext() == nullptr && soundEngine_->openALContext()) {
            alcMakeContextCurrent(static_cast<ALCcontext*>(soundEngine_->openALContext()));
        }
    }
    for (CDLongAudioSource* channel : audioSourceChannels_) {
        // The argument is false only for a background music channel while the mode forbids music.
        channel->audioPlayerEndInterruption(!channel->backgroundMusic() || willPlayBackgroundMusic_);
    }
}

void CDAudioManager::badAlContextHandler() {
    // Gives an interruption whose end was not reported a second chance to finish. Outside an
    // interruption, or with a context current, the notification changes nothing.
    if (_interrupted && alcGetCurrentContext() == nullptr) endInterruption();
}

}  // namespace audio
