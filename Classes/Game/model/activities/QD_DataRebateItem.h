#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
struct SerBuffer;
class QD_DataRebateInfo;

// One activity of the gift-money event: its id, name, status (0 not
// started, 1 running, 2 waiting, 3 claimable, 4 claimed, 5 not qualified),
// its times and up to three rebate lines.
class QD_DataRebateItem : public engine::CCObject {
public:
    QD_DataRebateItem();
    ~QD_DataRebateItem() override;

    virtual uint8_t getRebateID() const { return m_nRebateID; }
    virtual std::string getName() const { return m_name; }
    virtual uint8_t getStatus() const { return m_nStatus; }
    virtual uint32_t getStartTim() const { return m_nStartTim; }
    virtual uint32_t getCloseTime() const { return m_nCloseTime; }
    virtual uint32_t getRewardTime() const { return m_nRewardTime; }

    /// Line `index` (QD_DataRebateInfo), or null past the end.
    QD_DataRebateInfo* getRebateInfoByIndex(unsigned char index) const;
    unsigned int getRebateInfoCount() const;
    /// Reads one activity; false (and this record unchanged) when the buffer
    /// ends before the activity does.
    bool readFromSerBuffer(SerBuffer* buf);

private:
    uint8_t m_nRebateID = 0;
    std::string m_name;
    uint8_t m_nStatus = 0;
    uint32_t m_nStartTim = 0;
    uint32_t m_nCloseTime = 0;
    uint32_t m_nRewardTime = 0;
    engine::CCArray* m_pInfos;  // owned
};
