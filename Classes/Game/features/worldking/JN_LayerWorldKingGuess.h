#pragma once

#include "ui/frame/JN_FunctionMainWnd.h"

class QD_LayerRoleInfoHeader;
namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCNode;
class CCProgressTimer;
class CCSprite;
}  // namespace engine

class JN_WorldKingGuessInfo;
class JN_WorldKingInterface;

// The odd/even coin guess of the battlefield ("ccbfiles/gui_worldking_guess.ccbi"):
// how many players guessed each side, as numbers and as two bars filling
// upwards, and three stakes a side as six buttons. One guess per event: with
// none placed every stake is offered while the event is open, after it only
// the placed stake's button stays enabled (and says it is placed). The coins
// are checked before the guess goes out (13615); the answer (13616) counts the
// guess in without asking for the counts again. Its own role header stands
// above its dimming, over the page below (the battlefield's title row
// included), so the coins to stake are in view.
class JN_LayerWorldKingGuess : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_worldking_guess.ccbi";
    static constexpr int kButtons = 6;
    /// The answers the window registers for.
    static const int kReplies[2];

    JN_LayerWorldKingGuess();
    ~JN_LayerWorldKingGuess() override;
    JN_LayerWorldKingGuess(const JN_LayerWorldKingGuess&) = delete;
    JN_LayerWorldKingGuess& operator=(const JN_LayerWorldKingGuess&) = delete;

    /// Counts, bars, stakes and which buttons are enabled.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    using QD_LayerWindow::init;
    /// The touch shield, the layout, the role header and the two bars; false
    /// without guess information or a readable layout.
    virtual bool init(JN_WorldKingGuessInfo* info);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// "已经竞猜" once a guess is placed, "金币不足" below the stake; otherwise
    /// the waiting indicator, 13615 {u32 stake, u8 side} and every button
    /// disabled. `side` 0 is odd, 1 even.
    bool confirmGuess(int stake, int side);
    /// 13616: the result's toast; 0 counts the guess in.
    void sc_alien_guess(SerBuffer* buffer);

    void onCloseClick(engine::CCObject* sender);
    void onClickBtnLeft0(engine::CCObject* sender);
    void onClickBtnLeft1(engine::CCObject* sender);
    void onClickBtnLeft2(engine::CCObject* sender);
    void onClickBtnRight0(engine::CCObject* sender);
    void onClickBtnRight1(engine::CCObject* sender);
    void onClickBtnRight2(engine::CCObject* sender);
    /// Stake i of the odd side (buttons 0 to 2) or of the even side (3 to 5).
    void onStakeClicked(int button);

    /// Buttons 0 to 2 are "m_pBtnLeft0" to "m_pBtnLeft2", 3 to 5 the right ones.
    engine::CCMenuItemImage* getButton(int index) const;
    engine::CCLabelTTF* getStakeLabel(int index) const;
    engine::CCProgressTimer* getLeftBar() const { return m_pBarLeft; }
    engine::CCProgressTimer* getRightBar() const { return m_pBarRight; }
    engine::CCLabelTTF* getLeftCount() const { return m_pGuessNumLeft; }
    engine::CCLabelTTF* getRightCount() const { return m_pGuessNumRight; }
    QD_LayerRoleInfoHeader* getRoleHeader() const { return m_pHeader; }

private:
    engine::CCProgressTimer* barOver(engine::CCSprite* sprite);
    void enableAll(bool enabled);

    JN_WorldKingGuessInfo* m_pInfo = nullptr;         // the interface's
    JN_WorldKingInterface* m_pInterface = nullptr;    // held by the window base
    int m_nPendingStake = 0;
    int m_nPendingSide = 0;
    engine::CCProgressTimer* m_pBarLeft = nullptr;    // a child of the layout
    engine::CCProgressTimer* m_pBarRight = nullptr;   // a child of the layout
    QD_LayerRoleInfoHeader* m_pHeader = nullptr;      // a child
    engine::CCLabelTTF* m_pTitle = nullptr;           // retained, left as laid out
    engine::CCNode* m_pScale9 = nullptr;              // retained ("scale9sprite"), left as laid out
    engine::CCSprite* m_pProcessNodeLeft = nullptr;   // retained
    engine::CCSprite* m_pProcessNodeRight = nullptr;  // retained
    engine::CCLabelTTF* m_pGuessNumLeft = nullptr;    // retained
    engine::CCLabelTTF* m_pGuessNumRight = nullptr;   // retained
    engine::CCMenuItemImage* m_pButtons[kButtons] = {};  // retained
    engine::CCLabelTTF* m_pStakes[kButtons] = {};        // retained
};
