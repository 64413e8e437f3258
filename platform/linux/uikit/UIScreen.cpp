/*
 * Answers screen questions in points from the GL frame size, with the client settings able to
 * override the bounds, the idiom and the orientation. An orientation set at run time takes
 * precedence over the setting until resetForTests clears it.
 */
#include "UIScreen.h"

#include "ClientSettings.h"
#include "platform/linux/CCEGLView.h"
#include "support/CCNotificationCenter.h"

namespace uikit {
namespace {

int& orientationOverride()
{
    static int orientation = 0;  // 0: the setting's
    return orientation;
}

engine::CCSize frameSize()
{
    const engine::CCSize size = engine::CCEGLView::sharedOpenGLView()->getFrameSize();
    if (size.width > 0 && size.height > 0) return size;
    // Stands in while the view reports no usable size, which also keeps bounds() from being empty.
    return engine::CCSize(640, 960);
}

}  // namespace

bool UIScreen::isPad()
{
    const std::string& idiom = client::ClientSettings::shared().sdkIdiom;
    if (idiom == "pad") return true;
    if (idiom == "phone") return false;
    return frameSize().width >= 768;
}

// Depends on the frame width alone, even where the settings give a size or idiom.
float UIScreen::scale() { return frameSize().width >= 768 ? 1.0f : 2.0f; }

UIRect UIScreen::bounds()
{
    const client::ClientSettings& settings = client::ClientSettings::shared();
    // Both sides have to be set; otherwise the frame size is used.
    if (settings.sdkScreenWidth > 0 && settings.sdkScreenHeight > 0) {
        return {0, 0, static_cast<float>(settings.sdkScreenWidth), static_cast<float>(settings.sdkScreenHeight)};
    }
    const engine::CCSize size = frameSize();
    const float s = scale();
    return {0, 0, size.width / s, size.height / s};
}

int UIScreen::statusBarOrientation()
{
    const int forced = orientationOverride();
    return forced != 0 ? forced : client::ClientSettings::shared().sdkStatusBarOrientation;
}

void UIScreen::setStatusBarOrientation(int orientation)
{
    // Stored before posting, so an observer that asks for the orientation gets the new one.
    orientationOverride() = orientation;
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(kWillChangeStatusBarOrientation);
}

void UIScreen::resetForTests() { orientationOverride() = 0; }

}  // namespace uikit
