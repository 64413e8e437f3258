#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine
struct SerBuffer;

// The championship's window before the finals ("ccbfiles/gui_main_kingsever1.ccbi"):
// the edition, the stage with its countdown, the level the sign-up needs and
// the sign-up button; while the preliminary round runs, a live list of the
// fights the server announces; once it is over, the names that entered the
// sky and the earth list. Its buttons open the entrant lists and the help.
// A state of the finals has the hub rebuilt so that the finals window takes
// its place.
//
// Only the newest sign-up window, once it has shown the preliminary round,
// sends the leave request when it goes. Main thread only.
class QD_LayerOnesJonin : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver,
                          public engine::extension::CCTableViewDataSource,
                          public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_kingsever1.ccbi";
    static constexpr float kTickSeconds = 0.8f;
    static constexpr const char* kSkyHeader = "-----------进入天榜的训练师-----------";
    static constexpr const char* kEarthHeader = "-----------进入地榜的训练师-----------";

    /// Sign-up windows made so far; a window remembers its number.
    static int LayerId;

    /// Null when the layout cannot be read.
    static QD_LayerOnesJonin* create();
    QD_LayerOnesJonin();
    ~QD_LayerOnesJonin() override;

    bool init() override;
    void onResetWnd() override;
    void onEnter() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_rowSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return m_nRowCount; }
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    void onServerMsgRecv(engine::CCNode* sender, void* response);
    /// The countdown step (every 0.8 s).
    void timeTick(float dt);

    /// Back to the world menu.
    void onCloseClick(engine::CCObject* sender);
    void onJoinClick(engine::CCObject* sender, unsigned int event);
    void onLastSkyClick(engine::CCObject* sender, unsigned int event);
    void onLastEarthClick(engine::CCObject* sender, unsigned int event);
    void onEarthClick(engine::CCObject* sender, unsigned int event);
    void onDetailClick(engine::CCObject* sender, unsigned int event);
    void onReportClick(engine::CCObject*, unsigned int) {}

    engine::CCLabelTTF* getTitle() const { return m_pOnesTitle; }
    engine::CCLabelTTF* getTimeTick() const { return m_pTimeTick; }
    engine::CCLabelTTF* getLabelDes() const { return m_pLabelDes; }
    engine::CCLabelTTF* getSignLimit() const { return m_pLabelSignLimit; }
    engine::extension::CCControlButton* getButton() const { return m_pButton; }
    engine::CCNode* getNodeGoing() const { return m_pNodeGoing; }
    engine::CCNode* getNodeOver() const { return m_pNodeOver; }
    engine::CCNode* getNodeLive() const { return m_pNodeLive; }
    engine::CCArray* getRows() const { return m_pRows; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    bool leavesOnClose() const { return m_bLeaveOnClose; }

private:
    void sc_cross_new_fight(SerBuffer* buffer);
    void sc_cross_fight_list(SerBuffer* buffer);
    void sc_cross_view_list(SerBuffer* buffer);
    void showList();
    /// Shows the live list in m_pNodeGoing when it is not shown yet.
    void setUpLive();
    /// A new rows array and a table in `holder`.
    void newTable(engine::CCNode* holder);
    /// Reloads the table, keeping the reader's place while rows are added.
    void onResetLive();
    /// Header, pairs and an odd last name of one list into the rows.
    void addNames(const char* header, const std::vector<std::string>& names);
    void askList(uint8_t kind);
    void rebuildOnEnter(float dt);

    engine::CCLabelTTF* m_pOnesTitle = nullptr;       // retained
    engine::CCLabelTTF* m_pTimeTick = nullptr;        // retained
    engine::CCLabelTTF* m_pLabelDes = nullptr;        // retained
    engine::CCNode* m_pNodeSign = nullptr;            // retained
    engine::CCLabelTTF* m_pLabelSignLimit = nullptr;  // retained
    engine::CCNode* m_pNodeNow = nullptr;             // retained
    engine::CCNode* m_pNodeLast = nullptr;            // retained
    int m_nLayerId = 0;
    bool m_bLeaveOnClose = false;
    engine::CCNode* m_pNodeGoing = nullptr;  // retained
    engine::CCArray* m_pRows = nullptr;      // owned
    unsigned int m_nRowCount = 0;
    engine::CCSize m_rowSize;
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of its holder
    engine::CCNode* m_pNodeLive = nullptr;               // retained
    engine::extension::CCControlButton* m_pButton = nullptr;  // retained
    engine::CCNode* m_pNodeOver = nullptr;                    // retained
    /// A state reply came while no main scene ran: the hub is rebuilt on entering.
    bool m_bRebuildOnEnter = false;
};
