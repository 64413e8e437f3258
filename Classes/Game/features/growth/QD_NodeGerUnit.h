#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItem;
class CCNode;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}
}  // namespace engine
class QD_NodeGer;

// One row of every general list ("ccbfiles/obj_general_unit.ccbi"): icon,
// name with rank mark coloured by star, attack, HP, stars, kingdom, the
// in-line-up mark and the button group of the row's mode. Rows of generals
// in the line-up take no tutorial anchors. A row for uid all-ones is a probe
// that only carries the layout (used to measure the row size).
class QD_NodeGerUnit : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_general_unit.ccbi";
    static constexpr unsigned long long kProbeUID = ~0ULL;
    static constexpr int kStars = 7;
    /// The most food generals a food-choice list takes.
    static constexpr size_t kMaxFood = 8;

    /// Autoreleased row; null when init fails.
    static QD_NodeGerUnit* create(unsigned long long uid, bool inLineUp, bool flag);
    ~QD_NodeGerUnit() override;

    using QD_LayerWindow::init;
    virtual bool init(unsigned long long uid, bool inLineUp);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Sets the mode (0 browse, 1 line-up change, 2-4 choose, 5 food, 6 sale,
    /// 7 lieutenant change) and shows its button group.
    void setUnitType(int type);
    int getUnitType() const { return m_nUnitType; }
    /// Whether a tap on the head opens the general's detail; a head that
    /// opens nothing shows its button disabled.
    void setIsHeadCanClick(bool clickable);
    bool getIsHeadCanClick() const { return m_bHeadCanClick; }
    /// Toggles the chosen mark of the mode; whether it is now shown.
    bool changeSel();
    /// The content size of the `size` member (zero without it).
    engine::CCSize getCellSize() const;

    void onGerClick(engine::CCObject* sender);
    void onSoldClick(engine::CCObject* sender);
    void onChangeClick(engine::CCObject* sender);
    void onEnhanceClick(engine::CCObject* sender);
    void onUpdateClick(engine::CCObject* sender);
    void onChooseClick(engine::CCObject* sender);
    void onChooseNoneClick(engine::CCObject* sender);

    unsigned long long getUID() const { return m_nUID; }
    bool getInLineUp() const { return m_bInLineUp; }
    bool getFlag() const { return m_bFlag; }
    QD_NodeGer* getIcon() const { return m_pIcon; }
    engine::CCMenuItem* getHeadButton() const { return m_pHeadButton; }
    engine::CCLabelTTF* getNameLabel() const { return level_name; }
    engine::CCLabelTTF* getAttackLabel() const { return text_attack; }
    engine::CCLabelTTF* getHpLabel() const { return text_hp; }
    engine::CCSprite* getCountry() const { return sprite_country; }
    engine::CCSprite* getInBattleMark() const { return sprite_inbattle; }
    engine::CCSprite* getStar(int k) const { return k >= 0 && k < kStars ? m_pStars[k] : nullptr; }
    engine::CCSprite* getSoldSelect() const { return onSoldSelect; }
    engine::CCSprite* getSoldSelect2() const { return onSoldSelect2; }
    engine::CCNode* getNodeNomal() const { return m_pNodeNomal; }
    engine::CCNode* getNodeChange() const { return m_pNodeChange; }
    engine::CCNode* getNodeSale() const { return m_pNodeSale; }
    engine::CCNode* getNodeChoose() const { return m_pNodeChoose; }
    engine::CCNode* getNodeChooseNone() const { return m_pNodeChooseNone; }

private:
    /// The nearest ancestor of class T, or null.
    template <typename T>
    T* enclosing() const;
    /// Pops the enclosing list (the call action's target).
    void popEnclosingList();

    unsigned long long m_nUID = 0;
    engine::CCLabelTTF* level_name = nullptr;                    // retained
    engine::extension::CCScale9Sprite* sprite_back = nullptr;    // retained, bound only
    engine::CCNode* node_icon = nullptr;                         // retained
    engine::CCLabelTTF* text_attack = nullptr;                   // retained
    engine::CCLabelTTF* text_hp = nullptr;                       // retained
    engine::CCSprite* sprite_country = nullptr;                  // retained
    engine::CCSprite* sprite_inbattle = nullptr;                 // retained
    engine::CCSprite* m_pStars[kStars] = {};                     // retained
    engine::CCSprite* onSoldSelect = nullptr;                    // retained
    engine::CCSprite* onSoldSelect2 = nullptr;                   // retained
    QD_NodeGer* m_pIcon = nullptr;                               // retained; null without a template
    engine::CCMenuItem* m_pHeadButton = nullptr;                 // retained
    engine::CCNode* m_pSize = nullptr;                           // retained
    engine::CCNode* m_pNodeNomal = nullptr;                      // retained
    engine::CCNode* m_pNodeChange = nullptr;                     // retained
    engine::CCNode* m_pNodeSale = nullptr;                       // retained
    engine::CCNode* m_pNodeChoose = nullptr;                     // retained
    engine::CCNode* m_pNodeChooseNone = nullptr;                 // retained
    int m_nUnitType = 0;
    bool m_bHeadCanClick = false;
    bool m_bInLineUp = false;
    bool m_bFlag = false;
};
