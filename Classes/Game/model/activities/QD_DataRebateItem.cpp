/*
 * Builds one rebate activity from a server message and hands out its rebate lines by index. The
 * record owns one array for its lines; reading fills local values and a fresh array first, then
 * swaps them in, so the getters see either the old activity or the new one.
 */
#include "model/activities/QD_DataRebateItem.h"

#include "cocoa/CCArray.h"
#include "model/player/detail/WireReader.h"
#include "model/activities/QD_DataRebateInfo.h"

QD_DataRebateItem::QD_DataRebateItem() : m_pInfos(new engine::CCArray()) { m_pInfos->init(); }

QD_DataRebateItem::~QD_DataRebateItem() { m_pInfos->release(); }

QD_DataRebateInfo* QD_DataRebateItem::getRebateInfoByIndex(unsigned char index) const
{
    return index < m_pInfos->count() ? static_cast<QD_DataRebateInfo*>(m_pInfos->objectAtIndex(index)) : nullptr;
}

unsigned int QD_DataRebateItem::getRebateInfoCount() const { return m_pInfos->count(); }

bool QD_DataRebateItem::readFromSerBuffer(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint8_t id = 0, status = 0;
    std::string name;
    uint32_t start = 0, close = 0, reward = 0;
    uint16_t lines = 0;
    if (!(in.u8(id) && in.text(name) && in.u8(status) && in.u32(start) && in.u32(close) && in.u32(reward) &&
          in.u16(lines)))
        return false;
    auto* infos = new engine::CCArray();
    infos->init();
    for (uint16_t i = 0; i < lines; ++i) {
        uint8_t type = 0, ratio = 0;
        uint32_t amount = 0;
        if (!(in.u8(type) && in.u8(ratio) && in.u32(amount))) {
            infos->release();
            return false;
        }
        auto* info = new QD_DataRebateInfo(type, ratio, amount);
        infos->addObject(info);
        // The array retains the line, so dropping the creating reference leaves the array its only
        // owner.
        info->release();
    }
    m_nRebateID = id;
    m_name = name;
    m_nStatus = status;
    m_nStartTim = start;
    m_nCloseTime = close;
    m_nRewardTime = reward;
    // Reached only after the last line was read; line pointers handed out earlier die here unless
    // retained.
    m_pInfos->release();
    m_pInfos = infos;
    return true;
}
