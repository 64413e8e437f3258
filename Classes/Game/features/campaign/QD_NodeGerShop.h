#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ccTypes.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class QD_ExplorerShop;
class QD_ExplorerShopItemData;
struct SerBuffer;

// The explore shop panel ("ccbfiles/gui_shop_buygeneral.ccbi"): up to eight
// goods, each a general, with card, star-coloured name, price (dark red when
// unaffordable) and currency icon, a buy and a detail button per slot, a
// countdown to the next automatic refresh and a manual refresh by ticket
// (item 20003) or diamonds.
//
// The panel keeps the goods it displays in display order; slot i's buttons
// act on the good shown in slot i; slots without a good are hidden and their
// buttons do nothing. Leaving ("onCloseClick") pops the panel off the
// container's stack and marks the exploration window dirty. Main thread only.
class QD_NodeGerShop : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_shop_buygeneral.ccbi";
    static constexpr int kSlots = 8;
    static constexpr uint16_t kRefreshTicket = 20003;

    /// Null when `shop` is null or the layout cannot be read.
    static QD_NodeGerShop* create(QD_ExplorerShop* shop);
    QD_NodeGerShop();
    ~QD_NodeGerShop() override;

    using QD_LayerWindow::init;
    virtual bool init(QD_ExplorerShop* shop);
    void onResetWnd() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Slot `index` (0..7): buy one, or "%s不足" with the currency's name.
    void onGerBuyClick(int index);
    /// Slot `index` (0..7): the general's detail on the running scene.
    void onDetailClick(int index);
    void onCloseClick(engine::CCObject* sender, unsigned int event);
    // The layout's numbered buy (control) and detail (menu) handlers.
    void onGer1Clicked(engine::CCObject*, unsigned int) { onGerBuyClick(0); }
    void onGer2Clicked(engine::CCObject*, unsigned int) { onGerBuyClick(1); }
    void onGer3Clicked(engine::CCObject*, unsigned int) { onGerBuyClick(2); }
    void onGer4Clicked(engine::CCObject*, unsigned int) { onGerBuyClick(3); }
    void onGer5Clicked(engine::CCObject*, unsigned int) { onGerBuyClick(4); }
    void onGer6Clicked(engine::CCObject*, unsigned int) { onGerBuyClick(5); }
    void onGer7Clicked(engine::CCObject*, unsigned int) { onGerBuyClick(6); }
    void onGer8Clicked(engine::CCObject*, unsigned int) { onGerBuyClick(7); }
    void onGer1DetailClick(engine::CCObject*) { onDetailClick(0); }
    void onGer2DetailClick(engine::CCObject*) { onDetailClick(1); }
    void onGer3DetailClick(engine::CCObject*) { onDetailClick(2); }
    void onGer4DetailClick(engine::CCObject*) { onDetailClick(3); }
    void onGer5DetailClick(engine::CCObject*) { onDetailClick(4); }
    void onGer6DetailClick(engine::CCObject*) { onDetailClick(5); }
    void onGer7DetailClick(engine::CCObject*) { onDetailClick(6); }
    void onGer8DetailClick(engine::CCObject*) { onDetailClick(7); }
    void onQuickFreeClick(engine::CCObject* sender, unsigned int event);
    /// One-second countdown to the shop's automatic refresh.
    void tickFresh(float dt);
    /// Registers for 10705, waiting indicator, and the manager's 10704.
    void cs_shop_buy(uint16_t shopId, uint16_t sellId, uint8_t count);
    void onServerMsgRecv(engine::CCNode* node, void* response);

    QD_ExplorerShop* getShop() const { return m_pShop; }
    engine::CCNode* getRoot() const { return m_pRoot; }
    /// The goods shown, slot 0 first (not retained; owned by the shop).
    const std::vector<QD_ExplorerShopItemData*>& getDisplayed() const { return m_displayed; }
    bool isAffordable(int index) const { return index >= 0 && index < kSlots && m_bAffordable[index]; }
    engine::CCNode* getSlot(int index) const;
    engine::extension::CCControlButton* getBuyButton(int index) const;
    engine::CCNode* getGerNode(int index) const;
    engine::CCLabelTTF* getGerName(int index) const;
    engine::CCLabelTTF* getCost(int index) const;
    engine::CCSprite* getMoneyIcon(int index) const;
    engine::CCLabelTTF* getRefreshTime() const { return m_pRefreshTime; }
    engine::CCLabelTTF* getFreshCount() const { return m_pFreshCount; }

private:
    /// Price, colour, icon and buy state of slot `index` for `good`.
    void fillPrice(int index, QD_ExplorerShopItemData* good);

    QD_ExplorerShop* m_pShop = nullptr;  // retained
    engine::extension::CCControlButton* m_pCollect[kSlots] = {};  // retained
    engine::CCNode* m_pNode[kSlots] = {};                         // retained
    engine::CCNode* m_pGerNode[kSlots] = {};                      // retained
    engine::CCLabelTTF* m_pGerName[kSlots] = {};                  // retained
    engine::CCLabelTTF* m_pCost[kSlots] = {};                     // retained
    engine::CCSprite* m_pMoneyIcon[kSlots] = {};                  // retained
    bool m_bAffordable[kSlots] = {};
    engine::CCLabelTTF* m_pRefreshTime = nullptr;  // retained
    engine::CCLabelTTF* m_pFreshCount = nullptr;   // retained
    engine::CCNode* m_pRoot = nullptr;             // child
    engine::ccColor3B m_normalColour = {255, 255, 255};
    std::vector<QD_ExplorerShopItemData*> m_displayed;
};
