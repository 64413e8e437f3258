// The shared UI helpers' forwards to the platform and the engine
// application. They live in the application library with the classes they
// call (the intro movie entry and the AppDelegate).

#include "model/base/NSGameHelper.h"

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
