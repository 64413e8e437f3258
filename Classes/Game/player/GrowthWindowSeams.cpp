/*
 * Keeps one process-wide set of replaceable hooks and the log that the default hook writes to.
 * createWindow() forwards to the installed hook, so a replacement hook leaves the log untouched
 * unless it writes there itself.
 */
#include "player/GrowthWindowSeams.h"

namespace growthseams {
namespace {

Calls g_calls;

Hooks defaults()
{
    Hooks h;
    h.createWindow = [](const std::string& window, const std::vector<long long>& args) -> QD_LayerWindow* {
        g_calls.windows.push_back({window, args});
        return nullptr;
    };
    return h;
}

Hooks& installed()
{
    static Hooks h = defaults();
    return h;
}

}  // namespace

Hooks& hooks() { return installed(); }
Calls& calls() { return g_calls; }

void reset()
{
    installed() = defaults();
    g_calls = Calls();
}

QD_LayerWindow* createWindow(const std::string& window, const std::vector<long long>& args)
{
    // An emptied hook answers null here, because calling an empty std::function would throw.
    return hooks().createWindow ? hooks().createWindow(window, args) : nullptr;
}

}  // namespace growthseams
