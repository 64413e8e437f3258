#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/detail/NamedMemberWindow.h"

namespace engine {
class CCArray;
}

// The list of players who entered the own invite code, one row each, as the
// invited list reply gave them; it does not refresh while open.
class QD_LayerInvite : public socialui::NamedMemberWindow,
                       public engine::extension::CCTableViewDataSource,
                       public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_invent_list.ccbi";

    /// `records`: inviteData, kept while the list is open.
    static QD_LayerInvite* create(engine::CCArray* records);
    ~QD_LayerInvite() override;
    using socialui::NamedMemberWindow::init;
    bool init(engine::CCArray* records);

    void onCloseClicked(engine::CCObject* sender);

    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override { return m_nCount; }
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                        unsigned int idx) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    engine::CCArray* m_pRecords = nullptr;  // retained
    unsigned int m_nCount = 0;
    engine::CCSize m_cellSize;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
};
