/*
 * Keeps one instance built on first use; hasInstance() answers whether it exists without building
 * it, which getInstance() would do.
 */
#include "campaign/JN_SynopsisConfig.h"

namespace {
JN_SynopsisConfig* g_instance = nullptr;
}

JN_SynopsisConfig* JN_SynopsisConfig::getInstance()
{
    if (!g_instance) g_instance = new JN_SynopsisConfig();
    return g_instance;
}

bool JN_SynopsisConfig::hasInstance() { return g_instance != nullptr; }

void JN_SynopsisConfig::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}
