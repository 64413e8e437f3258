#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class JN_HomeLandSeedCfg;

// One seed of the seed window ("ccbfiles/obj_homeland_seedtype.ccbi"): its
// icon, what it yields at the player's level, and whether it is free, held
// (with the count) or bought for diamonds. Choosing it (after confirming a
// purchase) hands the seed to the nearest seed window above it.
class JN_NodeHomeLandSeed : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_homeland_seedtype.ccbi";

    /// Autoreleased cell of `seed`; with `tutorial` its layout's anchors go to
    /// the tutorial. Null for a null seed or an unreadable layout.
    static JN_NodeHomeLandSeed* create(JN_HomeLandSeedCfg* seed, bool tutorial);
    ~JN_NodeHomeLandSeed() override;

    /// Free, held or priced state, then icon, name and star colours.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    using QD_LayerWindow::init;
    virtual bool init(JN_HomeLandSeedCfg* seed);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// "m_pProductValue" := the amount.
    void setProduct(uint32_t amount);

    void onSeedSelectClicked(engine::CCObject* sender);
    void onItemClicked(engine::CCObject* sender);
    void onComformCallBack(engine::CCObject* sender);

    JN_HomeLandSeedCfg* getSeed() const { return m_pSeed; }
    int getUsableCount() const { return m_nUsableCount; }
    const std::string& getSeedName() const { return m_sSeedName; }
    bool isTutorial() const { return m_bTutorial; }
    /// A bound member by its layout name, or null.
    engine::CCNode* getMember(const char* name) const;

private:
    JN_HomeLandSeedCfg* m_pSeed = nullptr;  // retained
    int m_nUsableCount = 0;
    std::string m_sSeedName;
    bool m_bTutorial = false;
    engine::CCNode* node_free = nullptr;             // retained
    engine::CCNode* node_pay = nullptr;              // retained
    engine::CCNode* node_have = nullptr;             // retained
    engine::CCLabelTTF* ttf_price = nullptr;         // retained
    engine::CCLabelTTF* ttf_count = nullptr;         // retained
    engine::CCLabelTTF* m_pProductValue = nullptr;  // retained
    engine::CCSprite* sp_icon = nullptr;             // retained
    engine::CCSprite* sp_frame = nullptr;            // retained
};
