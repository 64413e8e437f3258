#include "shop/JN_CallShopInterface.h"

#include "frame/detail/FeatureWindow.h"
#include "shop/JN_CallShop.h"
#include "shop/JN_NodeCallShopEntry.h"

QD_LayerWindow* JN_CallShopInterface::createEntryDialog() { return campaignwnd::make<JN_NodeCallShopEntry>(this); }

QD_LayerWindow* JN_CallShopInterface::createFunctionDialog() { return campaignwnd::make<JN_CallShop>(this); }
