/*
 * Carries the application from launch through background and foreground, and passes outside events
 * (window changes, alert clicks, URLs, notifications, the end of a movie) on to the engine and the
 * game's helpers. Launch runs through didFinishLaunching(), which hands the surface to the GL view
 * before checkWiFiVK() starts the engine. The network alert leads back into checkWiFiVK(), so that
 * method checks what an earlier pass has already set up. Once the engine runs, the SDK overlay,
 * the frame capture and the frame hook hang under the director's notification node and are visited
 * with every frame.
 */
#include "AppController.h"

#include <cstdlib>

#include "ClientSettings.h"
#include "Common/SocketClient.h"
#include "FrameCapture.h"
#include "MessagingAppClient.h"
#include "OCandCppHelper.h"
#include "PelkPlatform.h"
#include "TextMessageGateway.h"
#include "UIKitOverlay.h"
#include "Utility/PelkRunLoop.h"
#include "model/base/NSGameHelper.h"
#include "CCDirector.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "platform/CCApplication.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/CCEGLView.h"
#include "features/login/QD_VKManager.h"
#include "features/publisher/QD_WeChatManager.h"
#include "support/CCNotificationCenter.h"
#include "support/CCUserDefault.h"

namespace {
// Points to the controller constructed last; not an owning pointer.
AppController* g_controller = nullptr;
}  // namespace

AppController::AppController(engine::CCApplication* application,
                             std::unique_ptr<engine::platform::GLSurface> surface, unsigned int captureFrame,
                             bool captureEveryFrame)
    : m_pApplication(application),
      m_surface(std::move(surface)),
      m_uCaptureFrame(captureFrame),
      m_bCaptureEveryFrame(captureEveryFrame) {
    // Taken before launch moves m_surface into the GL view, which leaves the unique_ptr null.
    // checkWiFiVK() needs the surface after that, for the frame capture.
    m_pSurface = m_surface.get();
    g_controller = this;
}

AppController::~AppController() {
    // A controller made later may have replaced this one as the shared instance; then its pointer
    // must stay.
    if (g_controller == this) g_controller = nullptr;
    // The window handler, the movie delegate, the URL opener and the login observer were all
    // registered with a raw pointer to this object. They are withdrawn before anything is
    // released, so that no event arrives at a half-destroyed controller.
    engine::CCEGLView::sharedOpenGLView()->setWindowEventHandler(nullptr, nullptr);
    CCVideoPlayer::setDelegate(nullptr);
    MessagingAppClient::setUrlOpener(nullptr);
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this,
                                                                             PelkPlatform::kLoginSuccessNotification);
    if (m_pCapture) m_pCapture->release();
    if (m_pFrameHook) m_pFrameHook->release();
    if (m_pSdkLoop) {
        m_pSdkLoop->stop();
        m_pSdkLoop->release();
    }
    if (m_pSdkOverlay) {
        m_pSdkOverlay->disableTouches();
        m_pSdkOverlay->release();
    }
}

void AppController::setFrameHook(engine::CCNode* hook) {
    // Retaining the new hook before releasing the old one keeps the node alive when the same hook
    // is set twice.
    if (hook) hook->retain();
    if (m_pFrameHook) m_pFrameHook->release();
    m_pFrameHook = hook;
}

AppController* AppController::shared() { return g_controller; }

// Returns true even when the engine has not started. Without a network checkWiFiVK() shows its
// alert and returns, the remaining steps here still run, and a retry from the alert can start the
// engine later.
bool AppController::didFinishLaunching() {
    // The window and its GL view: the surface the program opened.
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    // With no surface of its own the controller leaves the view's current one in place.
    if (m_surface) view->setSurface(std::move(m_surface));
    view->setWindowEventHandler(
        [](engine::platform::WindowEvent event, void* user) { static_cast<AppController*>(user)->onWindowEvent(event); },
        this);
    // The game works with one touch at a time.
    m_bMultipleTouch = false;
    m_bStatusBarHidden = true;
    CCVideoPlayer::setDelegate(this);
    checkWiFiVK();
    m_nBadge = 0;
    sendInstallPing();
    const client::ClientSettings& settings = client::ClientSettings::shared();
    MessagingAppClient::registerApp(settings.messagingAppId, settings.messagingAppDescription);
    // The messaging app answers a share by opening the game with a URL.
    MessagingAppClient::setUrlOpener([this](const std::string& url) { handleOpenURL(url); });
    // The text-message composer sends through the text-message gateway.
    TextMessageGateway::install();
    return true;
}

