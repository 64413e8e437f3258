#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/player/TeamDataStruct.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCLayer;
class CCSprite;
}  // namespace engine
class ItemData;
class QD_NodeGerAid;

// Another player's line-up one general at a time: a row of up to six heads
// (five cells wide), a paged row of big cards, and the selected general's
// values, destinies, six equipment slots and the lieutenant bonuses. Covers
// the team compare screen it was opened from; closing brings that back.
// Holds a reference on every general and item of its positions and on the
// lieutenant list.
class QD_LayerEqCompare : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver,
                          public engine::extension::CCScrollViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_result_compareteam2.ccbi";
    static constexpr const char* kSuitEffect = "ccbfiles/efc_taozhuang_01.ccbi";
    static constexpr int kPositions = 6;
    static constexpr int kHeadTag = 50;
    static constexpr int kSlots = 6;
    static constexpr int kDestinies = 4;
    static constexpr int kStars = 7;
    static constexpr float kMoveSeconds = 0.1f;

    /// `positions` points at six positions (any may be empty); the occupied
    /// ones are shown in order. `selected` indexes the occupied ones. Null on
    /// failure.
    static QD_LayerEqCompare* create(const TeamDataStruct* positions, engine::CCArray* lieutenants, int selected,
                                     const char* name, uint16_t attackBonus, uint16_t hpBonus);
    /// Makes a team compare row's detail reply open this view over the screen.
    static void installOpener();
    QD_LayerEqCompare();
    ~QD_LayerEqCompare() override;

    using QD_LayerWindow::init;
    virtual bool init(const TeamDataStruct* positions, engine::CCArray* lieutenants, int selected, const char* name,
                      uint16_t attackBonus, uint16_t hpBonus);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void scrollViewDidScroll(engine::extension::CCScrollView* view) override;
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    /// Selects general `index`; cards and heads move there in 0.1 s.
    void moveToIndex(unsigned char index);
    void changeSelect(int oldIndex, int newIndex);
    void onResetShow();
    /// Of the card pages only the selected one stays visible.
    void whenMoveOver(engine::CCNode* container);
    void onCloseClick(engine::CCObject* sender);
    /// A head cell's portrait was tapped (the sender is its menu item).
    void onHeadClick(engine::CCObject* sender);

    int getSelected() const { return m_nSelected; }
    int getHeadCount() const { return m_nHeads; }
    float getCellWidth() const { return m_fCellWidth; }
    const TeamDataStruct& position(int index) const { return m_positions[index]; }
    engine::extension::CCScrollView* getCardRow() const { return m_pCardView; }
    engine::extension::CCScrollView* getHeadRow() const { return m_pHeadView; }
    /// The head node of occupied position `index` (tag 50 of cell `index`), or null.
    QD_NodeGerAid* getHead(int index) const;
    engine::CCLabelTTF* getTitle() const { return text_tile; }
    engine::CCSprite* getLeftArrow() const { return m_pSpLeft; }
    engine::CCSprite* getRightArrow() const { return m_pSpRight; }
    engine::CCLabelTTF* getGerName() const { return m_pGerName; }
    engine::CCLabelTTF* getLevel() const { return m_pLevel; }
    engine::CCLabelTTF* getAttack() const { return m_pAttack; }
    engine::CCLabelTTF* getLife() const { return m_pLife; }
    engine::CCLabelTTF* getFightPower() const { return m_pFightPower; }
    engine::CCLabelTTF* getAidAtk() const { return m_pAidAddAtk; }
    engine::CCLabelTTF* getAidHp() const { return m_pAidAddHp; }
    engine::CCNode* getStar(int k) const { return k >= 0 && k < kStars ? m_pStars[k] : nullptr; }
    engine::CCLabelTTF* getDestiny(int j) const { return j >= 0 && j < kDestinies ? m_pDestiny[j] : nullptr; }
    engine::CCLabelTTF* getItemName(int k) const { return k >= 0 && k < kSlots ? m_pItemName[k] : nullptr; }
    engine::CCNode* getItemHolder(int k) const { return k >= 0 && k < kSlots ? m_pItem[k] : nullptr; }

private:
    void setItemShow(ItemData* item, int slot);
    /// Moves the head container to the head position of `index` in 0.1 s.
    void moveHeadsTo(int index);
    void moveCardsTo(int index);

    TeamDataStruct m_positions[kPositions];
    engine::CCArray* m_pLieutenants = nullptr;  // retained
    int m_nSelected = 0;
    int m_nHeads = 0;
    int m_nCards = 0;
    float m_fCellWidth = 0;
    uint16_t m_nAttackBonus = 0;
    uint16_t m_nHpBonus = 0;
    engine::extension::CCScrollView* m_pCardView = nullptr;  // retained
    engine::extension::CCScrollView* m_pHeadView = nullptr;  // retained
    engine::CCLayer* m_pCards = nullptr;                     // retained
    engine::CCLayer* m_pHeads = nullptr;                     // retained

    engine::CCNode* m_pScoller = nullptr;
    engine::CCNode* m_pNodeScroller = nullptr;
    engine::CCLabelTTF* text_tile = nullptr;
    engine::CCSprite* m_pSpLeft = nullptr;
    engine::CCSprite* m_pSpRight = nullptr;
    engine::CCLabelTTF* m_pGerName = nullptr;
    engine::CCLabelTTF* m_pLevel = nullptr;
    engine::CCLabelTTF* m_pAttack = nullptr;
    engine::CCLabelTTF* m_pLife = nullptr;
    engine::CCLabelTTF* m_pFightPower = nullptr;
    engine::CCNode* m_pStars[kStars] = {};
    engine::CCLabelTTF* m_pDestiny[kDestinies] = {};
    engine::CCNode* m_pItem[kSlots] = {};
    engine::CCLabelTTF* m_pItemName[kSlots] = {};
    engine::CCLabelTTF* m_pAidAddAtk = nullptr;
    engine::CCLabelTTF* m_pAidAddHp = nullptr;
};
