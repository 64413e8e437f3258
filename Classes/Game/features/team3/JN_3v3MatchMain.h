#pragma once

#include <cstdint>

#include "GUI/CCScrollView/CCTableView.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
class JN_3v3MatchInterface;
class JN_3v3MatchTeamMemberUnit;

/// The pages of the 3v3 window.
enum E3v3Page { k3v3TeamsPage = 0, k3v3LadderPage = 1, k3v3OwnReportsPage = 2, k3v3GodReportsPage = 3 };

// The 3v3 team match ("ccbfiles/gui_main_3v3.ccbi"), in the main scene's
// content slot below the role header. The teams page shows, while the match
// is open, the player's team of three against an opposing team of three with
// their summed fight powers, refreshes, the fight button and a countdown to
// the closing, and lets the player reorder his team by dragging one cell onto
// another; while the match is closed, three members and a countdown to the
// next opening. The other pages list the ladder, the own reports and the 1V3
// reports in one table, each asked of the server at most once in 10 seconds.
class JN_3v3MatchMain : public JN_FunctionMainWnd, public engine::extension::CCTableViewDataSource {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_3v3.ccbi";
    /// The replies the window reacts to, after the interface has read them.
    static const int kReplies[9];
    static constexpr int kTouchPriority = 4;
    /// Seconds a page's list is shown again before it is asked for anew.
    static constexpr unsigned int kPageFreshSeconds = 9;
    /// Seconds a cell takes to move when dropped.
    static constexpr float kMoveSeconds = 0.1f;

    JN_3v3MatchMain();
    ~JN_3v3MatchMain() override;

    bool init() override;
    /// Back on stage (after the fight scene over it is popped) a running
    /// countdown shows the time left at once, not the figure it was paused on.
    void onEnter() override;
    void onExit() override;
    /// Only the 3v3 interface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    void onResetWnd() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    void onClosedClicked(engine::CCObject* sender);
    void onPage1Clicked(engine::CCObject* sender);
    void onPage2Clicked(engine::CCObject* sender);
    void onPage3Clicked(engine::CCObject* sender);
    void onPage4Clicked(engine::CCObject* sender);
    void onRuleClicked(engine::CCObject* sender, unsigned int event);
    void onFreeSelfRefreshClicked(engine::CCObject* sender, unsigned int event);
    void onPaidSelfRefreshClicked(engine::CCObject* sender, unsigned int event);
    void onFightClicked(engine::CCObject* sender, unsigned int event);
    void onFreeOtherRefreshCilcked(engine::CCObject* sender, unsigned int event);
    void onPaidOtherRefreshCilcked(engine::CCObject* sender, unsigned int event);

    /// The countdown's one step (every 1.0 s while a teams view runs it).
    void updateCountdown(float dt);

