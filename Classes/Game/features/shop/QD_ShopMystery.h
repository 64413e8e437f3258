#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItem;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace engine

// Page 0 of the shop window: the mystery shop's goods in eight fixed slots
// (generals in 0-3, items in 4-7), the countdown to the server's next
// refresh, the stock of the refresh currency (item 20003) and the paid
// refresh. Registered for 10705, 10711, 10721 and 10730 from construction to
// destruction. Plays role voice 0 on entering. Main thread only.
class QD_ShopMystery : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_shop1_0.ccbi";
    static constexpr int kSlots = 8;
    static constexpr int kGeneralSlots = 4;

    QD_ShopMystery();
    ~QD_ShopMystery() override;

    bool init() override;
    void onEnter() override;
    /// Fills a slot per mystery goods, then the stock and the countdown.
    void onResetWnd() override;
    /// The base tick, then the countdown.
    void tick(float dt) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// The countdown to the mystery shop's refresh time on the server clock;
    /// the label is written only when the shown second changes.
    void tickFresh();
    /// "onGerClicked": disables the slot's button and buys its goods.
    void onBuyClicked(engine::CCObject* sender, unsigned int event);
    /// "onQuickFreeClick": a paid refresh, when the stock or diamonds allow.
    void onQuickFreeClick(engine::CCObject* sender, unsigned int event);
    /// "onGerDetailClick": the detail of the slot's goods at z-order 4.
    void onDetailIconClicked(engine::CCObject* sender);
    void onServerMsgRecv(engine::CCNode* node, void* response);

    uint16_t getSlotGoods(int slot) const { return m_nGoods[slot]; }
    engine::CCLabelTTF* getName(int slot) const { return m_pName[slot]; }
    engine::CCLabelTTF* getCost(int slot) const { return m_pCost[slot]; }
    engine::CCNode* getIconNode(int slot) const { return m_pIconNode[slot]; }
    engine::extension::CCControlButton* getBuyButton(int slot) const { return m_pBuy[slot]; }
    engine::CCMenuItem* getDetailItem(int slot) const { return m_pDetail[slot]; }
    engine::CCLabelTTF* getRefreshTime() const { return m_pRefreshTime; }
    engine::CCLabelTTF* getFreshCount() const { return m_pFreshCount; }

private:
    /// Empties a card's texts and currency icon and disables its button.
    void clearSlot(int slot);

    engine::CCLabelTTF* m_pName[kSlots] = {};
    engine::CCLabelTTF* m_pCost[kSlots] = {};
    engine::CCNode* m_pIconNode[kSlots] = {};
    engine::CCSprite* m_pMoneyIcon[kSlots] = {};
    engine::extension::CCControlButton* m_pBuy[kSlots] = {};
    /// The cards' detail items (the goods' picture).
    engine::CCMenuItem* m_pDetail[kSlots] = {};
    uint16_t m_nGoods[kSlots] = {};
    engine::CCLabelTTF* m_pRefreshTime = nullptr;
    engine::CCLabelTTF* m_pFreshCount = nullptr;
    engine::CCNode* m_pPage = nullptr;
    long long m_nShownSecs = -1;  // the countdown shown, to skip unchanged seconds
};
