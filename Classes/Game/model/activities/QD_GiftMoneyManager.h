#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
struct SerBuffer;
class QD_DataRebateItem;

// The gift-money rebate event: its name, description, button layout, status
// and times, and its activities with their rebate lines (11951/11952). The
// collect reply 11956 is read by the activity row that asked. An 11952 is
// read whole before anything changes: one cut short changes nothing and
// leaves one log line. Main thread only.
class QD_GiftMoneyManager : public engine::CCObject {
public:
    static constexpr uint16_t kInfoRequest = 11951;
    static constexpr uint16_t kInfoReply = 11952;
    static constexpr uint16_t kRewardRequest = 11955;
    static constexpr uint16_t kRewardReply = 11956;

    /// The store, made on first use (which registers it for 11952 and 11956).
    static QD_GiftMoneyManager* getInstance();
    /// Whether one exists (nothing is made).
    static bool hasInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    virtual std::string getActivityName() const { return m_activityName; }
    virtual std::string getActivityIcon() const { return m_activityIcon; }
    virtual uint8_t getStatus() const { return m_nStatus; }
    virtual void setStatus(uint8_t status) { m_nStatus = status; }
    virtual uint32_t getStartTime() const { return m_nStartTime; }
    virtual uint32_t getCloseTime() const { return m_nCloseTime; }
    virtual std::string getDescribe() const { return m_describe; }

    /// Status 1.
    bool getIsOpen() const { return m_nStatus == 1; }
    /// The close time less the server time, in seconds (negative once past).
    int64_t getTimeLeft() const;
    /// Closes the event: status 0, and the main scene builds the events
    /// screen anew (without the event's page).
    void exitActivity();
    /// The first activity with that id, or null.
    QD_DataRebateItem* getRebateItemByActivityID(unsigned char id) const;
    /// The activities (QD_DataRebateItem) in wire order.
    engine::CCArray* getRebateList() const { return m_pRebateList; }

    /// 11951, no body.
    void cs_activity_rebate_info();
    /// 11955 {u8 activity id}.
    void cs_activity_rebate_get_reward(unsigned char id);

    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_GiftMoneyManager();
    ~QD_GiftMoneyManager() override;
    bool sc_activity_rebate_info(SerBuffer* buf);

    std::string m_activityName;
    std::string m_activityIcon;
    uint8_t m_nStatus = 0;
    uint32_t m_nStartTime = 0;
    uint32_t m_nCloseTime = 0;
    std::string m_describe;
    engine::CCArray* m_pRebateList;  // owned
};
