/*
 * Builds the summon shop's entrance and window, each new at every call and made on this interface
 * as data source.
 */
#include "features/shop/JN_CallShopInterface.h"

#include "ui/frame/detail/FeatureWindow.h"
#include "features/shop/JN_CallShop.h"
#include "features/shop/JN_NodeCallShopEntry.h"

QD_LayerWindow* JN_CallShopInterface::createEntryDialog() { return campaignwnd::make<JN_NodeCallShopEntry>(this); }

QD_LayerWindow* JN_CallShopInterface::createFunctionDialog() { return campaignwnd::make<JN_CallShop>(this); }
