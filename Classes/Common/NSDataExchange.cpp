/*
 * Defines the two shared values, starting with no location and no top-up.
 */
#include "NSDataExchange.h"

std::string NSDataExchange::g_LocationName;
bool NSDataExchange::g_bInCharge = false;
