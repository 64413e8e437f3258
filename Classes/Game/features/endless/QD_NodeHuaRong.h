#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "features/endless/detail/HuarongRankPanel.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}
class QD_EventData2;
struct SerBuffer;

// The endless dungeon's node ("ccbfiles/gui_huarong_chapter.ccbi"), where a
// run is played: the current stage, the courage and the two bonuses it buys,
// and three stages to choose from, each with the courage it pays, its drop
// and its general. A choice is fought by the server and played back in the
// battle scene (kind 6), which ends in the dungeon's result layer. After a
// lost fight, and when the event ends, a box sums the run up; while a pass
// reward waits, every refresh puts the pass-reward layer over the scene. The
// rank panel and the bonus panel open inside the node. Main thread only.
class QD_NodeHuaRong : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_huarong_chapter.ccbi";
    static constexpr const char* kBuffLayout = "ccbfiles/gui_huarong_addbuff.ccbi";
    /// Replies the node handles while it exists.
    static constexpr uint16_t kReplies[] = {11314, 11312, 11322, 11332, 11341, 11305, 11352};
    static constexpr int kChoices = 3;

    /// An autoreleased node, or null when its layout cannot be read.
    static QD_NodeHuaRong* create();
    QD_NodeHuaRong();
    ~QD_NodeHuaRong() override;

    bool init() override;
    void onResetWnd() override;
    void onServerMsgRecv(engine::CCNode* sender, void* response);
    /// 11332: plays the fight, or shows why it was refused.
    void sc_hron_fight(SerBuffer* buffer);
    /// 11341 and 11352: the day's best stage count and its rank.
    void sc_hron_rank(SerBuffer* buffer);
    /// 11331 with choice 1 to 3.
    void cs_hron_fight(int choice);
    /// 11321 with bonus 1 to 6.
    void cs_hron_buy(int bonus);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Back to the campaign container holding the node (nothing without one).
    void onBackClick(engine::CCObject* sender);
    void onRankListClick(engine::CCObject* sender);
    /// Leaves through the world map.
    void onColseClicked(engine::CCObject* sender);
    void onOneClick(engine::CCObject* sender);
    void onTwoClick(engine::CCObject* sender);
    void onThreeClick(engine::CCObject* sender);
    void onBuffClick(engine::CCObject* sender, unsigned int event);
    void onBufferOneClick(engine::CCObject* sender);
    void onBufferTowClick(engine::CCObject* sender);
    void onBufferThreeClick(engine::CCObject* sender);
    void onBufferFourClick(engine::CCObject* sender);
    void onBufferFiveClick(engine::CCObject* sender);
    void onBufferSixClick(engine::CCObject* sender);
    void onBufferCloseClick(engine::CCObject* sender);
    void onStarOneListClick(engine::CCObject* sender);
    void onStarTowListClick(engine::CCObject* sender);
    void onStarThreeListClick(engine::CCObject* sender);
    void onStarFourListClick(engine::CCObject* sender);
    void onYesTayMenu(engine::CCObject* sender);
    void onTodayClick(engine::CCObject* sender);
    void onRankCloseClick(engine::CCObject* sender);

    boss_detail::HuarongRankPanel& rankPanel() { return m_rank; }
    engine::CCNode* buffPanel() const { return m_pBuff; }
    bool isLost() const { return m_bLost; }
    bool isStopped() const { return m_bStopped; }
    uint16_t chosenDungeon() const { return m_nDungeonID; }
    engine::CCLabelTTF* stage() const { return m_pCurDungeonNum; }
    engine::CCLabelTTF* courage() const { return m_pMoroll; }
    engine::CCLabelTTF* attack() const { return m_pBuffAttack; }
    engine::CCLabelTTF* life() const { return m_pBuffLife; }
    engine::CCLabelTTF* morale(int k) const { return m_morale[k]; }
    engine::CCLabelTTF* item(int k) const { return m_items[k]; }
    engine::CCNode* cardHolder(int k) const { return m_nodes[k]; }

private:
    void registerReplies(bool on);
    void choose(int choice);
    void closeBuffPanel();

    QD_EventData2* m_pRecord = nullptr;  // retained: a reconnect may drop the store before the old scene goes
    boss_detail::HuarongRankPanel m_rank;
    engine::CCNode* m_pBuff = nullptr;
    uint16_t m_nDungeonID = 0;
    bool m_bLost = false;
    bool m_bStopped = false;
    bool m_bBought = false;

    engine::CCLabelTTF* m_pCurDungeonNum = nullptr;
    engine::CCLabelTTF* m_pMoroll = nullptr;
    engine::CCLabelTTF* m_pBuffAttack = nullptr;
    engine::CCLabelTTF* m_pBuffLife = nullptr;
    engine::CCLabelTTF* m_morale[kChoices] = {};
    engine::CCLabelTTF* m_items[kChoices] = {};
    engine::CCNode* m_nodes[kChoices] = {};
};
