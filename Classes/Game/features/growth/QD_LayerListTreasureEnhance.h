#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

class ItemData;

namespace engine {
class CCArray;
}

// The treasure choice list ("ccbfiles/gui_enhance_itemlist.ccbi") the
// refinement window pushes over itself. Food mode (a food array given):
// unworn treasures of star 4 or less other than the one refined, whose cells
// (sub type 11) toggle them in the refinement window's food array, at most
// four. Change mode (no array): every owned treasure, whose cells (sub type
// 1) make it the treasure refined.
class QD_LayerListTreasureEnhance : public QD_LayerWindow,
                                    public engine::extension::CCBMemberVariableAssigner,
                                    public engine::extension::CCBSelectorResolver,
                                    public engine::extension::CCTableViewDataSource,
                                    public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kCellLayout = "ccbfiles/obj_item_unit.ccbi";
    static constexpr const char* kLayout = "ccbfiles/gui_enhance_itemlist.ccbi";
    static constexpr unsigned int kMaxFoods = 4;
    static constexpr int kCellTag = 1;

    /// `foods` null selects change mode; the array is not retained (its
    /// window outlives the list).
    static QD_LayerListTreasureEnhance* create(unsigned long long treasureUid, engine::CCArray* foods);
    ~QD_LayerListTreasureEnhance() override;

    using QD_LayerWindow::init;
    virtual bool init(unsigned long long treasureUid, engine::CCArray* foods);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Food mode: toggles the treasure in the food array; true when it was added.
    bool changeSelect(ItemData* item);
    /// Change mode: the refinement window refines `uid`; the list closes on the next frame.
    void changeItem(unsigned long long uid);
    void onListCloseClick(engine::CCObject* sender);
    void close();

    bool isFoodMode() const { return m_pFoods != nullptr; }
    engine::CCArray* getCandidates() const { return m_pCandidates; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    unsigned long long m_nTreasureUID = 0;
    engine::CCArray* m_pFoods = nullptr;       // the refinement window's
    engine::CCArray* m_pCandidates = nullptr;  // owned, food mode only
    engine::CCSize m_cellSize;
    bool m_bReadingCell = false;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCNode* m_pListSize = nullptr;               // retained
};
