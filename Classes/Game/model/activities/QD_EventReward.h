#pragma once

#include "cocoa/CCObject.h"

// One cost of an exchange entry: a currency, an item or a general and how
// many of it one claim consumes. A new record costs nothing (type 0, 0).
class QD_EventReward : public engine::CCObject {
public:
    /// Currency type id (20007 coin, 20008 gold, 20006 badges, 21103 role
    /// experience, 21104 general experience), item or general template id.
    virtual short getItemType() const { return m_nItemType; }
    virtual void setItemType(short type) { m_nItemType = type; }
    /// 1 when the cost is a general.
    virtual signed char getIsGer() const { return m_nIsGer; }
    virtual void setIsGer(signed char isGer) { m_nIsGer = isGer; }
    virtual int getNum() const { return m_nNum; }
    virtual void setNum(int num) { m_nNum = num; }

private:
    short m_nItemType = 0;
    signed char m_nIsGer = 0;
    int m_nNum = 0;
};
