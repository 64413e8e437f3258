#pragma once

// The Linux twin of the phone's application delegate. It takes the surface
// the program opened as its GL view, checks the network (an alert with a
// retry when there is none), starts the engine application, then clears the
// badge, sends the one-time install ping and registers with the
// messaging-app client. It is the movie player's delegate and the target of
// the life-cycle events (tests call the hooks; windowed runs have SDL's
// window events drive them), and the messaging app's delegate. The phone's root view controller has no
// counterpart: the Linux client is portrait only and never rotates.

#include <memory>
#include <string>
#include <vector>

#include "AlertService.h"
#include "CCVideoPlayer.h"
#include "MessagingAppClient.h"
#include "cocoa/CCObject.h"
#include "platform/linux/gl/GLSurface.h"

namespace engine {
class CCApplication;
class CCNode;
}

namespace client {
class FrameCapture;
}

class PelkRunLoop;
namespace uikit {
class UIKitOverlay;
}  // namespace uikit

class AppController : public engine::CCObject,
                      public client::AlertDelegate,
                      public CCVideoPlayerDelegate,
                      public MessagingAppDelegate {
public:
    static constexpr int kNetworkAlertTag = 1;
    static constexpr const char* kNoNetworkMessage = "请检测网络是否正确";

    /// application: the engine application to start (not owned). surface:
    /// handed to the shared GL view at launch (may be null when the view
    /// already has one). captureFrame/captureEveryFrame as the program's
    /// --save-frame asks (0 and false: none).
    AppController(engine::CCApplication* application, std::unique_ptr<engine::platform::GLSurface> surface,
                  unsigned int captureFrame = 0, bool captureEveryFrame = false);
    ~AppController() override;

    /// The one controller alive; null when none.
    static AppController* shared();

    /// The launch steps, in the phone's order; true.
    bool didFinishLaunching();
    /// Starts the engine when the network is reachable, else shows the alert.
    void checkWiFiVK();
    void alertClicked(int tag, int buttonIndex) override;
    /// The publisher SDK's login-success notification.
    void loginSuccess(engine::CCObject* object);
    /// Cancels any movie, allows skipping and plays the file.
    static void playVideo(const char* path);

    /// A URL the system opened the application with: handed to the
    /// messaging-app client with this controller as its delegate; true.
    bool handleOpenURL(const std::string& url);
    /// The same with the opening application; the client's answer.
    bool openURL(const std::string& url, const std::string& sourceApplication, const std::string& annotation);
    /// The messaging app's requests are accepted and ignored.
    void onReq(const MessagingAppMessage&) override {}
    /// A share answered with success (a send-message response, error code 0)
    /// is reported to the sharing glue; other answers are ignored.
    void onResp(const MessagingAppMessage& response) override;

    void movieStartsPlaying() override {}
    void moviePlaybackFinished() override;

    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidReceiveMemoryWarning();
    /// A window event as the life cycle reads it: focus lost or gained is
    /// resign or become active; minimised or restored is background or
    /// foreground.
    void onWindowEvent(engine::platform::WindowEvent event);
    /// A local notification arrived: the badge goes down by one.
    void didReceiveLocalNotification();
    /// A remote notification arrived: an alert titled "通知" with its text.
    void didReceiveRemoteNotification(const std::string& alertText);
    /// The system delivered a push token, described as "<0a1b 2c3d ...>": kept
    /// as plain hexadecimal text (OCandCppHelper::setDeviceTocken). The
    /// client never asks for one itself.
    void didRegisterForRemoteNotificationsWithDeviceToken(const std::string& description);

    /// A node visited after the scene in every frame once the engine runs
    /// (the program's walk); retained. Set before didFinishLaunching.
    void setFrameHook(engine::CCNode* hook);

    bool engineStarted() const { return m_bEngineStarted; }
    int iconBadgeNumber() const { return m_nBadge; }
    bool statusBarHidden() const { return m_bStatusBarHidden; }
    bool multipleTouchEnabled() const { return m_bMultipleTouch; }

    /// Once the frames are over: reads the last frame when it is the one
    /// kept and was stepped without drawing (FrameCapture::readLastFrame).
    void readLastFrame();
    /// The read-back frame (RGBA8 rows top first); empty when none was read.
    const std::vector<unsigned char>& capturedPixels() const;
    int capturedWidth() const;
    int capturedHeight() const;

    /// The install ping's URL for the current settings and device profile.
    static std::string installPingUrl();

private:
    void sendInstallPing();

    engine::CCApplication* m_pApplication;  // not owned
    std::unique_ptr<engine::platform::GLSurface> m_surface;
    engine::platform::GLSurface* m_pSurface = nullptr;  // owned by the view once launched
    client::FrameCapture* m_pCapture = nullptr;         // retained
    engine::CCNode* m_pFrameHook = nullptr;             // retained
    PelkRunLoop* m_pSdkLoop = nullptr;                  // owned; the SDK's per-frame turn
    uikit::UIKitOverlay* m_pSdkOverlay = nullptr;       // retained; draws the SDK's windows
    unsigned int m_uCaptureFrame = 0;
    bool m_bCaptureEveryFrame = false;
    bool m_bEngineStarted = false;
    bool m_bStatusBarHidden = false;
    bool m_bMultipleTouch = true;
    int m_nBadge = 0;
};
