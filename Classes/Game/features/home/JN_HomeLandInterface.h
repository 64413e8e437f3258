#pragma once

#include <cstdint>

#include "ui/nav/CCFunctionInterface.h"

namespace engine {
class CCArray;
}
class JN_HomeLandConfigure;
class JN_HomeLandMachineCfg;
class JN_HomeSteadData;
class JN_HomeSteadFriendData;
class JN_HomeSteadInformation;
class JN_HomeSteadLog;

// The Home Land (function type 401): it owns the player's stead, the stead of
// the friend being visited, the configuration and the player's log list
// (oldest first, at most 19 lines), sends every 202xx request, keeps the
// records current from the replies and pushes (it registers for them when it
// is made, before any Home Land window, so windows redraw from current
// records), opens the own or a friend's base, and builds the feature's
// windows with itself as their data source. Main thread only.
class JN_HomeLandInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 401;
    /// The log list keeps fewer lines than this.
    static constexpr unsigned int kLogLimit = 20;
    /// Seconds the waiting indicator of a request stays at most.
    static constexpr float kWaitSeconds = 15.0f;

    JN_HomeLandInterface();
    ~JN_HomeLandInterface() override;
    JN_HomeLandInterface(const JN_HomeLandInterface&) = delete;
    JN_HomeLandInterface& operator=(const JN_HomeLandInterface&) = delete;

    /// The entrance (JN_NodeHomeLandEntry), or null.
    QD_LayerWindow* createEntryDialog() override;
    /// The main window of the player's own stead, or null.
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// Below the limit level the toast "%d级开启"; else opens function 401.
    void onEntryClicked(engine::CCObject* sender) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// The main window of `stead` (own or a friend's); null when it cannot be built.
    virtual QD_LayerWindow* createHomeStead(JN_HomeSteadData* stead);
    /// The widget of the machine row of that number (the tutorial's for
    /// number 1); null without the row or the widget.
    virtual engine::CCNode* createMachineByNumber(uint16_t number);
    virtual engine::CCNode* createMachineByData(JN_HomeLandMachineCfg* row, bool tutorial);
    /// The log window showing `logs`, or null.
    virtual QD_LayerWindow* craeteRecordLogDialog(engine::CCArray* logs);
    virtual QD_LayerWindow* createChooseSeedDialog(uint8_t number);
    virtual QD_LayerWindow* createUnlockMachineRemindDialog(uint8_t number);
    virtual QD_LayerWindow* createMattingRemindDialog();
    virtual QD_LayerWindow* createMachineInfoByNumber(JN_HomeSteadData* stead, uint16_t number);
    /// The loading scene's first requests: 20205, then 20226.
    void onLoadingScene() override;

    JN_HomeLandConfigure* getConfigure() const { return m_pConfigure; }
    JN_HomeSteadData* getSelfStead() const { return m_pSelfStead; }
    JN_HomeSteadFriendData* getFriendStead() const { return m_pFriendStead; }
    /// The player's own stead's information.
    JN_HomeSteadInformation* getSelfHomeLandInfo() const;
    /// The player's log list (JN_HomeSteadLog, oldest first).
    engine::CCArray* getLogs() const { return m_pLogs; }
    /// The configuration's limit level is at most the role's level.
    bool isOpened() const;

    /// Visits a friend's base: the waiting indicator (15 s), registrations
    /// for 20208 and the refusal 20204, and 20207; the base opens when 20208
    /// arrives, a refusal closes the indicator and shows its error text.
    void goFriendStead(uint32_t roleId);

    // The 202xx requests; each names the reply it awaits.
    static void cs_homestead_get_info();
    static void cs_homestead_get_friend_info(uint32_t roleId);
    static void cs_homestead_unlock_machine(uint8_t number);
    static void cs_homestead_uproot_seed(uint8_t number);
    static void cs_homestead_harvest(uint8_t number);
    static void cs_homestead_seeding(uint8_t number, uint16_t seedItemId);
    static void cs_homestead_change_ger(uint64_t gerUid);
    static void cs_homestead_mating(uint32_t roleId);
    static void cs_homestead_addenergy(uint32_t roleId, uint8_t number);
    static void cs_homestead_get_log();
    static void cs_homestead_get_friend_log(uint32_t roleId);

    /// The reply ids the interface registers for, in registration order.
    static const int kReplies[10];

private:
    void sc_self_stead(SerBuffer* buf);
    void sc_friend_stead(SerBuffer* buf);
    void sc_unlock(SerBuffer* buf);
    void sc_machine_push(SerBuffer* buf);
    void sc_change_pet(SerBuffer* buf);
    void sc_mating(SerBuffer* buf);
    void sc_mating_push(SerBuffer* buf);
    void sc_add_energy(SerBuffer* buf);
    void sc_add_energy_push(SerBuffer* buf);
    void sc_logs(SerBuffer* buf);
    /// The server refused the visit (20204): its error text as a toast.
    void sc_visit_refused(SerBuffer* buf);
    /// The visit's wait ends: the indicator closes, 20208 and 20204 go unread.
    void endVisitWait();
    /// Reads one log into the list, dropping the oldest at the limit.
    void addLog(SerBuffer* buf);
    /// Moves the Home Land mark of the generals from `oldUid` to `newUid`.
    static void moveHomeLandMark(uint64_t oldUid, uint64_t newUid);

    JN_HomeLandConfigure* m_pConfigure = nullptr;      // owned
    JN_HomeSteadData* m_pSelfStead = nullptr;          // owned
    JN_HomeSteadFriendData* m_pFriendStead = nullptr;  // owned
    engine::CCArray* m_pLogs = nullptr;                // owned
};
