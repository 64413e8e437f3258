#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/bag/JN_NodeSaleUnit.h"

class JN_LayerSaleList;

namespace engine {
class CCArray;
class CCLabelTTF;
}

// What the sale list shows, as a bit set: 8 lists the formulas.
enum EShowType { kShowFormulaItems = 8 };

// The formula sale window ("ccbfiles/gui_main_itemsale.ccbi"): the formulas
// in sale mode, the player's choice with its count and total price, and the
// sale of exactly the chosen formulas. Marks belong to the window on screen:
// every mark of the bag is cleared when it is built and before it marks its
// choice for a sale; its choice's marks are cleared when it goes. The
// equipment sale's automatic choice, which its layout carries, is hidden.
class JN_LayerSale : public QD_LayerWindow,
                     public engine::extension::CCBMemberVariableAssigner,
                     public engine::extension::CCBSelectorResolver,
                     public SaleUnitDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_itemsale.ccbi";
    static constexpr EShowType kShowFormulas = kShowFormulaItems;
    static constexpr uint16_t kSaleReply = 10608;
    static constexpr int kItemsFunction = 108;

    /// Null when it cannot be built.
    static JN_LayerSale* create(EShowType type);
    JN_LayerSale();
    ~JN_LayerSale() override;

    using QD_LayerWindow::init;
    virtual bool init(EShowType type);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// A row joins the choice when checked, leaves it otherwise.
    void onSaleUnitChecked(JN_NodeSaleUnit* unit) override;
    virtual EShowType getShowType() const { return m_eShowType; }
    virtual void setShowType(EShowType type) { m_eShowType = type; }

    /// Sells the choice ("还没有选择要出售的物品" when empty).
    void onCommitClicked(engine::CCObject* sender);
    void onCommitControl(engine::CCObject* sender, unsigned int event);
    /// The bag's items page takes the feature window's place.
    void onCloseClicked(engine::CCObject* sender);
    /// Reply 10608.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    engine::CCArray* getChoice() const { return m_pChoice; }
    JN_LayerSaleList* getSaleList() const { return m_pList; }
    engine::CCLabelTTF* getSelectCount() const { return m_pSelectCount; }
    engine::CCLabelTTF* getSilverCost() const { return m_pSliverCost; }

private:
    EShowType m_eShowType = kShowFormulaItems;
    JN_LayerSaleList* m_pList = nullptr;            // a child
    engine::CCArray* m_pChoice = nullptr;           // retained
    engine::CCLabelTTF* m_pSelectCount = nullptr;   // retained, as below
    engine::CCLabelTTF* m_pSliverCost = nullptr;
    engine::CCNode* m_pNodeDisplay = nullptr;
};
