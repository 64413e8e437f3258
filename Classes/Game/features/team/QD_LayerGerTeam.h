#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCTouch;
}  // namespace engine
class QD_NodeGerCard;
struct SerBuffer;

// The line-up page: the six positions of the line-up record as general cards
// (scale 0.5 at their anchors), names and levels, the total fight power.
// A tap on a filled position opens it on the equipment page, a tap on an open
// empty one the general list; a card dragged onto another position asks the
// server to exchange the two (10409), and the page moves its cards when 10410
// confirms. Drag positions are -1 or 0..5, never anything else.
class QD_LayerGerTeam : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayoutBack = "ccbfiles/gui_main_general_0.ccbi";
    static constexpr const char* kLayout = "ccbfiles/gui_main_embattle.ccbi";
    static constexpr int kPositions = 6;
    static constexpr float kCardScale = 0.5f;
    static constexpr float kMoveSeconds = 0.1f;
    static constexpr float kWaitSeconds = 15.0f;

    /// Page type 0: no drags; 1: names and levels shown. Null on failure.
    static QD_LayerGerTeam* create(int type);
    QD_LayerGerTeam();
    ~QD_LayerGerTeam() override;

    using QD_LayerWindow::init;
    virtual bool init(int type);
    void onResetWnd() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    int getType() const { return m_nType; }
    void setType(int type) { m_nType = type; }

    /// A tap on position `index` (0..5); see the class comment.
    void check_posAndChangeCand(int index);
    /// Replies 10405, 10440 (fight power), 10410 (move), 10462 (ignored).
    void onServerMsgRecv(engine::CCNode* node, void* response);

    /// "ger1Change" .. "ger6Change": position `Position` (0..5), whichever
    /// button called.
    template <int Position>
    void onGerChange(engine::CCObject*)
    {
        check_posAndChangeCand(Position);
    }
    void onDetailClicked(engine::CCObject* sender);
    void onEquipClicked2(engine::CCObject* sender);
    void onLevelClicked(engine::CCObject* sender);
    void onQualityClicked(engine::CCObject* sender);
    void onGerClicked(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);

    QD_NodeGerCard* getCard(int index) const { return valid(index) ? m_pCards[index] : nullptr; }
    engine::CCNode* getAnchor(int index) const { return valid(index) ? m_pGer[index] : nullptr; }
    engine::CCLabelTTF* getNameLabel(int index) const { return valid(index) ? m_pTxtGer[index] : nullptr; }
    engine::CCLabelTTF* getLevelLabel(int index) const { return valid(index) ? m_pTxtGerLv[index] : nullptr; }
    engine::CCLabelTTF* getLockLabel(int index) const { return valid(index) ? m_pLock[index] : nullptr; }
    engine::CCMenuItemImage* getAddMark(int index) const { return valid(index) ? m_pItem[index] : nullptr; }
    engine::CCNode* getFilledMark(int index) const { return valid(index) ? m_pSpGer[index] : nullptr; }
    engine::CCNode* getShadow(int index) const { return valid(index) ? m_pShadow[index] : nullptr; }
    engine::CCLabelTTF* getAttackCount() const { return text_attackCount; }
    engine::CCMenu* getSelectMenu() const { return menu_SelectGer; }
    int getDragSource() const { return m_nSource; }
    int getDragTarget() const { return m_nTarget; }
    bool isFull() const { return m_nFull != 0; }

private:
    static bool valid(int index) { return index >= 0 && index < kPositions; }
    /// The position under the touch (the select menu's enabled item whose
    /// rectangle holds it), or -1.
    int itemForTouch(engine::CCTouch* touch) const;
    /// Moves `card` to the anchor of `index` in 0.1 s.
    void moveCardTo(QD_NodeGerCard* card, int index);
    void sc_ger_move_pos(SerBuffer* buffer);
    void showFightPower();
    /// The general at the record's current index, or 0.
    unsigned long long currentGer() const;
    void pushWindow(QD_LayerWindow* window);

    int m_nType = 0;
    QD_NodeGerCard* m_pCards[kPositions] = {};  // retained; null for an empty position
    int m_nSource = -1;
    int m_nTarget = -1;
    int m_nFilled = 0;
    uint64_t m_nFightPower = 0;
    uint8_t m_nFull = 1;

    engine::CCLabelTTF* text_attackCount = nullptr;
    engine::CCMenu* menu_SelectGer = nullptr;
    engine::CCNode* m_pGer[kPositions] = {};
    engine::CCLabelTTF* m_pTxtGer[kPositions] = {};
    engine::CCLabelTTF* m_pTxtGerLv[kPositions] = {};
    engine::CCMenuItemImage* m_pItem[kPositions] = {};
    engine::CCNode* m_pSpGer[kPositions] = {};
    engine::CCNode* m_pShadow[kPositions] = {};
    engine::CCLabelTTF* m_pLock[kPositions] = {};
    engine::CCNode* m_pNodeAid[kPositions] = {};
    engine::CCNode* m_pAddAttck = nullptr;
    engine::CCNode* m_pAddHp = nullptr;
    engine::CCNode* m_pLibox = nullptr;
};
