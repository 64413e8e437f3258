/*
 * Fills one machine row from its XML node and defines the picture names that all machines share.
 * The row's init sets only its own fields; JN_HomeLandConfigure::init fills the shared names just
 * before it reads the rows.
 */
#include "model/home/JN_HomeLandMachineCfg.h"

#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCString.h"

// Empty until the configuration has been read; loadMachineResource takes an empty list name as
// nothing to load.
std::string JN_HomeLandMachineCfg::m_szResourceList;
std::string JN_HomeLandMachineCfg::m_szNormal;
std::string JN_HomeLandMachineCfg::m_szLock;
std::string JN_HomeLandMachineCfg::m_szProductingCoin;
std::string JN_HomeLandMachineCfg::m_szProductingReputation;
std::string JN_HomeLandMachineCfg::m_szMatureCoin;
std::string JN_HomeLandMachineCfg::m_szMatureReputation;

bool JN_HomeLandMachineCfg::init(QD_XmlNode* node)
{
    if (!node) return false;
    auto text = [node](const char* name) { return std::string(node->queryAttributeByName(name)->getCString()); };
    auto number = [node](const char* name) { return node->queryAttributeByName(name)->intValue(); };
    // The cast keeps the low 16 bits, so numbers and levels in the file must stay within 65535.
    m_nNumber = static_cast<uint16_t>(number("Number"));
    m_nUnlockLevel = static_cast<uint16_t>(number("needLevel"));
    m_nUnlockDiamond = static_cast<uint32_t>(number("needDiamond"));
    m_sNormalAni = text("normalAni");
    m_sBusyAni = m_sNormalAni;
    m_sCollectCoinAni = text("collectCoinAni");
    m_sCollectReputation = text("collectReputation");
    m_sRewardCoinAni = text("AddEnergyRewardCoinAni");
    m_sRewardReputationAni = text("addEnergyRewardReputationAni");
    return true;
}
