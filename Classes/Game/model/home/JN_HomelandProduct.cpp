/*
 * Turns one XML row into base amounts and scales them by a seed's position within its kind. Until
 * init has run the bases are 0, and so is each product. The two first-seed ids are static, so all
 * rows share them.
 */
#include "model/home/JN_HomelandProduct.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"
#include "model/home/JN_HomeLandSeedCfg.h"

uint16_t JN_HomelandProduct::m_nCoinBaseTid = 0;
uint16_t JN_HomelandProduct::m_nRepulationBaseTid = 0;

bool JN_HomelandProduct::init(QD_XmlNode* node)
{
    if (!node) return false;
    auto number = [node](const char* name) { return node->queryAttributeByName(name)->intValue(); };
    m_nLevel = static_cast<uint16_t>(number("level"));
    m_nBaseCoin = static_cast<uint32_t>(number("basecoin"));
    m_nBaseRepulation = static_cast<uint32_t>(number("basereputation"));
    return true;
}

int JN_HomelandProduct::getRealProduct(uint16_t seedTypeId, uint8_t seedType) const
{
    // Unsigned 32-bit products wrap to the signed result the formula gives.
    switch (seedType) {
        case JN_HomeLandSeedCfg::kReputation:
            return static_cast<int>(getBaseRepulation() *
                                    static_cast<uint32_t>(int{seedTypeId} - int{m_nRepulationBaseTid} + 1));
        case JN_HomeLandSeedCfg::kCoin:
            // Base 200 and first seed 101 give seed 105 the factor 5 and the result 1000; seed 99
            // gives factor -1, which wraps and comes back as -200.
            return static_cast<int>(getBaseCoin() * static_cast<uint32_t>(int{seedTypeId} - int{m_nCoinBaseTid} + 1));
        default: return 0;
    }
}
