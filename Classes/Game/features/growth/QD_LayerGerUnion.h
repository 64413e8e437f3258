#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

class ItemData;
struct SerBuffer;

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}

// The general room's union tab ("ccbfiles/gui_main_generallist1.ccbi"): the
// general piece stacks, those that make a general now first, with the
// universal pieces owned and how many generals can be united. A row's
// combine button sends the union; the reply shows the general made.
class QD_LayerGerUnion : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver,
                         public engine::extension::CCTableViewDataSource,
                         public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_generallist1.ccbi";
    static constexpr int kRewardZOrder = 4;
    static constexpr int kCellTag = 1;

    /// Null when it cannot be built.
    static QD_LayerGerUnion* create();
    QD_LayerGerUnion();
    ~QD_LayerGerUnion() override;

    bool init() override;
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

    /// Rebuilds the ordered list of stacks.
    void getListAndSort();
    /// The window's handling of a union reply body (after its id).
    void sc_item_compound(SerBuffer* body);
    /// Reply 10632: the waiting indicator goes, then sc_item_compound.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    /// Back to the general list.
    void OnClickPreson(engine::CCObject* sender);
    /// Back home.
    void onCloseClick(engine::CCObject* sender);

    const std::vector<ItemData*>& getList() const { return m_list; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getShowNode() const { return now_show_node; }
    engine::CCLabelTTF* getUniversalLabel(int star) const { return m_pPieceNums[star - 3]; }
    engine::CCNode* getNodeGer() const { return m_pNodeGer; }
    engine::CCLabelTTF* getGerNumber() const { return m_pGerNumber; }
    engine::CCMenuItemImage* getUnionTab() const { return m_pUnion; }

private:
    std::vector<ItemData*> m_list;  // not held: the item store's records, rebuilt at each refresh
    engine::CCSize m_cellSize;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCMenuItemImage* m_pPreson = nullptr;        // retained, as every member below
    engine::CCMenuItemImage* m_pUnion = nullptr;
    engine::CCNode* m_pListCmd = nullptr;
    engine::CCNode* m_pScrollSize2 = nullptr;
    engine::CCLabelTTF* now_show_node = nullptr;
    engine::CCLabelTTF* m_pPieceNums[3] = {};
    engine::CCNode* m_pNodeGer = nullptr;
    engine::CCLabelTTF* m_pGerNumber = nullptr;
};
