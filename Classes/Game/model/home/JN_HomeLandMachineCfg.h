#pragma once

#include <cstdint>
#include <string>

#include "model/player/JN_ClientData.h"

// One machine row of "xml/homeland.xml": its number, what unlocking it needs,
// and its animation names. The picture names every machine shares are read
// with the rows and kept for the whole program.
class JN_HomeLandMachineCfg : public JN_ClientData {
public:
    /// Number, needLevel, needDiamond and the animation names; the busy ani is
    /// read from normalAni (the file has no busyAni). False only for a null node.
    bool init(QD_XmlNode* node) override;

    virtual uint16_t getNumber() const { return m_nNumber; }
    virtual uint16_t getUnlockLevel() const { return m_nUnlockLevel; }
    virtual uint32_t getUnlockDiamond() const { return m_nUnlockDiamond; }
    virtual const std::string& getNormalAni() const { return m_sNormalAni; }
    virtual const std::string& getBusyAni() const { return m_sBusyAni; }
    virtual const std::string& getCollectCoinAni() const { return m_sCollectCoinAni; }
    virtual const std::string& getCollectReputation() const { return m_sCollectReputation; }
    virtual const std::string& getRewardCoinAni() const { return m_sRewardCoinAni; }
    virtual const std::string& getRewardReputationAni() const { return m_sRewardReputationAni; }

    /// The sprite-frame list holding every machine and product picture.
    static std::string m_szResourceList;
    /// Empty machine, locked machine, growing a coin or a reputation seed,
    /// and finished or mature with a coin or a reputation seed.
    static std::string m_szNormal;
    static std::string m_szLock;
    static std::string m_szProductingCoin;
    static std::string m_szProductingReputation;
    static std::string m_szMatureCoin;
    static std::string m_szMatureReputation;

private:
    uint16_t m_nNumber = 0;
    uint16_t m_nUnlockLevel = 0;
    uint32_t m_nUnlockDiamond = 0;
    std::string m_sNormalAni;
    std::string m_sBusyAni;
    std::string m_sCollectCoinAni;
    std::string m_sCollectReputation;
    std::string m_sRewardCoinAni;
    std::string m_sRewardReputationAni;
};
