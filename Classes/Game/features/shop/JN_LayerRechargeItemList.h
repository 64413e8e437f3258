#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "features/player/JN_LayerItemList.h"

// The refill list the refill offer shows: one item cell (sub type 2, with
// its use button) per offered uid, the first uid at the bottom. A uid whose
// item is gone leaves its row empty. The item-use reply refreshes it, the
// text included: once a potion has refilled the resource, the used-up text
// gives way to the use hint.
class JN_LayerRechargeItemList : public JN_LayerItemList, public engine::extension::CCTableViewDataSource {
public:
    static constexpr const char* kCellLayout = "ccbfiles/obj_item_unit.ccbi";
    static constexpr int kCellSubType = 2;
    static constexpr int kCellTag = 1;
    static constexpr uint16_t kUseReply = 10618;

    /// Null when it cannot be built.
    static JN_LayerRechargeItemList* create();
    JN_LayerRechargeItemList();
    ~JN_LayerRechargeItemList() override;

    bool init() override;
    /// The refill kind (1-3) whose text the list shows; it is set at once.
    void setKind(int kind);
    void onResetWnd() override;
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override;
    /// Reply 10618: the waiting indicator goes and the list redraws.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    engine::extension::CCTableView* getTable() const { return m_pTable; }

private:
    engine::CCSize m_cellSize;
    int m_kind = 0;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
};
