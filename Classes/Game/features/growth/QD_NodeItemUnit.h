#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class ItemCellHost;

class ItemData;
class ItemTemplete;

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

// The row of one owned item ("ccbfiles/obj_item_unit.ccbi") that every item
// list shows: icon, name in its quality colour, stars, up to four attribute
// values, the wearer line, the description or the treasure's experience, and
// the button group of its sub type:
//   0, 1   normal1 (reinforce, rank-up, refine, detail)
//   2      open for a box (type 24), use for a refill item (type 38)
//   4-7    change (the line-up's change list)
//   8, 9   sale, with the sale mark
//   10     choose (the refine food list)
//   11     choose2 (the treasure choice list)
// The cell keeps only the uid and looks the item up at every refresh and tap;
// a uid that names no owned item hides every group and its buttons do
// nothing. Every live cell takes the item-use reply off the waiting indicator.
class QD_NodeItemUnit : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_unit.ccbi";
    static constexpr int kStars = 7;
    static constexpr int kAttributeSlots = 4;
    static constexpr uint16_t kUseReply = 10618;

    /// With `withTutorialAnchors` the layout's anchors are taken. Null on failure.
    static QD_NodeItemUnit* create(int subType, unsigned long long itemUid, bool withTutorialAnchors);
    QD_NodeItemUnit();
    ~QD_NodeItemUnit() override;

    using QD_LayerWindow::init;
    virtual bool init(int subType, unsigned long long itemUid);
    void onResetWnd() override;
    /// A worn item's cell plays "starequip" when it comes on stage.
    void onEnter() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    virtual int getSubType() const { return m_nSubType; }
    virtual void setSubType(int type) { m_nSubType = type; }
    virtual unsigned long long getItemUID() const { return m_nItemUID; }
    virtual void setItemUID(unsigned long long uid) { m_nItemUID = uid; }
    bool getWithTutorialAnchors() const { return m_bWithAnchors; }

    /// Shows or hides the treasure-chosen mark.
    void onInitSelect(bool shown);

    void onDetailClicked(engine::CCObject* sender);
    /// Rank-up window over the nearest equipment list.
    void onEnhanceClicked(engine::CCObject* sender);
    /// Reinforce window over the nearest equipment list (a running tutorial step completes first).
    void onLevelUpClicked(engine::CCObject* sender);
    /// In the treasure choice list: switches the treasure refined; in the
    /// change list: the refinement window.
    void onEnhance2Clicked(engine::CCObject* sender);
    void onSaleClicked(engine::CCObject* sender);
    /// In the nearest equipment change list: puts this item on that list's
    /// general and slot (10611) and shows the waiting indicator for 15 s.
    void onChangeClicked(engine::CCObject* sender);
    /// In the refine food list: hands the item to the rank-up window below and closes the list.
    void onChooseClicked(engine::CCObject* sender);
    void onOpenClicked(engine::CCObject* sender);
    void onUseClicked(engine::CCObject* sender);
    void onTreChooseClicked(engine::CCObject* sender);
    /// Reply 10618: the waiting indicator goes.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    /// The attribute value text of a slot: "%.2f%%" of value / 100 for kinds
    /// 13 and 14, "%d" otherwise.
    static std::string attributeText(int kind, int value);
    /// Whether attribute `kind` is kept in hundredths of a percent (13, 14).
    static bool isPercentAttribute(int kind) { return kind == 13 || kind == 14; }
    /// A treasure's extra attribute of `kind` at `rank`; 0 for kinds outside 3-16.
    static int treasureAttribute(int kind, int rank);
    /// "经验：%u/%u" of the experience within the rank, "经验：--/--" above rank 8.
    static std::string treasureExpText(const ItemData& item, int star);
    /// `to` - `from`, or 0 when `to` is not above `from` (falling thresholds
    /// or an experience below its rank's threshold show 0, never a wrapped number).
    static unsigned int expGap(unsigned int to, unsigned int from) { return to > from ? to - from : 0; }
    static bool isTreasureType(int type) { return (type >= 4 && type <= 17) || (type >= 25 && type <= 32); }

    engine::CCLabelTTF* getNameLabel() const { return m_pName; }
    engine::CCNode* getIconHolder() const { return m_pPositionSign; }
    engine::CCNode* getChangeGroup() const { return m_pChange; }
    engine::CCNode* getNormalGroup() const { return m_pNormal1; }
    engine::CCNode* getTreasureRefine() const { return m_pTreasureRefine; }
    /// The group of a name ("normal1", "normal2", "change", "sale", "choose", "choose2", "open", "use").
    engine::CCNode* getGroup(const char* name) const;
    engine::CCNode* getStar(int k) const { return m_pStars[k]; }
    engine::CCSprite* getAttributeIcon(int slot) const { return m_pAttrIcons[slot]; }
    engine::CCLabelTTF* getAttributeText(int slot) const { return m_pAttrTexts[slot]; }
    engine::CCLabelTTF* getWearerLabel() const { return m_pBeEquip; }
    engine::CCLabelTTF* getDescription() const { return m_pDescription; }
    engine::CCLabelTTF* getExpLabel() const { return m_pExp; }
    engine::CCLabelTTF* getLastTimes() const { return m_pLastTimes; }
    engine::CCNode* getSaleMark() const { return m_pIsChecked; }
    engine::CCNode* getChosenMark() const { return m_pIsTreChecked; }
    engine::CCNode* getAttributeBoard() const { return m_pBoard; }
    engine::extension::CCBAnimationManager* getTimelines() const { return m_pTimelines; }

private:
    ItemData* item() const;
    void playWornTimeline();
    void fillAttributes(ItemData* item, ItemTemplete* templ);
    /// The closest ancestor of class T, or null.
    template <typename T>
    T* nearest() const;
    /// The first answer of `step` from the nearest list that gives one
    /// (ItemCellHost), or an empty answer.
    template <typename Step>
    auto nearestHost(Step step) const -> decltype(step(static_cast<ItemCellHost*>(nullptr)));

    int m_nSubType = 0;
    unsigned long long m_nItemUID = 0;
    bool m_bWithAnchors = false;
    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    engine::CCNode* m_pPositionSign = nullptr;                       // retained, as every member below
    engine::CCLabelTTF* m_pName = nullptr;
    engine::CCNode* m_pStars[kStars] = {};
    engine::CCSprite* m_pAttrIcons[kAttributeSlots] = {};
    engine::CCLabelTTF* m_pAttrTexts[kAttributeSlots] = {};
    engine::CCLabelTTF* m_pBeEquip = nullptr;
    engine::CCLabelTTF* m_pDescription = nullptr;
    engine::CCLabelTTF* m_pExp = nullptr;
    engine::CCLabelTTF* m_pLastTimes = nullptr;
    engine::CCNode* m_pOverTime = nullptr;
    engine::CCNode* m_pIsChecked = nullptr;
    engine::CCNode* m_pIsTreChecked = nullptr;
    engine::CCNode* m_pBoard = nullptr;
    engine::CCNode* m_pChange = nullptr;
    engine::CCNode* m_pNormal1 = nullptr;
    engine::CCNode* m_pTreasureRefine = nullptr;  // the normal group's refine button and its title
    engine::CCNode* m_pNormal2 = nullptr;
    engine::CCNode* m_pSale = nullptr;
    engine::CCNode* m_pChoose = nullptr;
    engine::CCNode* m_pChoose2 = nullptr;
    engine::CCNode* m_pOpen = nullptr;
    engine::CCNode* m_pUse = nullptr;
};
