#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class QD_ShopGoodsItem;

// One row of a goods page: the goods' icon, name, description, price with
// its currency and the purchases left, with the buy and detail buttons. It
// sends the purchase itself and redraws from the model on every buy reply
// (10705, registered from construction to destruction). Main thread only.
class QD_ShopSubItem : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_shopunit.ccbi";
    static constexpr const char* kLayoutWide = "ccbfiles/obj_item_shopunit_2.ccbi";

    /// An autoreleased cell of `goods` (may be null: a cell that only
    /// measures) sold in `shopId`; with `passToBase` every layout member is
    /// first offered to the window base (tutorial anchors). Null when the
    /// layout cannot be read.
    static QD_ShopSubItem* create(uint16_t shopId, QD_ShopGoodsItem* goods, int layoutFlag, bool passToBase);
    QD_ShopSubItem();
    ~QD_ShopSubItem() override;

    using QD_LayerWindow::init;
    virtual bool init(uint16_t shopId, QD_ShopGoodsItem* goods, int layoutFlag);
    /// Draws the goods' first reward, price and purchases left; nothing
    /// without goods or rewards.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// "clickbuy": buys one through the shop model.
    void onClickBuy(engine::CCObject* sender);
    /// "onDetailClicked": the detail of the first reward at z-order 4.
    void onDetailClicked(engine::CCObject* sender);
    /// 10705: marks the cell for a redraw at its next tick.
    void onServerMsgRecv(engine::CCNode* node, void* response);

    uint16_t getShopID() const { return m_nShopID; }
    void setShopID(uint16_t id) { m_nShopID = id; }
    QD_ShopGoodsItem* getGoods() const { return m_pGoods; }
    engine::CCNode* getSizeNode() const { return m_pSize; }
    engine::CCMenuItemImage* getBuyButton() const { return m_pBuy; }
    engine::CCLabelTTF* getMoneyLabel() const { return m_pMoney; }
    engine::CCLabelTTF* getCanBuyLabel() const { return m_pCanBuyNum; }
    engine::CCLabelTTF* getNameLabel() const { return m_pItemName; }
    engine::CCNode* getIconNode() const { return m_pPositionSign; }

private:
    QD_ShopGoodsItem* m_pGoods = nullptr;  // the model's record, not owned
    uint16_t m_nShopID = 0;
    bool m_bPassToBase = false;
    engine::CCLabelTTF* m_pItemName = nullptr;
    engine::CCLabelTTF* m_pNum = nullptr;
    engine::CCSprite* m_pMoneyIcon = nullptr;
    engine::CCLabelTTF* m_pMoney = nullptr;
    engine::CCLabelTTF* m_pCanBuyNum = nullptr;
    engine::CCNode* m_pPositionSign = nullptr;
    engine::CCLabelTTF* m_pDescribe = nullptr;
    engine::CCNode* m_pSize = nullptr;
    engine::CCMenuItemImage* m_pBuy = nullptr;
};
