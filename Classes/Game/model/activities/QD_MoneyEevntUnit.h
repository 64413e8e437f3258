#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}

/// One item or general an activity entry pays, in a singly linked list the
/// entry owns.
struct QD_EventUnitItem {
    /// Item template id, or general template id when count is -1.
    short typeId = 0;
    /// A general's level (items ignore it).
    short level = 0;
    /// A general's rank, or the plus level of an item.
    short rank = 0;
    /// How many of the item; -1 marks a general (one of it).
    short count = 0;
    QD_EventUnitItem* next = nullptr;
};

// One entry of a configurable activity: a reward to claim or an exchange,
// what it pays, what it costs and how often it may be claimed.
class QD_MoneyEevntUnit : public engine::CCObject {
public:
    QD_MoneyEevntUnit();
    ~QD_MoneyEevntUnit() override;
    QD_MoneyEevntUnit(const QD_MoneyEevntUnit&) = delete;
    QD_MoneyEevntUnit& operator=(const QD_MoneyEevntUnit&) = delete;

    virtual unsigned short getDrawID() const { return m_nDrawID; }
    virtual void setDrawID(unsigned short id) { m_nDrawID = id; }
    /// How often the entry may be claimed; negative: without limit.
    virtual short getMaxDrawTimes() const { return m_nMaxDrawTimes; }
    virtual void setMaxDrawTimes(short times) { m_nMaxDrawTimes = times; }
    /// The server's count of claims available now.
    virtual unsigned short getCanDrawTimes() const { return m_nCanDrawTimes; }
    virtual void setCanDrawTimes(unsigned short times) { m_nCanDrawTimes = times; }
    virtual unsigned short getAlreadyDrawTimes() const { return m_nAlreadyDrawTimes; }
    virtual void setAlreadyDrawTimes(unsigned short times) { m_nAlreadyDrawTimes = times; }
    virtual int getCoin() const { return m_nCoin; }
    virtual void setCoin(int value) { m_nCoin = value; }
    virtual int getRoleExp() const { return m_nRoleExp; }
    virtual void setRoleExp(int value) { m_nRoleExp = value; }
    virtual int getGerExp() const { return m_nGerExp; }
    virtual void setGerExp(int value) { m_nGerExp = value; }
    virtual int getGold() const { return m_nGold; }
    virtual void setGold(int value) { m_nGold = value; }
    virtual int getReputation() const { return m_nReputation; }
    virtual void setReputation(int value) { m_nReputation = value; }

    /// Head of the items and generals paid (items first); null when none.
    QD_EventUnitItem* getItemList() const { return m_pItemList; }
    /// Takes `head` as the new list and frees the old one.
    void setItemList(QD_EventUnitItem* head);
    /// The costs (QD_EventReward), in wire order; owned.
    engine::CCArray* getCostList() const { return m_pCostList; }

    const std::string& getText() const { return m_text; }
    void setText(const std::string& text) { m_text = text; }

private:
    std::string m_text;
    QD_EventUnitItem* m_pItemList = nullptr;
    engine::CCArray* m_pCostList;
    unsigned short m_nDrawID = 0;
    short m_nMaxDrawTimes = 0;
    unsigned short m_nCanDrawTimes = 0;
    unsigned short m_nAlreadyDrawTimes = 0;
    int m_nCoin = 0;
    int m_nRoleExp = 0;
    int m_nGerExp = 0;
    int m_nGold = 0;
    int m_nReputation = 0;
};
