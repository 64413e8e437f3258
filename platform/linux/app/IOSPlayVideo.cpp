/*
 * Forwards the path as given and keeps no state of its own.
 */
#include "IOSPlayVideo.h"

#include "AppController.h"

void IOSPlayVideo::playVideoForIOS(const char* path) { AppController::playVideo(path); }
