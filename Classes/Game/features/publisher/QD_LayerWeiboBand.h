#pragma once

#include <cstdint>

#include "model/publisher/TouchForwarding.h"
#include "ui/frame/detail/NamedMemberWindow.h"

// The window that offers binding a microblog account before sharing: a
// title, a text, a button for each service, which starts its binding and
// closes the window, and a close item. Added straight to the running scene,
// it sits at touch priority -128, swallows every touch and hands them to its
// own buttons (the buttons while visible, the close menu always).
class QD_LayerWeiboBand : public socialui::NamedMemberWindow {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_warning_share_2.ccbi";
    static constexpr int kTouchPriority = -128;

    static QD_LayerWeiboBand* create();
    bool init() override;
    /// Sets "m_title" and "text_message".
    void setString(const char* title, const char* text);
    uint16_t getType() const { return m_nType; }
    void setType(uint16_t type) { m_nType = type; }

    void onSinaClick(engine::CCObject* sender, unsigned int event);
    void onTcClick(engine::CCObject* sender, unsigned int event);
    void onCloseClick(engine::CCObject* sender);

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    uint16_t m_nType = 0;
    TouchForwarding m_touches;
};
