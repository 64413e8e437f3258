/*
 * Defines the one shared string, which starts out empty.
 */
#include "main/NSDataExchange.h"

namespace NSDataExchange {

std::string g_LocationName;

}  // namespace NSDataExchange
