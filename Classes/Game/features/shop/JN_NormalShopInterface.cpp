/*
 * Opens the shop window on a chosen page. The entrance click and the top-up shortcut only pick the
 * page; openOnPage then builds the window, turns it and makes it the main scene's sub-layer.
 */
#include "features/shop/JN_NormalShopInterface.h"

#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/detail/FeatureWindow.h"
#include "cocoa/CCString.h"
#include "model/base/QD_Message.h"
#include "features/growth/QD_LayerGerUpdate.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "features/shop/JN_NodeNormalShopEntry.h"
#include "features/shop/QD_ShopMain.h"

QD_LayerWindow* JN_NormalShopInterface::createEntryDialog() { return campaignwnd::make<JN_NodeNormalShopEntry>(this); }

QD_LayerWindow* JN_NormalShopInterface::createFunctionDialog() { return campaignwnd::make<QD_ShopMain>(this); }

void JN_NormalShopInterface::onEntryClicked(engine::CCObject* sender)
{
    // The level-up window sends the player for experience food: the points page.
    openOnPage(sender, dynamic_cast<QD_LayerGerUpdate*>(sender) ? kShopPagePoints : kShopPageMystery);
}

void JN_NormalShopInterface::openTopUpPage() { openOnPage(nullptr, kShopPagePay); }

void JN_NormalShopInterface::openOnPage(engine::CCObject*, int page)
{
    // The tutorial step completes before the window is built, so it counts even when only the
    // toast appears.
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    // The cast relies on createFunctionDialog making a QD_ShopMain; an override must keep to that
    // type.
    if (auto* window = static_cast<QD_ShopMain*>(createFunctionDialog())) {
        // The window opens on the mystery page by itself, so only another page needs turning.
        if (page != kShopPageMystery) window->go2Page(page);
        replaceMainSceneSubLayer(window);
        return;
    }
    const JN_FunctionItem* item = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(kType);
    // Without a configured item the toast names level 0.
    const int level = item ? item->getNeedLevel() : 0;
    QD_Message::sharedQD_Message()->showMessage(
        engine::CCString::createWithFormat("训练师，此功能%d级开放", level)->getCString());
}
