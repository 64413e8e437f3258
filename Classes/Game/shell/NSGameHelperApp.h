#pragma once

// The shared UI helpers' forwards to the platform and the engine application.
// They are defined with the application (NSGameHelperApp.cpp, built into
// client_app beside the classes they call), and only the application calls
// them.
namespace NSGameHelper {

/// Starts the city-name lookup (OCandCppHelper::RequestCityName).
void RequestCityName();
/// Goes to the login road: the login music and the login background
/// (AppDelegate::goLogin).
void GotoCreateRole();
/// Plays the intro movie "video/video1.mp4" (IOSPlayVideo::playVideoForIOS).
void playVideo();

}  // namespace NSGameHelper
