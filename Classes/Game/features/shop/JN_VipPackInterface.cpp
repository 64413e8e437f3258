/*
 * Builds the function's entrance and its window, turning the new shop window to the VIP-pack page
 * before handing it back to the caller.
 */
#include "features/shop/JN_VipPackInterface.h"

#include "ui/frame/detail/FeatureWindow.h"
#include "features/shop/JN_VipPackEntry.h"
#include "features/shop/QD_ShopMain.h"
#include "ui/widgets/detail/TaskReplies.h"

QD_LayerWindow* JN_VipPackInterface::createEntryDialog() { return taskreplies::makeEntry<JN_VipPackEntry>(this, kType); }

QD_LayerWindow* JN_VipPackInterface::createFunctionDialog()
{
    QD_ShopMain* window = campaignwnd::make<QD_ShopMain>(this);
    if (window) window->go2Page(kShopPageIngots);
    return window;
}
