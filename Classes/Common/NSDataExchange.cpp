#include "NSDataExchange.h"

std::string NSDataExchange::g_LocationName;
