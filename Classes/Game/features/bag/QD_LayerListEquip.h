#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/growth/ItemCellHost.h"

struct SerBuffer;

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}

// The bag's equipment page ("ccbfiles/gui_main_itemlist1.ccbi", function
// 106): the equipment tab lists every equipment as item cells (sub type 0)
// and leads to the equipment sale list; the piece tab lists the equipment
// piece stacks (those that can be united first) with the universal pieces
// owned. A union reply shows the item made.
class QD_LayerListEquip : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver,
                          public engine::extension::CCTableViewDataSource,
                          public engine::extension::CCTableViewDelegate,
                          public ItemCellHost {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_itemlist1.ccbi";
    static constexpr const char* kCellLayout = "ccbfiles/obj_item_unit.ccbi";
    static constexpr int kPieceTab = 3;

    /// An item cell's rank-up and reinforce windows open over this list.
    QD_LayerWindow* itemGrowthList() override { return this; }
    static constexpr int kSaleSubType = 8;
    static constexpr int kRewardZOrder = 4;
    static constexpr int kCellTag = 1;

    /// Sub type 0 opens on the equipment tab, any other on the piece tab.
    static QD_LayerListEquip* create(int subType);
    QD_LayerListEquip();
    ~QD_LayerListEquip() override;

    using QD_LayerWindow::init;
    virtual bool init(int subType);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return m_nRows; }
    virtual int getSubType() const { return m_nSubType; }
    virtual void setSubType(int type) { m_nSubType = type; }

    void onEquipClicked(engine::CCObject* sender);
    void onPieceClicked(engine::CCObject* sender);
    /// Pushes the equipment sale list.
    void onSaleClicked(engine::CCObject* sender);
    /// Back home.
    void onCloseClick(engine::CCObject* sender);
    /// The handbook on its equipment page.
    void onEquipPicClicked(engine::CCObject* sender, unsigned int event);
    /// Reply 10632: a union made an item.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getItemCount() const { return m_pItemCount; }
    engine::CCNode* getSaleButton() const { return m_pBtSale; }
    engine::CCMenuItemImage* getEquipTab() const { return m_pBtEquip; }
    engine::CCMenuItemImage* getPieceTab() const { return m_pBtPiece; }
    engine::CCLabelTTF* getPieceCount(int star) const { return m_pNodePieces[star - 3]; }
    engine::CCNode* getNodeItem() const { return m_pNodeItem; }
    engine::CCLabelTTF* getItemNumber() const { return m_pItemNumber; }
    engine::CCNode* getNodePiece() const { return m_pNodePiece; }

private:
    int m_nSubType = 0;
    unsigned int m_nRows = 0;
    engine::CCSize m_cellSize;
    bool m_bReadingCell = false;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCMenuItemImage* m_pBtEquip = nullptr;       // retained, as every member below
    engine::CCMenuItemImage* m_pBtPiece = nullptr;
    engine::CCNode* m_pBtSale = nullptr;
    engine::CCLabelTTF* m_pItemCount = nullptr;
    engine::CCNode* m_pScrollSize = nullptr;
    engine::CCNode* m_pScrollSize2 = nullptr;
    engine::CCLabelTTF* m_pNodePieces[3] = {};
    engine::CCNode* m_pNodeItem = nullptr;
    engine::CCLabelTTF* m_pItemNumber = nullptr;
    engine::CCNode* m_pNodePiece = nullptr;
};
