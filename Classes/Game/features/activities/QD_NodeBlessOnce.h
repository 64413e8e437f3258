#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class QD_RewardData;

// One row of the ten-blessing window ("ccbfiles/obj_reward_fire.ccbi"): the
// blessing's number and up to four reward slots with icon, piece mark and
// "name*number".
class QD_NodeBlessOnce : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_reward_fire.ccbi";
    static constexpr int kSlots = 4;

    static QD_NodeBlessOnce* create();
    ~QD_NodeBlessOnce() override;
    bool init() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Keeps the reward (retained; may be null) and the blessing number.
    void setRewardData(QD_RewardData* reward, unsigned short times);
    virtual unsigned short getBlessTimes() const { return m_nTimes; }
    /// The content size of "size".
    engine::CCSize getNodeSize() const;
    engine::CCLabelTTF* getBlessLabel() const { return bless_times; }
    engine::CCLabelTTF* getText(int slot) const { return slot >= 0 && slot < kSlots ? m_pTexts[slot] : nullptr; }
    engine::CCNode* getSlotRoot(int slot) const { return slot >= 0 && slot < kSlots ? m_pRoots[slot] : nullptr; }

private:
    QD_RewardData* m_pReward = nullptr;
    unsigned short m_nTimes = 0;
    engine::CCNode* m_pRoots[kSlots] = {};
    engine::CCNode* m_pIcons[kSlots] = {};
    engine::CCLabelTTF* m_pTexts[kSlots] = {};
    engine::CCSprite* m_pPieces[kSlots] = {};
    engine::CCLabelTTF* bless_times = nullptr;
    engine::CCNode* size = nullptr;
};
