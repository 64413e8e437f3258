/*
 * Supplies JN_LayerHome as the feature's main window through the overridden factory method.
 */
#include "tasks/JN_CommandHome.h"

#include "main/JN_LayerHome.h"

QD_LayerWindow* JN_CommandHome::createFunctionDialog() { return JN_LayerHome::create(); }
