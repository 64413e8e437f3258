#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/detail/NamedMemberWindow.h"

namespace engine {
class CCLabelTTF;
}

// The mute list over the chat window: one row per speaker the player has
// muted, each with a button that lifts the mute. It keeps no names of its
// own and re-reads the chat model's list on every refresh; closing it
// refreshes the chat window, so an unmuted speaker's lines come back.
class QD_LayerGagList : public socialui::NamedMemberWindow,
                        public engine::extension::CCTableViewDataSource,
                        public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_chat_prohibitchat.ccbi";

    static QD_LayerGagList* create();
    ~QD_LayerGagList() override;
    bool init() override;
    void onResetWnd() override;

    void onCloseClick(engine::CCObject* sender);

    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return m_nCount; }
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                        unsigned int idx) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    engine::extension::CCTableView* getTable() const { return m_pTable; }
    unsigned int getRowCount() const { return m_nCount; }
    engine::CCLabelTTF* getEmptyNote() const { return m_pEmptyNote; }

private:
    unsigned int m_nCount = 0;
    engine::CCSize m_cellSize;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    /// Says no one is muted while the list is empty (held by the list's frame).
    engine::CCLabelTTF* m_pEmptyNote = nullptr;
};
