#include "CCVideoPlayer.h"

#include <sys/stat.h>

#include <cstdio>

#include "ClientSettings.h"
#include "MoviePlayerStandIn.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

// Holds one reference, taken in playAt and given back in dropStandIn.
MoviePlayerStandIn* g_standIn = nullptr;  // retained while showing
CCVideoPlayerDelegate* g_delegate = nullptr;  // not owned
bool g_noSkip = false;
bool g_playing = false;

bool isRegularFile(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes while a directory does not.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// Takes the stand-in off the screen; answers whether one was showing.
bool dropStandIn() {
    if (!g_standIn) return false;
    MoviePlayerStandIn* standIn = g_standIn;
    // Cleared before stop(), so a standInFinished call made from inside it would no longer match
    // and would return at once.
    g_standIn = nullptr;
    standIn->stop();
    standIn->release();
    return true;
}

void playAt(const std::string& path) {
    g_playing = true;
    if (g_delegate) g_delegate->movieStartsPlaying();
    MoviePlayerStandIn* standIn =
        MoviePlayerStandIn::create(path, client::ClientSettings::shared().introDuration);
    if (!standIn) {
        g_playing = false;
        return;
    }
    dropStandIn();
    g_standIn = standIn;
    g_standIn->retain();
    g_standIn->start();
}

}  // namespace

void CCVideoPlayer::playMovieWithFile(const char* name) {
    if (!name || !*name) return;
    const std::string documents = engine::CCFileUtils::sharedFileUtils()->getWritablePath();
    // Order is precedence: the first regular file wins. The name is appended directly, so the
    // writable path has to end in a slash.
    const std::string candidates[] = {
        documents + name,
        documents + client::ClientSettings::shared().bundleIdentifier + "/" + name,
    };
    for (const std::string& path : candidates) {
        if (isRegularFile(path)) {
            playMovieWithPath(path.c_str());
            return;
        }
    }
    playMovieWithResourceFile(name);
}

void CCVideoPlayer::playMovieWithResourceFile(const char* name) {
    const std::string text = name ? name : "";
    // Splits at the first dot, and playMovieWithName joins the halves with a dot again: "a.b.mp4"
    // becomes "a" and "b.mp4", then "a.b.mp4".
    const size_t dot = text.find('.');
    if (dot == std::string::npos) {
        std::fprintf(stderr, "movie: \"%s\" has no type (no \".\"); nothing plays\n", text.c_str());
        return;
    }
    playMovieWithName(text.substr(0, dot).c_str(), text.substr(dot + 1).c_str());
}

void CCVideoPlayer::playMovieWithName(const char* name, const char* type) {
    const std::string relative = std::string(name ? name : "") + "." + (type ? type : "");
    auto* files = dynamic_cast<engine::CCFileUtilsLinux*>(engine::CCFileUtils::sharedFileUtils());
    // With any other file utilities class the cast gives null and the path is relative to the
    // working directory.
    const std::string path = files ? files->getResourceRoot() + relative : relative;
    if (!isRegularFile(path)) {
        std::fprintf(stderr, "movie: %s is not in the bundle; nothing plays\n", relative.c_str());
        return;
    }
    playMovieWithPath(path.c_str());
}

void CCVideoPlayer::playMovieWithPath(const char* path) {
    if (!path || !isRegularFile(path)) return;
    playAt(path);
}

void CCVideoPlayer::setDelegate(CCVideoPlayerDelegate* delegate) { g_delegate = delegate; }

void CCVideoPlayer::setNoSkip(bool noSkip) { g_noSkip = noSkip; }

bool CCVideoPlayer::isNoSkip() { return g_noSkip; }

void CCVideoPlayer::userCancelPlaying() {
    if (!g_noSkip) cancelPlaying();
}

void CCVideoPlayer::cancelPlaying() {
    // With nothing showing the delegate is not called, so a second cancel does not report a second
    // finish.
    if (!dropStandIn()) return;
    if (g_delegate) g_delegate->moviePlaybackFinished();
}

void CCVideoPlayer::pause() {
    if (g_standIn) g_standIn->setPaused(true);
}

void CCVideoPlayer::resume() {
    if (g_standIn) g_standIn->setPaused(false);
}

bool CCVideoPlayer::isPlaying() { return g_playing; }

bool CCVideoPlayer::isPaused() { return g_standIn && g_standIn->isPaused(); }

std::string CCVideoPlayer::playingPath() { return g_standIn ? g_standIn->path() : std::string(); }

void CCVideoPlayer::updateOrientationWithOrientation(int) {}

void CCVideoPlayer::standInFinished(MoviePlayerStandIn* standIn) {
    if (standIn != g_standIn) return;
    g_playing = false;
    dropStandIn();
    // Called last, so a delegate that starts the next movie from here does not have it dropped
    // again.
    if (g_delegate) g_delegate->moviePlaybackFinished();
}

void CCVideoPlayer::reset() {
    dropStandIn();
    g_playing = false;
    g_noSkip = false;
    g_delegate = nullptr;
}
