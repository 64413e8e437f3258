#pragma once

#include <vector>

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindowEx.h"
#include "model/mail/MailCellCache.h"
#include "features/mail/QD_MailReportSubItem.h"
#include "model/mail/sMailCell.h"

class QD_MailSelectMore;

// The battle-report list that the arena and treasure-robbery windows embed
// ("ccbfiles/gui_main_pvprc_1.ccbi"): the reports of one report table with
// the next-page row last. It refreshes itself, back to the top, when the
// report replies arrive (the model has handled them first). Main thread only.
class QD_MailList : public QD_LayerWindowEx,
                    public engine::extension::CCTableViewDataSource,
                    public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_pvprc_1.ccbi";

    static QD_MailList* create();
    QD_MailList();
    ~QD_MailList() override;

    virtual int getCurrentTable() const { return m_nTable; }
    /// The report table shown (4 or 5); the list refreshes.
    virtual void setCurrentTable(int table);
    /// The table view's size, scrolled to the top; nothing before the table
    /// view is made.
    void setScrollSize(const engine::CCSize& size);

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onInitDidFinish() override;
    void onMessage(unsigned int event, engine::CCObject* data) override { dirty(); }
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    engine::extension::CCTableView* getTableView() const { return m_pTableView; }
    /// The node the table sits in ("layout").
    engine::CCNode* getLayout() const { return m_pLayout; }
    QD_MailSelectMore* getMoreRow() const { return m_pMore; }
    /// Unbinds every cached report row.
    void clearCache();

private:
    QD_MailReportSubItem* generateItemInCache(unsigned int idx);

    engine::CCNode* m_pLayout = nullptr;                      // retained
    engine::extension::CCTableView* m_pTableView = nullptr;  // retained
    engine::CCSize m_cellSize;
    MailCellCache<QD_MailReportSubItem> m_cells;
    QD_MailSelectMore* m_pMore = nullptr;                     // retained
    int m_nTable = kmMailsTreasureReports;
};
