#include "shop/QD_ShopManager.h"

#include "player/detail/Request.h"

namespace {

QD_ShopManager* g_instance = nullptr;

}  // namespace

QD_ShopManager* QD_ShopManager::getInstance()
{
    if (!g_instance) g_instance = new QD_ShopManager();
    return g_instance;
}

void QD_ShopManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_ShopManager::cs_shop_encounter() { playermsg::send(10710, 10711); }

void QD_ShopManager::cs_shop_buy_num() { playermsg::send(10701, 10702); }

void QD_ShopManager::cs_box_shop_info() { playermsg::send(12007, 12008); }
