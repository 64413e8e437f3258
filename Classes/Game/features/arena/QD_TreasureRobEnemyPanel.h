#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindowEx.h"

namespace engine {
class CCLabelTTF;
}
class QD_TreasureDelegate;

// The players holding a piece of the asked treasure ("ccbfiles/gui_main_pvp_list.ccbi"),
// in the rob tab's place: up to six rows of the rob manager's compose target
// list, the rob count, the line naming the piece robbed last, a refresh that
// asks again for the same treasure, and back. It closes when the rob fight's
// reply arrives. Main thread only.
class QD_TreasureRobEnemyPanel : public QD_LayerWindowEx,
                                 public engine::extension::CCTableViewDataSource,
                                 public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_pvp_list.ccbi";
    /// Rows shown at most.
    static constexpr unsigned int kMaxRows = 6;

    /// Null when the layout cannot be read.
    static QD_TreasureRobEnemyPanel* create();
    QD_TreasureRobEnemyPanel();
    ~QD_TreasureRobEnemyPanel() override;

    void setDelegate(QD_TreasureDelegate* delegate) { m_pDelegate = delegate; }
    QD_TreasureDelegate* getDelegate() const { return m_pDelegate; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onInitDidFinish() override;
    void onResetWnd() override;

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    void onClickRefresh(engine::CCObject* sender);
    void onClickback(engine::CCObject* sender);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    unsigned int getRowCount() const { return m_nRows; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCNode* getNoBody() const { return m_pNoBody; }
    engine::CCLabelTTF* getRobCountLabel() const { return m_pRobTimes; }
    engine::CCLabelTTF* getRobbedLine() const { return m_pRobSuccess; }

private:
    engine::CCLabelTTF* m_pRobTimes = nullptr;    // retained
    engine::CCLabelTTF* m_pRobSuccess = nullptr;  // retained
    engine::CCNode* m_pPlace = nullptr;           // retained
    engine::CCNode* m_pNoBody = nullptr;          // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of the place
    engine::CCSize m_cellSize;
    unsigned int m_nRows = 0;
    QD_TreasureDelegate* m_pDelegate = nullptr;  // not owned
};