    E3v3Page getPage() const { return m_ePage; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    /// The own-team cell at position 0..2 after the opening timeline, or null.
    JN_3v3MatchTeamMemberUnit* getSelfCell(int i) const { return i >= 0 && i < 3 ? m_pSelfCells[i] : nullptr; }
    engine::CCNode* getSelfSlot(int i) const { return i >= 0 && i < 3 ? m_pNodeSelfMember[i] : nullptr; }
    engine::CCNode* getOtherSlot(int i) const { return i >= 0 && i < 3 ? m_pNodeOtherMember[i] : nullptr; }
    engine::CCNode* getClosedSlot(int i) const { return i >= 0 && i < 3 ? m_pNodeNumber[i] : nullptr; }
    engine::CCNode* getOpenView() const { return m_pNodeShowOpen; }
    engine::CCNode* getClosedView() const { return m_pNodeShowClose; }
    engine::CCNode* getFreeSelfRefresh() const { return m_pNodeFreeSelfRefresh; }
    engine::CCNode* getPaidSelfRefresh() const { return m_pNodePaidSelfRefresh; }
    engine::CCNode* getFreeOtherRefresh() const { return m_pNodeFreeOtherRefresh; }
    engine::CCNode* getPaidOtherRefresh() const { return m_pNodePaidOtherRefresh; }
    engine::CCLabelTTF* getSelfPowerLabel() const { return m_pTTFSelfPower; }
    engine::CCLabelTTF* getOtherPowerLabel() const { return m_pTTFOtherPower; }
    engine::CCLabelTTF* getCloseTimeLabel() const { return m_pTTFCloseTime; }
    engine::CCLabelTTF* getNextTimeLabel() const { return m_pTTFNextTime; }
    engine::CCLabelTTF* getRankLabel() const { return m_pTTFSelfRank; }
    engine::CCLabelTTF* getScoreLabel() const { return m_pTTFSelfScore; }
    int getDragSource() const { return m_nDragSource; }
    int getDragTarget() const { return m_nDragTarget; }
    /// Drags are taken: the opening timeline has ended and no drop is moving.
    bool isDragReady() const { return m_bDragReady && !m_bMoving; }

private:
    void showOpen();
    void showClosed();
    /// Stops every schedule and starts the countdown, running it once now.
    void restartCountdown();
    /// The countdown is scheduled (from its start to its target second).
    bool m_bCountdownRunning = false;
    void onOpenTimelineEnded();
    /// The page buttons 1 to 3: the stored list within 10 s of its request.
    void openListPage(E3v3Page page);
    void onMoveCompleted();
    /// The slot (0..2) whose bounds hold the touch, or -1.
    int slotAt(engine::CCTouch* touch) const;
    JN_3v3MatchTeamMemberUnit* selfCellWithTag(int tag) const;
    void askForDiamonds();
    void onGoCharge(engine::CCObject* sender);
    void onBuyEnergy(engine::CCObject* sender);
    void onCancel(engine::CCObject*) {}

    JN_3v3MatchInterface* m_pInterface = nullptr;  // held by the window base
    E3v3Page m_ePage = k3v3TeamsPage;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCSize m_cellSize;
    JN_3v3MatchTeamMemberUnit* m_pSelfCells[3] = {};  // retained
    int m_nDragSource = -1;
    int m_nDragTarget = -1;
    bool m_bDragReady = false;
    /// Between a drop and the cells' arrival: no new drag.
    bool m_bMoving = false;
    unsigned int m_nPageStamp[3] = {};
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained

    engine::CCLabelTTF* m_pTTFSelfRank = nullptr;
    engine::CCLabelTTF* m_pTTFSelfScore = nullptr;
    engine::CCMenuItemImage* m_pBTPage[4] = {};
    engine::CCNode* m_pNodeShowOpen = nullptr;
    engine::CCLabelTTF* m_pTTFSelfPower = nullptr;
    engine::CCNode* m_pNodeSelfMember[3] = {};
    engine::CCLabelTTF* m_pTTFOtherPower = nullptr;
    engine::CCNode* m_pNodeOtherMember[3] = {};
    engine::CCNode* m_pNodeFreeSelfRefresh = nullptr;
    engine::CCNode* m_pNodePaidSelfRefresh = nullptr;
    engine::CCLabelTTF* m_pTTFPaidSelf = nullptr;
    engine::CCNode* m_pNodeFreeOtherRefresh = nullptr;
    engine::CCNode* m_pNodePaidOtherRefresh = nullptr;
    engine::CCLabelTTF* m_pTTFPaidOther = nullptr;
    engine::CCNode* m_pNodeShowClose = nullptr;
    engine::CCNode* m_pNodeNumber[3] = {};
    engine::CCLabelTTF* m_pTTFNextTime = nullptr;
    engine::CCNode* m_pNodeList = nullptr;
    engine::CCNode* m_pNodeOpenTime = nullptr;
    engine::CCNode* m_pNodeCloseTime = nullptr;
    engine::CCLabelTTF* m_pTTFCloseTime = nullptr;
};
