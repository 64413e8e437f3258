/*
 * Manages the single gift-money store, whose pointer is reset on deletion so getInstance() can
 * build another.
 */
#include "tasks/QD_GiftMoneyManager.h"

namespace {

QD_GiftMoneyManager* g_instance = nullptr;

}  // namespace

QD_GiftMoneyManager* QD_GiftMoneyManager::getInstance()
{
    if (!g_instance) g_instance = new QD_GiftMoneyManager();
    return g_instance;
}

void QD_GiftMoneyManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}
