#pragma once

// Where the general list reaches the union and handbook windows, which are
// built elsewhere. The hook has a default that records the request
// (observable from tests) and answers no window; the feature, once it exists,
// installs a hook answering its window, which the caller then pushes or
// shows. Main thread only.

#include <functional>
#include <string>
#include <vector>

class QD_LayerWindow;

namespace growthseams {

struct Hooks {
    /// A window to push or show: "QD_LayerGerUnion" (), "QD_LayerShowPic"
    /// (tab). Answers the autoreleased window or null.
    std::function<QD_LayerWindow*(const std::string& window, const std::vector<long long>& args)> createWindow;
};

/// One request a default hook saw.
struct Request {
    std::string what;
    std::vector<long long> args;
};

struct Calls {
    std::vector<Request> windows;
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
