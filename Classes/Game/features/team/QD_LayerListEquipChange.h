#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/growth/ItemCellHost.h"

namespace engine {
class CCArray;
}

// The equipment change list of one equipment slot: the item now in the slot
// at the top ("equip"), then every owned item of the slot's item type, free
// ones first and items worn by other generals after them, never the slot's
// own item. A cell's change button sends 10611; any 10612 closes the list
// with refresh.
class QD_LayerListEquipChange : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver,
                                public engine::extension::CCTableViewDataSource,
                                public engine::extension::CCTableViewDelegate,
                                public ItemCellHost {
public:
    static constexpr const char* kCellLayout = "ccbfiles/obj_item_unit.ccbi";
    static constexpr const char* kLayout = "ccbfiles/gui_general_equipmentchange.ccbi";
    static constexpr int kCellTag = 1;

    /// `type` 4-6 for slots 1-3, 7 for slots 4-6; `slot` 1..6; `itemUID` the
    /// item now in the slot (0: empty); `gerUID` the general. Null on failure.
    static QD_LayerListEquipChange* create(int type, uint8_t slot, unsigned long long itemUID,
                                           unsigned long long gerUID);
    QD_LayerListEquipChange();
    ~QD_LayerListEquipChange() override;

    virtual int getSubType() const { return m_nSubType; }
    virtual void setSubType(int type) { m_nSubType = type; }
    virtual unsigned long long getItemUID() const { return m_nItemUID; }
    virtual void setItemUID(unsigned long long uid) { m_nItemUID = uid; }
    virtual unsigned long long getGerUID() const { return m_nGerUID; }
    virtual void setGerUID(unsigned long long uid) { m_nGerUID = uid; }
    virtual uint8_t getItemPos() const { return m_nItemPos; }
    virtual void setItemPos(uint8_t pos) { m_nItemPos = pos; }

    using QD_LayerWindow::init;
    virtual bool init(int type, uint8_t slot, unsigned long long itemUID, unsigned long long gerUID);

    /// An item cell's rank-up, reinforce and refinement windows open over
    /// this list, and a chosen item goes on its general and slot.
    QD_LayerWindow* itemGrowthList() override { return this; }
    QD_LayerWindow* treasureGrowthList() override { return this; }
    bool equipmentTarget(unsigned long long& gerUid, uint8_t& itemPos) override
    {
        gerUid = getGerUID();
        itemPos = getItemPos();
        return true;
    }
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    void onCloseClicked(engine::CCObject* sender);
    /// Reply 10612: closes the pop-ups and the list (with refresh), then
    /// completes an open tutorial step.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    /// The item type of an equipment slot (1→1, 2→34, 3→2, 4→33, 5→36,
    /// 6→35); 0 for any other slot.
    static int itemTypeOfSlot(int slot);

    /// The candidates (ItemData), in display order.
    engine::CCArray* getCandidates() const { return m_pItems; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCNode* getEquip() const { return m_pEquip; }
    /// The area the table lies in.
    engine::CCNode* getArea() const { return m_pArea; }
    engine::CCSize getCellSize() const { return m_cellSize; }

private:
    int m_nSubType = 0;
    unsigned long long m_nItemUID = 0;
    unsigned long long m_nGerUID = 0;
    uint8_t m_nItemPos = 0;
    engine::CCArray* m_pItems = nullptr;  // owned
    engine::CCSize m_cellSize;
    bool m_bReadingCell = false;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCNode* m_pArea = nullptr;                   // retained
    engine::CCNode* m_pEquip = nullptr;                  // retained
};
