#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
class QD_RewardData;
struct SerBuffer;

/// One discount tier: from `count` set-offs on the whole server the price is
/// `discount` tenths of the list price.
class p_discount : public engine::CCObject {
public:
    /// Autoreleased tier with the given fields.
    static p_discount* create(uint32_t count, uint8_t discount);

    uint32_t count = 0;
    uint8_t discount = 0;
};

/// One entry of the firecracker rank list; the reward is retained or null.
class p_firecracker_rank : public engine::CCObject {
public:
    static p_firecracker_rank* create();
    ~p_firecracker_rank() override;
    /// Makes `fresh` (retained here) the entry's reward.
    void setReward(QD_RewardData* fresh);

    uint8_t rank = 0;
    std::string roleName;
    uint32_t mark = 0;
    QD_RewardData* reward = nullptr;
};

// The firecracker event's store: its times, the server-wide and own set-off
// counts, the prices and discount tiers, the rank list and the reward flags.
// Fed by the replies and the push of 13101 to 13112; sends every request of
// the event. Each reply is read whole before anything changes: one cut short
// changes nothing and leaves one log line. Main thread only.
class QD_FireCrackerManager : public engine::CCObject {
public:
    /// The replies and the push, in the order they are registered.
    static constexpr uint16_t kReplies[] = {13102, 13104, 13107, 13109, 13112};

    /// The store, made on first use (which registers it for its replies).
    static QD_FireCrackerManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();
    /// Whether one exists (nothing is made).
    static bool hasInstance();

    virtual uint32_t getStartTime() const { return m_nStartTime; }
    virtual uint32_t getRewardTime() const { return m_nRewardTime; }
    virtual uint32_t getCloseTime() const { return m_nCloseTime; }
    virtual uint32_t getServerSetoffNumber() const { return m_nServerSetoffNumber; }
    virtual uint8_t getMarkedPrice() const { return m_nMarkedPrice; }
    virtual uint32_t getSetOffNumber() const { return m_nSetOffNumber; }
    virtual uint8_t getRank() const { return m_nRank; }
    virtual uint8_t getCurrentTradedPrice() const { return m_nCurrentTradedPrice; }
    virtual uint16_t getReturnGold() const { return m_nReturnGold; }
    virtual uint8_t getHasGotReward() const { return m_nHasGotReward; }
    virtual uint8_t getCouldGetReward() const { return m_nCouldGetReward; }
    virtual std::string getActivityName() const { return m_activityName; }
    virtual std::string getActivityDescription() const { return m_activityDescription; }
    virtual std::string getActivityIcon() const { return m_activityIcon; }

    uint8_t getOpenFlag() const { return m_nOpenFlag; }
    void setOpenFlag(uint8_t flag) { m_nOpenFlag = flag; }
    /// The event is reported and startTime < now < closeTime.
    bool getIsOpen() const;
    /// rewardTime < now < closeTime.
    bool getIsRewardTime() const;
    /// The event is reported and now > closeTime.
    bool getIsClose() const;
    /// Index of the last tier whose count the server's set-offs have reached;
    /// -1 for none.
    int getNowDiscount() const;
    p_discount* getCurrentDiscount() const;
    /// The tier after the current one; the last when the current one is
    /// last; the first when none is current; null without tiers.
    p_discount* getNextDiscount() const;
    /// Appends every tier to `out`; false without tiers.
    bool getDiscountList(engine::CCArray* out) const;
    unsigned int getDiscountCount() const;
    p_firecracker_rank* getRankArrayItem(unsigned short index) const;
    uint16_t getRankCount() const;

    void cs_firecracker_open();
    void cs_firecracker_close();
    /// kind 1: one set-off; 2: ten.
    void cs_firecracker_setoff(unsigned char kind);
    void cs_firecracker_rank();
    void cs_firecracker_get_reward();

    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_FireCrackerManager();
    ~QD_FireCrackerManager() override;

    void readOpen(SerBuffer* buf);
    void readPush(SerBuffer* buf);
    void readSetoff(SerBuffer* buf);
    void readRank(SerBuffer* buf);
    void readGetReward(SerBuffer* buf);

    uint32_t m_nStartTime = 0;
    uint32_t m_nRewardTime = 0;
    uint32_t m_nCloseTime = 0;
    uint32_t m_nServerSetoffNumber = 0;
    uint8_t m_nMarkedPrice = 0;
    uint32_t m_nSetOffNumber = 0;
    uint8_t m_nRank = 0;
    uint8_t m_nCurrentTradedPrice = 0;
    uint16_t m_nReturnGold = 0;
    uint8_t m_nHasGotReward = 0;
    uint8_t m_nCouldGetReward = 0;
    std::string m_activityName;
    std::string m_activityDescription;
    std::string m_activityIcon;
    uint8_t m_nOpenFlag = 0;
    engine::CCArray* m_pDiscountList;  // of p_discount, owned
    engine::CCArray* m_pRankList;      // of p_firecracker_rank, owned
};
