#include "shop/JN_ChargeInterface.h"

#include "frame/detail/FeatureWindow.h"
#include "shop/JN_ChargeEntry.h"
#include "shop/QD_ShopMain.h"
#include "widgets/detail/TaskReplies.h"

QD_LayerWindow* JN_ChargeInterface::createEntryDialog() { return taskreplies::makeEntry<JN_ChargeEntry>(this, kType); }

QD_LayerWindow* JN_ChargeInterface::createFunctionDialog()
{
    QD_ShopMain* window = campaignwnd::make<QD_ShopMain>(this);
    if (window) window->go2Page(kShopPagePay);
    return window;
}
