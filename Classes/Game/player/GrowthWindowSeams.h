#pragma once

// Where the general list, its rows and the line-up screens reach the growth,
// sale, union and handbook windows, which are built later. Each hook has a
// default that records the request (observable from tests) and answers no
// window; the feature, once it exists, installs a hook answering its window,
// which the caller then pushes or shows. Main thread only.

#include <functional>
#include <string>
#include <vector>

class QD_LayerWindow;

namespace growthseams {

struct Hooks {
    /// A window to push or show: "QD_LayerGerEnhance" (1, uid),
    /// "QD_LayerGerUpdate" (uid), "QD_LayerGerSell" (), "QD_LayerGerUnion" (),
    /// "QD_LayerShowPic" (tab). Answers the autoreleased window or null.
    std::function<QD_LayerWindow*(const std::string& window, const std::vector<long long>& args)> createWindow;
    /// Hands a chosen general back to the window a choose list was pushed
    /// from (`logicParent`): "resetCostGerID", "resetGerID" or "readLoadGer".
    std::function<void(QD_LayerWindow* logicParent, const std::string& call, unsigned long long uid)> giveChosen;
    /// The chosen food list of the food-choice list enclosing `row` (uids in
    /// choice order); the default is a stand-in list kept in calls().
    std::function<std::vector<unsigned long long>*(QD_LayerWindow* row)> chosenFood;
    /// Adds (true) or removes (false) a general from the enclosing sale
    /// window's list.
    std::function<void(QD_LayerWindow* row, bool add, unsigned long long uid)> sell;
};

/// One request a default hook saw.
struct Request {
    std::string what;
    std::vector<long long> args;
};

struct Calls {
    std::vector<Request> windows;
    std::vector<Request> chosen;
    std::vector<Request> sales;
    /// The stand-in chosen food list.
    std::vector<unsigned long long> food;
};

/// The installed hooks (defaults until replaced).
Hooks& hooks();
/// What the default hooks recorded.
Calls& calls();
/// Back to the default hooks; forgets the calls.
void reset();

/// Asks for a window through the installed hook (null: not built yet).
QD_LayerWindow* createWindow(const std::string& window, const std::vector<long long>& args);

}  // namespace growthseams
