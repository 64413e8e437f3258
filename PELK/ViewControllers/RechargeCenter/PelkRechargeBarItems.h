#pragma once

// What every recharge screen shares: the bar's return button
// ("pelk_return.png", 27 x 20) and the SDK logo as title view (100 x 30 on a
// phone, 122 x 36 on a pad), and the screens' short messages (3000 ms).

#include <functional>
#include <memory>
#include <string>

#include "UIButton.h"
#include "UIImageView.h"

namespace pelkrecharge {

std::shared_ptr<uikit::UIButton> makeReturnButton(std::function<void()> action);
std::shared_ptr<uikit::UIImageView> makeLogo();
/// The waiting overlay: a half-dark view that swallows taps, holding a
/// white round spinner (37 x 37) as its only subview.
std::shared_ptr<uikit::UIView> makeWaitingOverlay(const uikit::UIRect& frame);
/// Places the overlay over `root` with its spinner centred, and adds it.
void showWaitingOverlay(uikit::UIView& overlay, uikit::UIView& root);
/// A toast of 3000 ms.
void toast(const std::string& text);
/// Whether a status-bar orientation is landscape (3 and 4).
inline bool isLandscape(int orientation) { return orientation == 3 || orientation == 4; }

constexpr const char* kNetworkFailure = "网络连接失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!";

}  // namespace pelkrecharge