// Can run more than once: at launch, and again for each retry from the network alert. The login
// observer is added only when it is not there yet, and a started engine ends the method before any
// node is built.
void AppController::checkWiFiVK() {
    if (!OCandCppHelper::isconnect3G()) {
        client::AlertService::shared().show("", kNoNetworkMessage, {"重试", "取消"}, kNetworkAlertTag, this);
        return;
    }
    PelkPlatform::defaultPlatform()->setViewOrientation(2);
    engine::CCNotificationCenter* center = engine::CCNotificationCenter::sharedNotificationCenter();
    if (!center->observerExisted(this, PelkPlatform::kLoginSuccessNotification))
        center->addObserver(this, static_cast<engine::CallFuncOSelector>(&AppController::loginSuccess),
                            PelkPlatform::kLoginSuccessNotification, nullptr);
    if (m_bEngineStarted || !m_pApplication) return;
    // A capture needs a surface and a request, either a frame number above 0 or every frame. It is
    // created once and kept for later passes.
    if ((m_uCaptureFrame > 0 || m_bCaptureEveryFrame) && m_pSurface && !m_pCapture)
        m_pCapture = new client::FrameCapture(m_pSurface, m_uCaptureFrame, m_bCaptureEveryFrame);
    // All visit after the scene: the SDK's windows first, so saved frames
    // show them; then the capture, so the hook may end the run after the
    // frame the capture keeps.
    engine::CCNode* notification = engine::CCNode::create();
    if (!m_pSdkOverlay) {
        m_pSdkOverlay = uikit::UIKitOverlay::create();
        m_pSdkOverlay->retain();
        m_pSdkOverlay->enableTouches();
    }
    // An earlier pass whose application start failed leaves the overlay under that pass's
    // notification node. A node has one parent at a time, so it is detached before it joins the
    // new one.
    m_pSdkOverlay->removeFromParent();
    notification->addChild(m_pSdkOverlay);
    if (m_pCapture) notification->addChild(m_pCapture);
    if (m_pFrameHook) notification->addChild(m_pFrameHook);
    engine::CCDirector::sharedDirector()->setNotificationNode(notification);
    // The engine's run without its loop: the program (or a test) drives the
    // frames once launching is done.
    if (!m_pApplication->applicationDidFinishLaunching()) return;
    engine::CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    // The SDK's replies and window slides are delivered once per frame.
    m_pSdkLoop = PelkRunLoop::start();
    // Set last: when the application reports a failed start the method has already returned, the
    // flag stays false, and a later call gets past the check above.
    m_bEngineStarted = true;
}

// The tag tells the alerts apart. A remote notification's alert uses tag 0, so its only button,
// index 0, is ignored here instead of running the network check again. For the network alert,
// index 0 is "重试" and index 1, "取消", ends the program.
void AppController::alertClicked(int tag, int buttonIndex) {
    if (tag != kNetworkAlertTag) return;
    if (buttonIndex == 0)
        checkWiFiVK();
    else
        client::AlertService::shared().terminate(0);
}

void AppController::loginSuccess(engine::CCObject*) {
    const std::string name = PelkPlatform::defaultPlatform()->getUserName();
    // An empty name means nobody is logged in, so no game login is attempted.
    if (!name.empty())
        QD_VKManager::getInstance()->login(name.c_str(), PelkPlatform::defaultPlatform()->getSessionToken());
}

// Returns true whether or not the client had anything to deliver; openURL() returns the client's
// own answer instead.
bool AppController::handleOpenURL(const std::string& url) {
    MessagingAppClient::handleOpenURL(url, this);
    return true;
}

bool AppController::openURL(const std::string& url, const std::string&, const std::string&) {
    return MessagingAppClient::handleOpenURL(url, this);
}

void AppController::onResp(const MessagingAppMessage& response) {
    if (response.kind == MessagingAppMessage::Kind::SendMessageResponse && response.errorCode == 0)
        QD_WeChatManager::getInstance()->onSendSuccess();
}

void AppController::playVideo(const char* path) {
    CCVideoPlayer::cancelPlaying();
    CCVideoPlayer::setNoSkip(false);
    CCVideoPlayer::playMovieWithFile(path);
}

// Whichever movie has finished, the game goes on to role creation.
void AppController::moviePlaybackFinished() {
    NSGameHelper::GotoCreateRole();
}

void AppController::applicationWillResignActive() { engine::CCDirector::sharedDirector()->pause(); }

void AppController::applicationDidBecomeActive() { engine::CCDirector::sharedDirector()->resume(); }

// Pauses the movie, then tells the application, then the helper; applicationWillEnterForeground()
// undoes this in the same sequence. The application may be null, in which case only the movie and
// the helper are told.
void AppController::applicationDidEnterBackground() {
    CCVideoPlayer::pause();
    if (m_pApplication) m_pApplication->applicationDidEnterBackground();
    OCandCppHelper::EnterBackGroud();
}

