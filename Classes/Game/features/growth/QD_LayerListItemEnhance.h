#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

class ItemData;

// The refine food list ("ccbfiles/gui_main_itemlist.ccbi") the rank-up window
// pushes: every unworn equipment of the same item type and template star as
// the one ranked up, never that one itself, lowest rank first and the lowest
// level first within a rank. Each row is an item cell of sub type 10, whose
// choose button hands its uid to the rank-up window and closes the list.
class QD_LayerListItemEnhance : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver,
                                public engine::extension::CCTableViewDataSource,
                                public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kCellLayout = "ccbfiles/obj_item_unit.ccbi";
    static constexpr const char* kLayout = "ccbfiles/gui_main_itemlist.ccbi";
    static constexpr int kCellSubType = 10;
    static constexpr int kCellTag = 1;

    static QD_LayerListItemEnhance* create(unsigned long long itemUid);
    ~QD_LayerListItemEnhance() override;

    /// The food candidates of an equipment in the list's order (empty for null).
    static void foods(ItemData* equipment, std::vector<ItemData*>& out);
    /// The first of them, or null.
    static ItemData* firstFood(ItemData* equipment);

    using QD_LayerWindow::init;
    virtual bool init(unsigned long long itemUid);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    virtual unsigned long long getItemUID() const { return m_nItemUID; }
    virtual void setItemUID(unsigned long long uid) { m_nItemUID = uid; }
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    void onCloseClick(engine::CCObject* sender);
    /// Pops the list (the choose button runs it on the next action step).
    void close();

    const std::vector<ItemData*>& getCandidates() const { return m_candidates; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    unsigned long long m_nItemUID = 0;
    engine::CCSize m_cellSize;
    bool m_bReadingCell = false;
    /// Rebuilt at every refresh; each holds one reference.
    std::vector<ItemData*> m_candidates;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCNode* m_pList = nullptr;                   // retained
};
