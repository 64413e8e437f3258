#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class QD_ChapterData;
struct SerBuffer;

// The row at the end of an encounter's (or a campaign chapter's) dungeon
// list: the chapter's rewards with the perfect-reward button (types 0 and 12
// campaign layouts, 1 and 7 the exploration one), or, made by createGiveUp,
// the encounter's close-time countdown with a give-up button (10510).
// Main thread only.
class QD_NodeReword : public QD_LayerWindow,
                      public engine::extension::CCBMemberVariableAssigner,
                      public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayoutCampaign = "ccbfiles/obj_dungeon_reward3.ccbi";     // type 0
    static constexpr const char* kLayoutCampaign12 = "ccbfiles/obj_dungeon_reward.ccbi";   // type 12
    static constexpr const char* kLayoutExplore = "ccbfiles/obj_dungeon_reward_2.ccbi";    // others
    static constexpr const char* kLayoutGiveup = "ccbfiles/obj_dungeon_giveup.ccbi";

    /// The reward row of `chapter` in layout variant `type`; null on failure.
    static QD_NodeReword* create(QD_ChapterData* chapter, uint8_t type);
    /// The give-up row of an encounter; null on failure.
    static QD_NodeReword* createGiveUp(QD_ChapterData* chapter);
    QD_NodeReword();
    ~QD_NodeReword() override;

    virtual uint8_t getType() const { return m_nType; }
    virtual void setType(uint8_t type) { m_nType = type; }
    using QD_LayerWindow::init;
    virtual bool init(QD_ChapterData* chapter);
    virtual bool initGiveup(QD_ChapterData* chapter);
    void onResetWnd() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Countdown to the close time (give-up row); hides itself after it.
    void tickCount(float dt);
    void onGetRewardClick(engine::CCObject* sender, unsigned int event);
    void onGiveUpClick(engine::CCObject* sender);
    void onGiveUpGo(engine::CCObject* sender);
    /// 10510 {uint16 chapter}, awaiting 10511.
    void cs_explore_giveup_encounter(uint16_t chapterId);
    void onServerMsgRecv(engine::CCNode* node, void* response);

    QD_ChapterData* getChapter() const { return m_pChapter; }
    engine::extension::CCControlButton* getRewardButton() const { return m_pGetReward; }
    engine::CCLabelTTF* getRewordText() const { return rewordText; }
    engine::CCLabelTTF* getRewordNum1() const { return rewordNum1; }
    engine::CCLabelTTF* getRewordNum2() const { return rewordNum2; }
    engine::CCNode* getNodeCoin() const { return m_pNodeCoin; }
    engine::CCNode* getNodeReputation() const { return m_pNodeReputation; }
    engine::CCNode* getNodeGold() const { return m_pNodeGold; }
    engine::CCLabelTTF* getCloseTimeLabel() const { return closeTime; }
    int32_t getCloseTime() const { return m_nCloseTime; }

private:
    void sc_explore_giveup_encounter(SerBuffer* buffer);
    void delChapter();
    /// The perfect button's enabled state (and "已领取" titles) for the type.
    void updateRewardButton();

    uint8_t m_nType = 0;
    QD_ChapterData* m_pChapter = nullptr;          // retained
    engine::CCLabelTTF* rewordText = nullptr;      // retained
    engine::CCLabelTTF* rewordNum1 = nullptr;      // retained
    engine::CCLabelTTF* rewordNum2 = nullptr;      // retained
    engine::CCNode* m_pNodeCoin = nullptr;         // retained
    engine::CCNode* m_pNodeReputation = nullptr;   // retained
    engine::CCNode* m_pNodeGold = nullptr;         // retained
    engine::extension::CCControlButton* m_pGetReward = nullptr;  // retained
    int32_t m_nCloseTime = 0;
    engine::CCLabelTTF* closeTime = nullptr;       // retained
};
