#pragma once

#include <cstdint>

#include "model/player/JN_ClientData.h"

// One entry of a chapter's perfect-clear reward list ("reward" element:
// "id", "type", "value").
class JN_RewardData : public JN_ClientData {
public:
    /// Reads "id", "type" and "value" by name. False for a null node.
    bool init(QD_XmlNode* node) override;
    /// Item or general template id.
    virtual uint16_t getTypeId() const { return m_nTypeId; }
    /// 1 a general, any other value an item.
    virtual uint16_t getType() const { return m_nType; }
    /// Number of the item or general.
    virtual int32_t getValue() const { return m_nValue; }

private:
    uint16_t m_nTypeId = 0;
    uint16_t m_nType = 0;
    int32_t m_nValue = 0;
};
