/*
 * Keeps the single instance in a file-local pointer, so pointers fetched before destoryInstance()
 * dangle after it.
 */
#include "tasks/JN_TaskConfigure.h"

namespace {

JN_TaskConfigure* g_instance = nullptr;

}  // namespace

JN_TaskConfigure* JN_TaskConfigure::getInstance()
{
    if (!g_instance) g_instance = new JN_TaskConfigure();
    return g_instance;
}

void JN_TaskConfigure::destoryInstance()
{
    delete g_instance;
    g_instance = nullptr;
}
