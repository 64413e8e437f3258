#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCSprite;
}  // namespace engine
class JN_HomeLandMachineCfg;
class JN_HomelandProduct;

// The Home Land's fixed tables from "xml/homeland.xml": machines with what
// unlocking them needs, seeds with their kind, growing time and price, the
// harvest by the owner's level and the guardian pet's bonus by its star, plus
// the opening level, which is function 401's need level in the function table.
// Owned by the feature interface; every lookup answers 0 or null when the
// file could not be read.
class JN_HomeLandConfigure : public engine::CCObject {
public:
    static constexpr int kFunctionType = 401;
    static constexpr int kStars = 7;

    JN_HomeLandConfigure();
    ~JN_HomeLandConfigure() override;
    JN_HomeLandConfigure(const JN_HomeLandConfigure&) = delete;
    JN_HomeLandConfigure& operator=(const JN_HomeLandConfigure&) = delete;

    /// Reads the file; false when it cannot be opened or has no "HomeLand"
    /// element. A missing part leaves its table as it was.
    bool init(const char* path);

    /// Role level from which the Home Land is open; 0 while function 401 has no row.
    virtual uint16_t getLimitLevel() const { return m_nLimitLevel; }

    /// True and the first row of that number in `out`; false (out untouched) when none.
    bool queryMchineByNumber(uint16_t number, JN_HomeLandMachineCfg** out) const;
    /// Kind of the first seed row of that template (1 coin, 3 reputation); 0 when none.
    int getSeedTypeByTID(uint16_t typeId) const;
    bool isCoinSeed(uint16_t typeId) const { return getSeedTypeByTID(typeId) == 1; }
    /// Growing time in seconds of the first seed row of that template; 0 when none.
    uint32_t getSeedRipeTimeByTID(uint16_t typeId) const;
    /// The sprite shows the output picture of that seed (nothing for a null sprite).
    void setSeedMaturePicById(engine::CCSprite* sprite, uint16_t typeId) const;
    /// Loads the sheet of machine and product pictures into the frame cache.
    void loadMachineResource() const;
    /// The product row of exactly that level, else the last row; null for an empty table.
    JN_HomelandProduct* getBaseProduct(int level) const;
    /// Bonus in percent points of a guardian pet of star 1 to 7; 0 for other stars.
    int getMonsterAddPersentByStar(int star) const;
    /// The bonus of the general template's star; 0 without such a template.
    int getMonsterAddPersentByTID(uint16_t templateId) const;
    /// The bonus of the star of the owned general's template.
    int getMonsterAddPersentByUID(uint64_t uid) const;

    /// Rows in file order: JN_HomeLandMachineCfg, JN_HomeLandSeedCfg, JN_HomelandProduct.
    engine::CCArray* getMachines() const { return m_pMachines; }
    engine::CCArray* getSeeds() const { return m_pSeeds; }
    engine::CCArray* getProducts() const { return m_pProducts; }

private:
    uint16_t m_nLimitLevel = 0;
    engine::CCArray* m_pMachines = nullptr;  // owned
    engine::CCArray* m_pSeeds = nullptr;     // owned
    engine::CCArray* m_pProducts = nullptr;  // owned
    int32_t m_nMonsterAddPersent[kStars] = {};
};
