#include "arena/JN_FunctionPvpMain.h"

#include "base/LayoutReading.h"

JN_FunctionPvpMain* JN_FunctionPvpMain::create() { return createWithInit<JN_FunctionPvpMain>(); }

bool JN_FunctionPvpMain::init() { return initWithList("ccbfiles/obj_command_list_pvp.ccbi"); }

void JN_FunctionPvpMain::initFunctions() { fillSlot(0, 204); }
