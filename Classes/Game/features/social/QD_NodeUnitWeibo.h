#pragma once

#include "features/social/QD_NodeSettingRow.h"

// The settings row of the microblog binding: which service is bound, an
// expired authorisation, and the buttons that bind, bind again or unbind.
// It is the microblog bridge's delegate, so a finished binding refreshes it.
class QD_NodeUnitWeibo : public QD_NodeSettingRow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_setting_unit01.ccbi";
    static QD_NodeUnitWeibo* create();
    QD_NodeUnitWeibo();
    ~QD_NodeUnitWeibo() override;
    bool init() override;
    void onResetWnd() override;

    void onSinaLoginClick(engine::CCObject* sender, unsigned int event);
    void onTCLoginClick(engine::CCObject* sender, unsigned int event);
    void onLogOutClick(engine::CCObject* sender, unsigned int event);
    void onSinaReLoginClick(engine::CCObject* sender, unsigned int event);
    void onTCReLoginClick(engine::CCObject* sender, unsigned int event);
};
