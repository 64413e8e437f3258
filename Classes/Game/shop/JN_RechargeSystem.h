#pragma once

// The refill offers of the top-up feature.
// For now only its lifetime: the feature registry destroys it when it is
// destroyed itself. Main thread only.
#include <vector>

class QD_LayerWindow;

class JN_RechargeSystem {
public:
    /// The singleton, made on first use.
    static JN_RechargeSystem* getInstance();
    /// True while it exists.
    static bool hasInstance();
    /// Destroys it; the next getInstance() makes a fresh one.
    static void destroyInstance();

    /// The refill offer of `kind` (1 energy, 2 exploration counts, 3
    /// challenge counts) over `window`. The offer window is not built yet, so
    /// nothing is shown and the answer is false: callers show their purchase
    /// boxes. The kinds asked for are kept (getAskedKinds).
    bool showRechargeWndByType(int kind, QD_LayerWindow* window);
    /// The kinds showRechargeWndByType was asked for, oldest first.
    const std::vector<int>& getAskedKinds() const { return m_askedKinds; }
    /// The windows it was asked to show over, in the same order.
    const std::vector<QD_LayerWindow*>& getAskedHosts() const { return m_askedHosts; }

private:
    JN_RechargeSystem() = default;

    std::vector<int> m_askedKinds;
    std::vector<QD_LayerWindow*> m_askedHosts;  // not held: compared only
};
