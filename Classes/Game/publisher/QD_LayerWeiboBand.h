#pragma once

#include <string>

#include "social/detail/NamedMemberWindow.h"

// The window that offers binding a microblog account before sharing: a
// title, a text, and a button for each service, which starts its binding.
class QD_LayerWeiboBand : public socialui::NamedMemberWindow {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_weibo_band.ccbi";

    static QD_LayerWeiboBand* create();
    bool init() override;
    void setString(const char* title, const char* text);

    void onSinaClick(engine::CCObject* sender, unsigned int event);
    void onTCClick(engine::CCObject* sender, unsigned int event);
    void onCloseClick(engine::CCObject* sender);
};
