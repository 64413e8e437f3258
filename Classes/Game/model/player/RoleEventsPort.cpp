/*
 * Holds one replaceable set of hooks and one call log, both made on first use; reset puts fresh
 * ones in their place.
 */
#include "model/player/RoleEventsPort.h"

namespace roleevents {

namespace {

Hooks recording()
{
    Hooks h;
    h.worldKingInfo = [](uint8_t left, int restore) { calls().worldKing.emplace_back(left, restore); };
    return h;
}

}  // namespace

Hooks& hooks()
{
    static Hooks installed = recording();
    return installed;
}

Calls& calls()
{
    static Calls seen;
    return seen;
}

void reset()
{
    calls() = Calls();
    hooks() = recording();
}

}  // namespace roleevents
