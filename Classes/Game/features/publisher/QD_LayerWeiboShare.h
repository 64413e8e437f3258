#pragma once

#include <cstdint>

#include "model/publisher/TouchForwarding.h"
#include "ui/frame/detail/NamedMemberWindow.h"

// The microblog share window: a prepared share text with the coin reward for
// sharing. Confirming posts the text to the bound microblog, or offers the
// binding window when none is bound and logged in; a successful post claims
// the reward (11812, answered by 11813). While it exists it is the microblog
// glue's delegate. It sits above the windows at touch priority -128,
// swallows every touch and hands them to its own buttons.
class QD_LayerWeiboShare : public socialui::NamedMemberWindow {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_warning_share.ccbi";
    static constexpr int kTouchPriority = -128;
    static constexpr int kRewardRequest = 11812;
    static constexpr int kRewardReply = 11813;

    /// Autoreleased; null when the layout cannot be read.
    static QD_LayerWeiboShare* create();
    QD_LayerWeiboShare();
    ~QD_LayerWeiboShare() override;
    bool init() override;
    void onResetWnd() override {}

    /// The share type: 0 a level-up share, else the reward's event type.
    void setType(uint16_t type) { m_nType = type; }
    uint16_t getType() const { return m_nType; }
    /// Shows the text and "<amount>金币" (a null text changes neither).
    void setString(const char* text, const char* amount);
    void setString(const std::string& text, const std::string& amount) { setString(text.c_str(), amount.c_str()); }

    void onConfirmClicked(engine::CCObject* sender, unsigned int event);
    void onBackClicked(engine::CCObject* sender, unsigned int event);
    /// The post went out: claims the reward.
    void onSuccess();
    /// The post failed: "分享失败" and the window closes.
    void onFail();
    void onServerMsgRecv(engine::CCNode* node, void* response);

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    uint16_t m_nType = 0;
    TouchForwarding m_touches;
};
