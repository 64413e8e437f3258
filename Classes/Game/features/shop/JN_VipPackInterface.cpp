#include "shop/JN_VipPackInterface.h"

#include "frame/detail/FeatureWindow.h"
#include "shop/JN_VipPackEntry.h"
#include "shop/QD_ShopMain.h"
#include "widgets/detail/TaskReplies.h"

QD_LayerWindow* JN_VipPackInterface::createEntryDialog() { return taskreplies::makeEntry<JN_VipPackEntry>(this, kType); }

QD_LayerWindow* JN_VipPackInterface::createFunctionDialog()
{
    QD_ShopMain* window = campaignwnd::make<QD_ShopMain>(this);
    if (window) window->go2Page(kShopPageIngots);
    return window;
}
