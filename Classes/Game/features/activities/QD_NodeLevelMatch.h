#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

// One rank row of the level race: the rank, the player's name, the level
// with the progress through it, and up to two rewards. Ranks 1 to 4 have
// layouts of their own ("ccbfiles/obj_lvmatch_unit01.ccbi" to "…04"); later
// ranks share the fourth.
class QD_NodeLevelMatch : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    /// The row of unit `index` of the level-race store (-1: an empty row,
    /// for measuring); null without its layout.
    static QD_NodeLevelMatch* create(int index);
    ~QD_NodeLevelMatch() override;
    using QD_LayerWindow::init;
    virtual bool init(int index);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// The layout of the row at `index`.
    static std::string layoutFor(int index);
    /// "(exp − b) × 100 / (a − b)" of the level's bounds, 0 to 100 (an
    /// experience outside the bounds of an irregular table is clamped).
    static unsigned long long percentOf(uint64_t exp, uint64_t lower, uint64_t upper);
    /// The item frame of an item type.
    static const char* qualityFrameFor(int itemType);

    /// The content size of "m_pNodeSize".
    engine::CCSize getUnitSize() const;
    engine::CCLabelTTF* getRankNum() const { return ranknum; }
    engine::CCLabelTTF* getRoleName() const { return rolename; }
    engine::CCLabelTTF* getMark() const { return mark; }
    engine::CCLabelTTF* getItemName(int k) const { return k == 0 ? itemname1 : itemname2; }
    engine::CCSprite* getItemIcon(int k) const { return k == 0 ? itemIcon1 : itemIcon2; }
    engine::CCSprite* getRewardFrame(int k) const { return k == 0 ? reward_frame1 : reward_frame2; }

private:
    void showReward(int k, class RewardTempleteValue* reward);

    engine::CCNode* m_pNodeSize = nullptr;
    engine::CCNode* m_pNodeReward1 = nullptr;
    engine::CCNode* m_pNodeReward2 = nullptr;
    engine::CCLabelTTF* itemname1 = nullptr;
    engine::CCLabelTTF* itemname2 = nullptr;
    engine::CCLabelTTF* rolename = nullptr;
    engine::CCLabelTTF* mark = nullptr;
    engine::CCLabelTTF* ranknum = nullptr;
    engine::CCSprite* reward_frame1 = nullptr;
    engine::CCSprite* itemIcon1 = nullptr;
    engine::CCSprite* reward_frame2 = nullptr;
    engine::CCSprite* itemIcon2 = nullptr;
};
