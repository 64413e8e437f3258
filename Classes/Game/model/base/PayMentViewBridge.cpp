/*
 * Holds one table of installed store functions and sends the bridge's calls through it. The
 * controller is made once, with the bridge, whereas observe and finish are looked up at each call,
 * so install must come before the first sharedPayMentView().
 */
#include "model/base/PayMentViewBridge.h"

namespace {

PayMentViewBridge::Parts g_parts;

}  // namespace

void PayMentViewBridge::install(const Parts& parts) { g_parts = parts; }

const PayMentViewBridge::Parts& PayMentViewBridge::installed() { return g_parts; }

PayMentViewBridge::PayMentViewBridge() : m_pController(g_parts.makeController ? g_parts.makeController() : nullptr) {}

PayMentViewBridge* PayMentViewBridge::sharedPayMentView()
{
    static PayMentViewBridge* bridge = new PayMentViewBridge();  // lives as long as the process
    // Runs on each call, not just the first, so the entry has to tolerate repeats.
    if (g_parts.observe) g_parts.observe();
    return bridge;
}

void PayMentViewBridge::removeCoord(const char* receipt)
{
    if (receipt != nullptr) removeCoord(std::string(receipt));
}

void PayMentViewBridge::removeCoord(const std::string& receipt)
{
    if (g_parts.finish) g_parts.finish(receipt);
}
