/*
 * Keeps a lazily made singleton that logs each refill request in two parallel vectors. Index i of
 * both belongs to the same call, so they must grow together.
 */
#include "shop/JN_RechargeSystem.h"

namespace {
JN_RechargeSystem* g_instance = nullptr;
}

JN_RechargeSystem* JN_RechargeSystem::getInstance()
{
    if (!g_instance) g_instance = new JN_RechargeSystem();
    return g_instance;
}

bool JN_RechargeSystem::hasInstance() { return g_instance != nullptr; }

void JN_RechargeSystem::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

bool JN_RechargeSystem::showRechargeWndByType(int kind, QD_LayerWindow* window)
{
    m_askedKinds.push_back(kind);
    m_askedHosts.push_back(window);
    return false;
}
