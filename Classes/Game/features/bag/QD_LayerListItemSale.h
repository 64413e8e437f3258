#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/growth/ItemCellHost.h"

class ItemData;
struct SerBuffer;

namespace engine {
class CCArray;
class CCLabelTTF;
}

// The equipment sale list ("ccbfiles/gui_main_itemsale.ccbi"): every unworn
// equipment (sub type 8) or treasure (9) as a sale cell whose button marks
// it; an automatic choice marks the low-star ones; the commit sells every
// marked record and shows the rewards. Marks belong to the window on screen:
// it clears every mark of the bag when built, and its own records' marks when
// closed or destroyed.
class QD_LayerListItemSale : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver,
                             public engine::extension::CCTableViewDataSource,
                             public engine::extension::CCTableViewDelegate,
                             public ItemCellHost {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_itemsale.ccbi";
    static constexpr const char* kCellLayout = "ccbfiles/obj_item_unit.ccbi";
    static constexpr uint16_t kSaleReply = 10608;
    static constexpr int kAutoStars = 2;
    /// The automatic choice's word when no listed part is of kAutoStars or fewer.
    static constexpr const char* kNothingToChoose = "没有二星及以下的装备可以自动选择";
    static constexpr int kCellTag = 1;

    /// Null when it cannot be built.
    static QD_LayerListItemSale* create(int subType);
    QD_LayerListItemSale();
    ~QD_LayerListItemSale() override;

    using QD_LayerWindow::init;
    virtual bool init(int subType);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override;
    virtual int getSubType() const { return m_nSubType; }
    virtual void setSubType(int type) { m_nSubType = type; }

    /// Recounts the marked records into "SelectCount".
    void refreshCount();
    /// An item cell's sale mark changed: the count is shown again.
    bool onSaleMarkChanged() override
    {
        refreshCount();
        return true;
    }
    /// Marks every listed record of two stars or fewer (clears none).
    void onAutoClicked(engine::CCObject* sender);
    /// Waiting indicator (15 s), then the store's sale of the marked records.
    void onCommitClicked(engine::CCObject* sender);
    /// Clears the listed records' marks and goes back.
    void onCloseClick(engine::CCObject* sender);
    /// Reply 10608: on success the rewards pop up and the list refreshes.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    /// Reads a sale reply body (after its id): the result and, for 1, the
    /// rewards (RewardTempleteValue, appended when `rewards` is not null)
    /// and the coin gained. False when the body is cut.
    static bool readSaleReply(SerBuffer* body, uint8_t& result, engine::CCArray* rewards, uint32_t& coin);

    const std::vector<ItemData*>& getListed() const { return m_listed; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getSelectCount() const { return m_pSelectCount; }

private:
    void releaseListed();

    int m_nSubType = 8;
    engine::CCSize m_cellSize;
    bool m_bReadingCell = false;
    std::vector<ItemData*> m_listed;  // each holds one reference
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCNode* m_pScrollSize = nullptr;             // retained, as below
    engine::CCLabelTTF* m_pSelectCount = nullptr;
};
