/*
 * Makes empty, autoreleased log entries; a caller keeping one must retain it.
 */
#include "home/JN_HomeSteadLog.h"

JN_HomeSteadLog* JN_HomeSteadLog::create()
{
    auto* log = new JN_HomeSteadLog();
    log->autorelease();
    return log;
}
