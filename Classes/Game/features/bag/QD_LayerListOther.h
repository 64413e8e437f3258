#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

class ItemData;

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}

// The bag's items page ("ccbfiles/gui_main_itemlist3.ccbi", function 108):
// the other items (boxes first, usable items with their uses left, then
// materials) as item cells of sub type 2, and a formula page listing the
// formulas best first. A box opened shows its first reward; item use, item
// updates and compose results refresh the page at once.
class QD_LayerListOther : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver,
                          public engine::extension::CCTableViewDataSource,
                          public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_itemlist3.ccbi";
    static constexpr const char* kCellLayout = "ccbfiles/obj_item_unit.ccbi";
    static constexpr int kItemPage = 0;
    static constexpr int kFormulaPage = 1;
    static constexpr uint16_t kBoxShareType = 10007;
    static constexpr int kCellTag = 1;

    /// Null when it cannot be built.
    static QD_LayerListOther* create();
    QD_LayerListOther();
    ~QD_LayerListOther() override;

    bool init() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override;

    /// The store's formulas best first: higher star, level, rank, uid.
    static void sortedFormulas(std::vector<ItemData*>& out);
    /// A composition started from the formula page finished: the platform
    /// gives way to the reward card and the page refreshes.
    void onComposeSuccessed(QD_LayerWindow* card, QD_LayerWindow* platform);

    void onItemPageClicked(engine::CCObject* sender);
    void onFormulaPageClicked(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    /// The formula sale window takes the feature window's place.
    void onSaleClicked(engine::CCObject* sender, unsigned int event);
    /// The handbook on its treasure page.
    void onTreasurePicClicked(engine::CCObject* sender, unsigned int event);
    /// Replies 12002 (a box opened), 10614, 10618, 13203 and 13204.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    int getPage() const { return m_nPage; }
    const std::vector<ItemData*>& getFormulas() const { return m_formulas; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getItemCount() const { return m_pItemCount; }
    engine::CCMenuItemImage* getItemPageButton() const { return m_pPageItemBtn; }
    engine::CCMenuItemImage* getFormulaPageButton() const { return m_pPageFormulaBtn; }

private:
    void setPage(int page);

    int m_nPage = kItemPage;
    engine::CCSize m_itemSize;
    engine::CCSize m_formulaSize;
    bool m_bReadingCell = false;
    std::vector<ItemData*> m_formulas;  // not held: rebuilt from the store at each refresh
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCMenuItemImage* m_pPageItemBtn = nullptr;   // retained, as below
    engine::CCMenuItemImage* m_pPageFormulaBtn = nullptr;
    engine::CCNode* m_pScrollSize = nullptr;
    engine::CCLabelTTF* m_pItemCount = nullptr;
};