void AppController::applicationWillEnterForeground() {
    CCVideoPlayer::resume();
    if (m_pApplication) m_pApplication->applicationWillEnterForeground();
    OCandCppHelper::EnterFront();
}

void AppController::applicationDidReceiveMemoryWarning() { engine::CCDirector::sharedDirector()->purgeCachedData(); }

void AppController::didReceiveLocalNotification() {
    // A badge never shows below 0.
    if (m_nBadge > 0) --m_nBadge;
}

void AppController::didReceiveRemoteNotification(const std::string& alertText) {
    client::AlertService::shared().show("通知", alertText, {"取消"}, 0, this);
}

void AppController::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& description) {
    std::string token;
    // "<0a1b 2c3d>" becomes "0a1b2c3d". Spaces go wherever they stand, while tabs and line breaks
    // are removed only at the ends, by the trimming below.
    for (char c : description)
        if (c != '<' && c != '>' && c != ' ') token += c;
    const size_t first = token.find_first_not_of(" \t\r\n");
    const size_t last = token.find_last_not_of(" \t\r\n");
    // A description with nothing but brackets and blanks gives an empty token. Without the npos
    // test, substr would throw for a start beyond the end.
    token = first == std::string::npos ? "" : token.substr(first, last - first + 1);
    OCandCppHelper::setDeviceTocken(token.c_str());
}

void AppController::onWindowEvent(engine::platform::WindowEvent event) {
    using engine::platform::WindowEvent;
    // A desktop game keeps running while another window has the focus (it
    // still takes the clicks that reach it); only a minimised or hidden
    // window is a phone app sent to the background: it stops, and comes
    // back as the app comes to the front.
    switch (event) {
    case WindowEvent::FocusLost:
    case WindowEvent::FocusGained: break;
    case WindowEvent::Minimized:
        // The director is paused before the background hooks run, and on the way back it resumes
        // only after the foreground hooks have finished.
        applicationWillResignActive();
        applicationDidEnterBackground();
        break;
    case WindowEvent::Restored:
        applicationWillEnterForeground();
        applicationDidBecomeActive();
        break;
    }
}

void AppController::readLastFrame() {
    if (m_pCapture) m_pCapture->readLastFrame();
}

const std::vector<unsigned char>& AppController::capturedPixels() const {
    // The method returns a reference, so the empty result needs static storage; a local vector
    // would be gone by the time the caller reads it.
    static const std::vector<unsigned char> none;
    return m_pCapture ? m_pCapture->pixels() : none;
}

int AppController::capturedWidth() const { return m_pCapture ? m_pCapture->width() : 0; }

int AppController::capturedHeight() const { return m_pCapture ? m_pCapture->height() : 0; }

// One of the two identifiers is filled in and the other holds a fixed digit. Below system version
// 7 the MAC address is sent with idfa "0"; from 7 on mac is "0" and idfa is the advertising
// identifier, or "1" when tracking is not allowed. Version 9 without tracking thus ends in
// "/active?mac=0&idfa=1".
std::string AppController::installPingUrl() {
    const client::ClientSettings& settings = client::ClientSettings::shared();
    std::string mac = "0";
    std::string idfa;
    if (settings.systemMajorVersion < 7) {
        char* address = SocketClient::getMacAddress();
        mac = address ? address : "";
        // The address buffer belongs to the caller and is freed once copied; a null one gives an
        // empty mac, and free accepts null.
        std::free(address);
        idfa = "0";
    } else if (settings.advertisingTrackingAllowed) {
        idfa = OCandCppHelper::advertisingIdentifier();
    } else {
        idfa = "1";
    }
    // Trailing slashes are stripped because the port is appended directly to the server name.
    std::string base = settings.activationServer;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + ":" + std::to_string(settings.activationPort) + "/active?mac=" + mac + "&idfa=" + idfa;
}

// The stored flag limits the ping to one. It is set and flushed as soon as the request has been
// handed over, without waiting for the outcome, so a ping that fails is not sent again at the next
// launch.
void AppController::sendInstallPing() {
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    if (defaults->getBoolForKey("issendIdFa")) return;
    auto* request = new engine::extension::CCHttpRequest();
    request->setRequestType(engine::extension::CCHttpRequest::kHttpGet);
    request->setUrl(installPingUrl().c_str());
    request->setTag("active");
    // The reply and any failure are ignored: no target.
    engine::extension::CCHttpClient::getInstance()->send(request);
    // Balances the new above; this method keeps no reference to the request.
    request->release();
    defaults->setBoolForKey("issendIdFa", true);
    defaults->flush();
}
