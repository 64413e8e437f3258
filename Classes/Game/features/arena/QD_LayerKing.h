#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine
struct SerBuffer;
class QD_LayerKingRank;
class QD_LayerKingReport;

// The king tournament's page in the PVP hub ("ccbfiles/gui_main_king.ccbi"):
// the period and round, the last champion and the player's last result, the
// countdown to the next fight phase with the sign-up, encouragement and VIP
// panels, and while fights run the live list of announced fights. It reads
// the live-fight pushes (handing them to the manager), the replay record and
// the report and rank lists, and opens the help, encouragement, report and
// rank windows. Only the newest king page says the player left the event.
// Main thread only.
class QD_LayerKing : public QD_LayerWindow,
                     public engine::extension::CCBMemberVariableAssigner,
                     public engine::extension::CCBSelectorResolver,
                     public engine::extension::CCTableViewDataSource,
                     public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_king.ccbi";
    /// Seconds the waiting indicator of a request stands at most.
    static constexpr float kRequestWait = 60.0f;

    /// Null when its layouts cannot be read.
    static QD_LayerKing* create();
    ~QD_LayerKing() override;

    bool init() override;
    /// Shows the manager's state (below).
    void onResetWnd() override;
    /// The countdown runs while the page is on stage.
    void onEnter() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onCloseClick(engine::CCObject* sender);
    void onDetailClick(engine::CCObject* sender, unsigned int event);
    void onLastRankClick(engine::CCObject* sender, unsigned int event);
    void onRankClick(engine::CCObject* sender, unsigned int event);
    void onReportClick(engine::CCObject* sender, unsigned int event);
    void onJoinClick(engine::CCObject* sender, unsigned int event);
    void onChargeClick(engine::CCObject* sender, unsigned int event);
    void onAddBuffClick(engine::CCObject* sender, unsigned int event);
    void onFullClick(engine::CCObject* sender, unsigned int event);

    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    /// 12151: the report list for the report window (opened for the first).
    void sc_King_history(SerBuffer* buffer);
    /// 12161: the rank list for the rank window (opened for the first).
    void sc_king_rank(SerBuffer* buffer);
    /// The report or rank window is going: forget it.
    void removeReport();
    void removeRank();
    /// The countdown, every second outside the fights.
    void timeTick(float dt);

    void onServerMsgRecv(engine::CCNode* sender, void* response);

    /// The text of the last result for a final place `rank` ("冠军", "亚军",
    /// "%.0f强" of the power of two at or above it, "--" outside 1 to 512).
    static std::string lastResultText(unsigned int rank);
    /// "%d:%02d:%02d" of `seconds` (negative parts for a time past).
    static std::string countdownText(long long seconds);

    engine::extension::CCTableView* getLiveTable() const { return m_pLiveTable; }
    QD_LayerKingReport* getReport() const { return m_pReportWindow; }
    QD_LayerKingRank* getRank() const { return m_pRankWindow; }
    unsigned int getLiveRowCount() const { return m_nLiveRows; }
    const engine::CCSize& getRowSize() const { return m_rowSize; }
    /// A bound member by its layout name, or null.
    engine::CCNode* member(const char* name) const;

private:
    /// Seconds to the fights' start by the server clock.
    long long secondsToBegin() const;
    void showLiveList();
    /// Shows the waiting indicator of a request.
    static void waitForReply();

    engine::CCLabelTTF* m_pChapterTile = nullptr;
    engine::CCLabelTTF* m_pRand = nullptr;
    engine::CCLabelTTF* m_pTimeStr = nullptr;
    engine::CCLabelTTF* m_pLastRank = nullptr;
    engine::CCLabelTTF* m_pNowRank = nullptr;
    engine::CCLabelTTF* m_pLastRankName = nullptr;
    engine::CCNode* m_pNodeJoin = nullptr;
    engine::CCNode* m_pNodeNeedVip = nullptr;
    engine::CCNode* m_pNodeFull = nullptr;
    engine::CCNode* m_pNodeJoined = nullptr;
    engine::CCNode* m_pNodeRank = nullptr;
    engine::CCLabelTTF* m_pScore = nullptr;
    engine::CCLabelTTF* m_pRank = nullptr;
    engine::CCLabelTTF* m_pAddBuff = nullptr;
    engine::CCNode* m_pGoing = nullptr;
    engine::CCNode* m_pNodeGoing = nullptr;
    engine::CCLabelTTF* m_pFightDiscribe = nullptr;
    engine::extension::CCControlButton* m_pNext = nullptr;

    engine::extension::CCTableView* m_pLiveTable = nullptr;  // retained
    QD_LayerKingReport* m_pReportWindow = nullptr;  // not owned; it clears itself here as it goes
    QD_LayerKingRank* m_pRankWindow = nullptr;      // not owned; it clears itself here as it goes
    engine::CCSize m_rowSize;
    unsigned int m_nLiveRows = 0;
    /// This page's number among the king pages made.
    int m_nLayerID = 0;

    /// The number of king pages made so far.
    static int ms_nLayerID;
};
