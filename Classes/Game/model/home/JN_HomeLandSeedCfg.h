#pragma once

#include <cstdint>
#include <string>

#include "model/player/JN_ClientData.h"

// One seed row of "xml/homeland.xml": the seed's item template, the kind of
// output it grows (1 coin, 3 reputation), its growing time, its price in
// diamonds (0: free) and the picture of its output.
class JN_HomeLandSeedCfg : public JN_ClientData {
public:
    static constexpr uint8_t kCoin = 1;
    static constexpr uint8_t kReputation = 3;

    /// typeid, type, ripeTime, price and productIcon. False only for a null node.
    bool init(QD_XmlNode* node) override;

    virtual uint16_t getTypeID() const { return m_nTypeID; }
    virtual uint8_t getType() const { return m_nType; }
    virtual uint32_t getRipeTime() const { return m_nRipeTime; }
    virtual uint32_t getPrice() const { return m_nPrice; }
    virtual const std::string& getProductIcon() const { return m_sProductIcon; }

private:
    uint16_t m_nTypeID = 0;
    uint8_t m_nType = 0;
    uint32_t m_nRipeTime = 0;
    uint32_t m_nPrice = 0;
    std::string m_sProductIcon;
};
