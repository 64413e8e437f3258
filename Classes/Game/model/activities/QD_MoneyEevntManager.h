#pragma once

#include <cstdint>
#include <ctime>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
struct SerBuffer;
class QD_MoneyEevntData;
class QD_MoneyEventEnergy;
class QD_MoneySignEmperor;

// The activities the server pushes outside the task system: the configurable
// activities with their entries, the player's progress in each, the noon and
// evening energy windows and the worship sign-in. It sends the family's
// requests and applies every reply to its records before any window that
// listens to the same ids redraws; it keeps no screen.
//
// Every reply is read whole before anything changes: one cut short changes
// nothing and leaves one log line with its id and the byte where it ended.
// Main thread only.
class QD_MoneyEevntManager : public engine::CCObject {
public:
    static constexpr uint16_t kListRequest = 11901;
    static constexpr uint16_t kListReply = 11902;
    static constexpr uint16_t kInfoRequest = 11910;
    static constexpr uint16_t kInfoReply = 11911;
    static constexpr uint16_t kDrawRequest = 11920;
    static constexpr uint16_t kDrawReply = 11921;
    static constexpr uint16_t kDrawTimesPush = 11940;
    static constexpr uint16_t kTypeValuePush = 11941;
    static constexpr uint16_t kEnergyRequest = 11943;
    static constexpr uint16_t kEnergyReply = 11944;
    static constexpr uint16_t kSignEmperorInfoRequest = 11945;
    static constexpr uint16_t kSignEmperorInfoReply = 11946;
    static constexpr uint16_t kSignRewardRequest = 11947;
    static constexpr uint16_t kSignRewardReply = 11948;
    static constexpr uint16_t kSignUpRequest = 11949;
    static constexpr uint16_t kSignUpReply = 11950;
    static constexpr uint16_t kGetEnergyRequest = 10126;
    static constexpr uint16_t kGetEnergyReply = 10127;

    /// The manager, made on first use: empty list, zero records, the four
    /// energy keys of the user defaults set false, its replies registered.
    static QD_MoneyEevntManager* getInstance();
    /// Whether one exists (nothing is made).
    static bool hasInstance();
    /// Unregisters and destroys it with its records; the next getInstance()
    /// builds a fresh one.
    static void destroyInstance();

    // ---- records
    /// The configurable activities (QD_MoneyEevntData), in list order.
    engine::CCArray* getEventList() const { return m_pEventList; }
    /// The first activity with that id, or null.
    QD_MoneyEevntData* getEventDataByActivityID(unsigned short id) const;
    /// Removes the activity from the list (its entries with it); false when
    /// it is not there.
    bool removeEventData(unsigned short id);
    /// The noon (0) or evening (1) window; null for any other index.
    QD_MoneyEventEnergy* getEventEnergyByIndex(int index) const;
    /// The worship sign-in record.
    QD_MoneySignEmperor* getSignEmperor() const { return m_pSignEmperor; }
    /// True when the last list reply removed or added an activity, or an
    /// expired one was dropped.
    virtual bool gethasChange() const { return m_bHasChange; }
    virtual void sethasChange(bool changed) { m_bHasChange = changed; }

    // ---- requests
    /// 11901, no body.
    bool cs_activity_get_list();
    /// 11910 {u16 activity id}.
    bool cs_activity_info(unsigned short activityID);
    /// 11920 {u16 activity id, u16 draw id}.
    bool cs_activity_draw(unsigned short activityID, unsigned short drawID);
    /// 11943, no body.
    bool cs_activity_energy();
    /// 10126, no body: claims whichever energy window is open.
    bool cs_role_get_energy();
    /// 11945, no body; records the device time as the last request time.
    bool cs_activity_sign_emperor_info();
    /// 11947, no body.
    bool cs_activity_sign_get_reward();
    /// 11949, no body, under a 15 s waiting indicator.
    bool cs_activity_sign_up();

    /// The device clock the request time is taken from (null: time()).
    static void setDeviceClock(std::time_t (*clock)());

    /// A registered reply arrived.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_MoneyEevntManager();
    ~QD_MoneyEevntManager() override;

    bool sc_activity_get_list(SerBuffer* buf);
    bool sc_activity_info(SerBuffer* buf);
    bool sc_activity_draw(SerBuffer* buf);
    bool sc_activity_draw_times(SerBuffer* buf);
    bool sc_activity_type_value(SerBuffer* buf);
    bool sc_activity_energy(SerBuffer* buf);
    bool sc_role_get_energy(SerBuffer* buf);
    bool sc_activity_sign_emperor_info(SerBuffer* buf);
    bool sc_activity_sign_get_reward(SerBuffer* buf);
    bool sc_activity_sign_up(SerBuffer* buf);

    engine::CCArray* m_pEventList;                          // owned
    QD_MoneyEventEnergy* m_pEnergy[2] = {nullptr, nullptr};  // owned
    QD_MoneySignEmperor* m_pSignEmperor = nullptr;           // owned
    bool m_bHasChange = false;
};
