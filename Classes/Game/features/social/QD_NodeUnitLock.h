#pragma once

#include "features/social/QD_NodeSettingRow.h"

// The settings row of the screen lock (kept as the user default "LockScreen")
// and of the night reminders (the role's night mute, set by the server).
class QD_NodeUnitLock : public QD_NodeSettingRow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_setting_unit07.ccbi";
    /// Seconds the waiting indicator covers a reminder change.
    static constexpr float kWaitSeconds = 600.0f;
    static QD_NodeUnitLock* create();
    QD_NodeUnitLock();
    ~QD_NodeUnitLock() override;
    bool init() override;

    void onTimeTipOpenClick(engine::CCObject* sender, unsigned int event);
    void onTimeTipCloseClick(engine::CCObject* sender, unsigned int event);
    void onLockScreenOpenClick(engine::CCObject* sender, unsigned int event);
    void onLockScreenCloseClick(engine::CCObject* sender, unsigned int event);
    /// 10151: the night-mute flag as the role record now holds it.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    void showNightMute(bool muted);
    void showLockScreen(bool on);
};
