#pragma once

// The intro movie player. Linux has no video decoder among the project's
// libraries, so a found movie file is "played" by a stand-in: a black layer
// over the running scene that takes every touch, finishes after the
// configured duration (setting "introDuration") or on a tap unless noSkip is
// set, and pauses with the application. The file lookup is the phone's:
// Documents, then Documents/<bundle identifier>/, then the bundle; a movie
// found nowhere plays nothing and the delegate is not told. Main thread only.

#include <string>

class MoviePlayerStandIn;

/// Told when a movie starts and when it has finished (ended, skipped or
/// cancelled).
class CCVideoPlayerDelegate {
public:
    virtual ~CCVideoPlayerDelegate() = default;
    virtual void movieStartsPlaying() = 0;
    virtual void moviePlaybackFinished() = 0;
};

class CCVideoPlayer {
public:
    /// Documents/name, then Documents/<bundle identifier>/name, else
    /// playMovieWithResourceFile(name).
    static void playMovieWithFile(const char* name);
    /// The bundle's resource; a name without "." plays nothing.
    static void playMovieWithResourceFile(const char* name);
    static void playMovieWithName(const char* name, const char* type);
    /// Plays the file at path when it exists.
    static void playMovieWithPath(const char* path);

    /// Not owned; null for none.
    static void setDelegate(CCVideoPlayerDelegate* delegate);
    static void setNoSkip(bool noSkip);
    static bool isNoSkip();
    /// A skip: cancels unless noSkip is set.
    static void userCancelPlaying();
    /// Stops the movie now playing, if any, and tells the delegate it finished.
    static void cancelPlaying();
    static void pause();
    static void resume();
    static bool isPlaying();
    /// A movie shows and is paused (the application is in the background).
    static bool isPaused();
    /// The path of the movie now showing; "" when none.
    static std::string playingPath();
    /// Portrait only on Linux: nothing to turn.
    static void updateOrientationWithOrientation(int orientation);

    /// Called by the stand-in when its time is up.
    static void standInFinished(MoviePlayerStandIn* standIn);
    /// Drops a showing stand-in without telling anyone (tests, shutdown).
    static void reset();
};
