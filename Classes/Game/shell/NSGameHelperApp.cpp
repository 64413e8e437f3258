/*
 * Passes three requests of the shared UI helpers straight on to the platform classes and the
 * application, without keeping state.
 */
#include "shell/NSGameHelperApp.h"

#include "shell/AppDelegate.h"
#include "IOSPlayVideo.h"
#include "OCandCppHelper.h"

namespace NSGameHelper {

namespace {
constexpr const char* kIntroMovie = "video/video1.mp4";
}

void RequestCityName() { OCandCppHelper::RequestCityName(); }

void GotoCreateRole() { AppDelegate::goLogin(); }

void playVideo() { IOSPlayVideo::playVideoForIOS(kIntroMovie); }

}  // namespace NSGameHelper
