#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/detail/NamedMemberWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
}

// The list of players who entered the own invite code, one row each, as the
// invited list reply gave them; it does not refresh while open. An empty list
// says that no one has entered the code yet.
class QD_LayerInvite : public socialui::NamedMemberWindow,
                       public engine::extension::CCTableViewDataSource,
                       public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_invent_list.ccbi";
    /// What an empty list says.
    static constexpr const char* kEmptyNote = "还没有训练师填写你的邀请码";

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
    /// The note shown in the list's frame while it has no row.
    engine::CCLabelTTF* getEmptyNote() const { return m_pEmptyNote; }

private:
    engine::CCArray* m_pRecords = nullptr;  // retained
    unsigned int m_nCount = 0;
    engine::CCSize m_cellSize;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCLabelTTF* m_pEmptyNote = nullptr;          // a child of the frame
};
