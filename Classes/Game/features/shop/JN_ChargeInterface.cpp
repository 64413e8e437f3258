/*
 * Builds the top-up's floating entrance and its window, which is the ordinary shop window turned
 * to the top-up page before the caller receives it.
 */
#include "features/shop/JN_ChargeInterface.h"

#include "ui/frame/detail/FeatureWindow.h"
#include "features/shop/JN_ChargeEntry.h"
#include "features/shop/QD_ShopMain.h"
#include "ui/widgets/detail/TaskReplies.h"

QD_LayerWindow* JN_ChargeInterface::createEntryDialog() { return taskreplies::makeEntry<JN_ChargeEntry>(this, kType); }

QD_LayerWindow* JN_ChargeInterface::createFunctionDialog()
{
    QD_ShopMain* window = campaignwnd::make<QD_ShopMain>(this);
    if (window) window->go2Page(kShopPagePay);
    return window;
}
