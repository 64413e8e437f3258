#pragma once

/// The movie entry game code calls: hands the path to the application
/// controller's playVideo (cancel any movie, allow skipping, play the file).
class IOSPlayVideo {
public:
    static void playVideoForIOS(const char* path);
};
