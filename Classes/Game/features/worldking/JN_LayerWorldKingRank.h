#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/CCFunctionWnd.h"

class JN_WorldKingInterface;
class JN_WorldKingKillRank;
class JN_WorldKingMuiltKillRank;

// The rank page of the battlefield: the kill-count ranking on the left and
// the kill-streak ranking on the right, one table each, ten rows a page. The
// main window sends the page requests and does the paging; this layer reads
// the answers (13608, 13611) into its own lists and reloads the tables. A page
// with no rows keeps the rows shown.
class JN_LayerWorldKingRank : public NSGameFunction::CCFunctionWnd,
                              public engine::extension::CCTableViewDataSource {
public:
    /// The answers the layer registers for.
    static const int kReplies[2];

    JN_LayerWorldKingRank();
    ~JN_LayerWorldKingRank() override;
    JN_LayerWorldKingRank(const JN_LayerWorldKingRank&) = delete;
    JN_LayerWorldKingRank& operator=(const JN_LayerWorldKingRank&) = delete;

    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The two tables, sized by a row without a fighter; the right one stands
    /// one cell width to the right. Always true.
    bool init() override;
    void onResetWnd() override {}
    /// The left or right table's view size, scrolled to its top and reloaded.
    void setScrollSizeL(const engine::CCSize& size);
    void setScrollSizeR(const engine::CCSize& size);
    /// Asks for `roleID`'s team to compare (13637).
    void cs_alien_view_other(int roleID);
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    void sc_alien_kill_num_rank(SerBuffer* buffer);
    void sc_alien_kill_continuous_rank(SerBuffer* buffer);

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    engine::extension::CCTableView* getKillTable() const { return m_pTableL; }
    engine::extension::CCTableView* getStreakTable() const { return m_pTableR; }
    JN_WorldKingKillRank* getKillRank() const { return m_pKillRank; }
    JN_WorldKingMuiltKillRank* getStreakRank() const { return m_pStreakRank; }

private:
    void setScrollSize(engine::extension::CCTableView* table, const engine::CCSize& size);

    JN_WorldKingInterface* m_pInterface = nullptr;     // held by the window base
    engine::extension::CCTableView* m_pTableL = nullptr; // a child
    engine::extension::CCTableView* m_pTableR = nullptr; // a child
    JN_WorldKingKillRank* m_pKillRank = nullptr;       // owned
    JN_WorldKingMuiltKillRank* m_pStreakRank = nullptr; // owned
    engine::CCSize m_cellSize;
};
