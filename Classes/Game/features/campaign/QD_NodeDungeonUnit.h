#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemSprite;
class CCSprite;
}  // namespace engine
class QD_DungeonData;

// One row of a dungeon list ("ccbfiles/obj_dungeon_unit.ccbi", or
// "obj_dungeon_unit2.ccbi" for type 12): name, attempts, energy cost, rewards,
// possible drops, the boss picture, stars, battle and sweep buttons. Its
// buttons go to the nearest window up the tree that handles them (the chapter
// window for campaign rows). The dungeon is not retained: the window that
// builds the row owns it and outlives it. Main thread only.
class QD_NodeDungeonUnit : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_dungeon_unit.ccbi";
    static constexpr const char* kLayout2 = "ccbfiles/obj_dungeon_unit2.ccbi";
    static constexpr const char* kBattleWarnLayout = "ccbfiles/obj_dungeon_battlewarn.ccbi";
    /// The chapter-list type that selects the second layout.
    static constexpr uint8_t kSecondListType = 12;

    /// Autoreleased row for `dungeon` (may be null: an empty row), or null
    /// when the layout cannot be read.
    static QD_NodeDungeonUnit* create(QD_DungeonData* dungeon, uint8_t type, bool showTutorial);
    ~QD_NodeDungeonUnit() override;

    using QD_LayerWindow::init;
    bool init() override;
    /// Labels, star/sweep groups, battle-warn animation and the battle button
    /// from the dungeon's current state.
    void onResetWnd() override;
    /// The passed look: "m_pPass" shown, "star1" and the buttons hidden.
    void setPass();
    /// The row's size: the content size of "sprite_back".
    engine::CCSize getCellSize() const;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Battle: nothing with an empty line-up, else the containing window's
    /// battle handler; then completes the open tutorial step.
    void onBattleClick(engine::CCObject* sender);
    /// Sweep: VIP gate, attempts and energy checks, then a confirmation box.
    void onSweepClick(engine::CCObject* sender);
    /// The sweep confirmation's "确定": the containing chapter window sweeps.
    void onGoSweepClick(engine::CCObject* sender);

    QD_DungeonData* getDungeon() const { return m_pDungeon; }
    uint8_t gettype() const { return m_nType; }
    void settype(uint8_t type) { m_nType = type; }
    bool getShowTutorial() const { return m_bShowTutorial; }
    void setShowTutorial(bool show) { m_bShowTutorial = show; }
    engine::CCMenuItemSprite* getMenuItemSprite() const { return m_MenuItem; }
    void setMenuItemSprite(engine::CCMenuItemSprite* item);

    engine::CCLabelTTF* getLevelName() const { return level_name; }
    engine::CCLabelTTF* getLeftTimes() const { return lefttimes; }
    engine::CCLabelTTF* getCostEnergy() const { return costEnergy; }
    engine::CCSprite* getStar(int i) const { return i >= 0 && i < 3 ? m_pStars[i] : nullptr; }
    engine::CCSprite* getPass() const { return m_pPass; }
    engine::CCNode* getItemHolder(int i) const { return i == 0 ? m_pItem0 : i == 1 ? m_pItem1 : nullptr; }
    engine::CCLabelTTF* getItemName(int i) const { return i == 0 ? m_pItem0Name : i == 1 ? m_pItem1Name : nullptr; }
    engine::CCNode* getGerHolder() const { return m_pNodeGer; }
    engine::CCLabelTTF* getExpLabel() const { return m_pExp; }
    engine::CCLabelTTF* getMoneyLabel() const { return m_pMoney; }
    engine::CCNode* getButtonGroup() const { return m_pNodeButton; }
    engine::CCNode* getBattleWarn() const { return m_pNodeBattleWarn; }
    engine::CCNode* getStarGroup() const { return m_pNodeStar; }
    engine::CCNode* getHpBar() const { return m_pNodeHpBar; }
    engine::CCSprite* getSpritePercent() const { return m_pSpritePercent; }
    engine::CCLabelTTF* getLabelPercent() const { return m_pLabelPercent; }
    engine::CCNode* getSweepGroup() const { return m_pNodeSweep; }

protected:
    // Exploration branch points: the exploration rows fill these in. Both
    // answer false for a campaign dungeon.
    /// Shows an exploration dungeon's state; true when the dungeon is one.
    bool resetExplorationRow();
    /// Hands the battle press to the nearest encounter dungeon list; true when one took it.
    bool forwardBattleToEncounterList();

private:
    /// The drop item's icon and name into `holder` / `label`.
    void showDrop(uint16_t itemId, engine::CCNode* holder, engine::CCLabelTTF* label);
    /// The campaign star / sweep groups.
    void resetCampaignRow();
    /// Every menu of the layout: not swallowing, at the touch shield's priority.
    void prepareMenus(engine::CCNode* node);

    QD_DungeonData* m_pDungeon = nullptr;  // retained: the row may outlive the store's list (a given-up encounter)
    uint8_t m_nType = 0;
    bool m_bShowTutorial = false;

    engine::CCLabelTTF* level_name = nullptr;
    engine::CCLabelTTF* lefttimes = nullptr;
    engine::CCLabelTTF* costEnergy = nullptr;
    engine::CCSprite* m_pStars[3] = {};
    engine::CCSprite* sprite_back = nullptr;
    engine::CCSprite* m_pPass = nullptr;
    engine::CCNode* m_pItem0 = nullptr;
    engine::CCNode* m_pItem1 = nullptr;
    engine::CCLabelTTF* m_pItem0Name = nullptr;
    engine::CCLabelTTF* m_pItem1Name = nullptr;
    engine::CCNode* m_pNodeGer = nullptr;
    engine::CCMenuItemSprite* m_MenuItem = nullptr;
    engine::CCLabelTTF* m_pExp = nullptr;
    engine::CCLabelTTF* m_pMoney = nullptr;
    engine::CCNode* m_pNodeButton = nullptr;
    engine::CCNode* m_pNodeBattleWarn = nullptr;
    engine::CCNode* m_pNodeStar = nullptr;
    engine::CCNode* m_pNodeHpBar = nullptr;
    engine::CCSprite* m_pSpritePercent = nullptr;
    engine::CCLabelTTF* m_pLabelPercent = nullptr;
    engine::CCNode* m_pNodeSweep = nullptr;
    engine::CCMenu* menu = nullptr;  // not retained
};
