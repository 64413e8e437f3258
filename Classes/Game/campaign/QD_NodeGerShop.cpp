/*
 * Makes a panel from an explorer shop and answers layout lookups with false or null. init returns
 * false without reading the shop, so create releases the panel and returns null, and callers must
 * handle that result.
 */
#include "campaign/QD_NodeGerShop.h"

QD_NodeGerShop* QD_NodeGerShop::create(QD_ExplorerShop* shop)
{
    auto* panel = new QD_NodeGerShop();
    if (!panel->init(shop)) {
        // This balances the reference from new; the autorelease below does the same on the success
        // path, so exactly one of the two may run.
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

QD_NodeGerShop::QD_NodeGerShop() = default;
QD_NodeGerShop::~QD_NodeGerShop() = default;
bool QD_NodeGerShop::init(QD_ExplorerShop*) { return false; }
void QD_NodeGerShop::onResetWnd() {}
bool QD_NodeGerShop::onAssignCCBMemberVariable(engine::CCObject*, const char*, engine::CCNode*) { return false; }
engine::CallFuncOSelector QD_NodeGerShop::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
engine::ControlSelector QD_NodeGerShop::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
void QD_NodeGerShop::onGerBuyClick(int) {}
void QD_NodeGerShop::onDetailClick(int) {}
void QD_NodeGerShop::onCloseClick(engine::CCObject*, unsigned int) {}
void QD_NodeGerShop::onQuickFreeClick(engine::CCObject*, unsigned int) {}
void QD_NodeGerShop::tickFresh(float) {}
void QD_NodeGerShop::cs_shop_buy(uint16_t, uint16_t, uint8_t) {}
void QD_NodeGerShop::onServerMsgRecv(engine::CCNode*, void*) {}
// The slot getters from here to the end take an index but return null whatever it is, so the
// result needs a null test.
engine::CCNode* QD_NodeGerShop::getSlot(int) const { return nullptr; }
engine::extension::CCControlButton* QD_NodeGerShop::getBuyButton(int) const { return nullptr; }
engine::CCNode* QD_NodeGerShop::getGerNode(int) const { return nullptr; }
engine::CCLabelTTF* QD_NodeGerShop::getGerName(int) const { return nullptr; }
engine::CCLabelTTF* QD_NodeGerShop::getCost(int) const { return nullptr; }
engine::CCSprite* QD_NodeGerShop::getMoneyIcon(int) const { return nullptr; }
