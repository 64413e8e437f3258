#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/growth/GrowthWindows.h"

namespace engine {
class CCLabelTTF;
class CCLayer;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class ItemData;
class QD_NodeGerAid;

// The general equipment page: a strip of six slots (portraits, add slots,
// locked slots; layer tag 300 in "m_pNodeScroller"), a horizontally paged
// view of one big card per filled line-up position, and the selected
// general's name, stars, stats, destinies, six item slots and lieutenant
// bonus. Over an empty line-up it shows an empty strip and no page.
class QD_LayerGerEquipment : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver,
                             public engine::extension::CCScrollViewDelegate,
                             public generalgrowth::KeepsOwnState {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_general_equipment.ccbi";
    static constexpr const char* kSuitEffect = "ccbfiles/efc_taozhuang_01.ccbi";
    static constexpr int kStripTag = 300;
    static constexpr int kContainerTag = 50;
    static constexpr int kPortraitTag = 50;
    static constexpr float kSlotWidth = 120.0f;
    static constexpr int kSlots = 6;
    static constexpr int kDestinies = 4;
    static constexpr int kStars = 7;
    static constexpr float kMoveSeconds = 0.1f;

    /// Opens on the general `gerUID` (0 or not in the line-up: the first
    /// filled position). Null on failure.
    static QD_LayerGerEquipment* create(unsigned long long gerUID);
    QD_LayerGerEquipment();
    ~QD_LayerGerEquipment() override;

    using QD_LayerWindow::init;
    virtual bool init(unsigned long long gerUID);
    /// Back in the scene (a growth window closed over it, leaving the page
    /// as it was): the shown general's figures follow the store.
    void onEnter() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void scrollViewDidScroll(engine::extension::CCScrollView* view) override;
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    /// Selects filled entry `index` and moves the pages there in 0.1 s.
    void moveToIndex(int index);
    void changeSelect(int oldIndex, int newIndex);
    /// Of the container's pages only the current one is visible.
    void whenMoveOver(engine::CCNode* container);
    /// Locked positions by role level: 3 below 10, 2 for 10-19, 1 for 20-29, 0 from 30.
    static uint8_t lockedByLevel(int level);

    void onTeamClick(engine::CCObject* sender);
    void onCardClick(engine::CCObject* sender);
    /// "onWeapon1Click" .. "onWeapon6Click": the change list of slot `Slot`,
    /// whatever the tag of the button that called.
    template <int Slot>
    void onWeaponClick(engine::CCObject*)
    {
        openSlot(Slot);
    }
    void onLevelUpClick(engine::CCObject* sender, unsigned int event);
    void onQualityUpClick(engine::CCObject* sender, unsigned int event);
    void onChangeClick(engine::CCObject* sender, unsigned int event);
    /// The weapon button of slot `slot` (1..6).
    void openSlot(int slot);

    int getCurrentIndex() const { return m_nCurrent; }
    unsigned long long getCurrentGer() const { return m_nCurrentGer; }
    int getPageCount() const { return m_nPages; }
    uint8_t getLockedCount() const { return m_nLocked; }
    const std::vector<int>& getFilled() const { return m_filled; }
    engine::extension::CCScrollView* getScrollView() const { return m_pScrollView; }
    engine::CCNode* getStripHost() const { return m_pNodeScroller; }
    engine::CCNode* getPageArea() const { return m_pScoller; }
    /// The strip slot node of entry `index`'s portrait, or null.
    QD_NodeGerAid* getPortrait(int index) const;
    engine::CCLabelTTF* getGerName() const { return m_pGerName; }
    engine::CCLabelTTF* getLevel() const { return m_pLevel; }
    engine::CCLabelTTF* getAttack() const { return m_pAttack; }
    engine::CCLabelTTF* getLife() const { return m_pLife; }
    engine::CCLabelTTF* getFightPower() const { return m_pFightPower; }
    engine::CCLabelTTF* getAidAtk() const { return m_pAidAddAtk; }
    engine::CCLabelTTF* getAidHp() const { return m_pAidAddHp; }
    engine::CCSprite* getStar(int k) const { return k >= 0 && k < kStars ? m_pStars[k] : nullptr; }
    engine::CCLabelTTF* getDestiny(int j) const { return j >= 0 && j < kDestinies ? m_pDestiny[j] : nullptr; }
    engine::CCLabelTTF* getItemName(int k) const { return k >= 0 && k < kSlots ? m_pItemName[k] : nullptr; }
    engine::CCNode* getItemHolder(int k) const { return k >= 0 && k < kSlots ? m_pItem[k] : nullptr; }
    engine::CCMenuItemImage* getCardButton() const { return menu_card; }

private:
    void buildStripAndPages();
    void onResetMain();
    void setItemShow(ItemData* item, int k, int position);
    /// The line-up position of the current entry, or -1.
    int currentPosition() const;

    std::vector<int> m_filled;
    std::vector<int> m_empty;
    uint8_t m_nLocked = 0;
    int m_nCurrent = 0;
    unsigned long long m_nCurrentGer = 0;
    int m_nPages = 0;
    int m_nStripSlots = 0;
    engine::extension::CCScrollView* m_pScrollView = nullptr;  // retained
    engine::CCLayer* m_pContainer = nullptr;                   // retained

    engine::CCNode* m_pScoller = nullptr;
    engine::CCNode* m_pNodeScroller = nullptr;
    engine::CCMenuItemImage* menu_card = nullptr;
    engine::CCSprite* m_pStars[kStars] = {};
    engine::CCLabelTTF* m_pItemName[kSlots] = {};
    engine::CCNode* m_pItem[kSlots] = {};
    engine::CCLabelTTF* m_pDestiny[kDestinies] = {};
    engine::CCLabelTTF* m_pLevel = nullptr;
    engine::CCLabelTTF* m_pAttack = nullptr;
    engine::CCLabelTTF* m_pLife = nullptr;
    engine::CCLabelTTF* m_pFightPower = nullptr;
    engine::CCLabelTTF* m_pGerName = nullptr;
    engine::CCNode* m_pMainGerCmd = nullptr;
    engine::CCLabelTTF* m_pAidAddAtk = nullptr;
    engine::CCLabelTTF* m_pAidAddHp = nullptr;
    engine::CCLabelTTF* m_pLabelFigterCovert = nullptr;
};
