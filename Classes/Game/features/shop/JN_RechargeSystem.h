#pragma once

// The refill offer: when the player runs out of energy (kind 1), exploration
// counts (2) or challenge counts (3), the screens that refuse the action first
// offer the owned refill items of that kind that may still be used today.
// Made on first use; the feature registry destroys it with itself. Main
// thread only.
#include <cstdint>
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

    /// Shows the refill list of `kind` over `window` and answers true; false
    /// (nothing shown) for a kind outside 1-3, no owned item of the kind with
    /// uses left today, a null window or a list that cannot be built. Every
    /// ask is kept (getAskedKinds), so callers can tell what they offered.
    bool showRechargeWndByType(int kind, QD_LayerWindow* window);
    /// The uids on offer for `kind`, in the order of the use-limit table.
    static void collectOffer(int kind, std::vector<uint64_t>& out);
    /// The list's text for `kind` (1-3) as the role stands now: the used-up
    /// text while the kind's resource is 0, else the use hint.
    static const char* describe(int kind);

    /// The kinds showRechargeWndByType was asked for, oldest first.
    const std::vector<int>& getAskedKinds() const { return m_askedKinds; }
    /// The windows it was asked to show over, in the same order.
    const std::vector<QD_LayerWindow*>& getAskedHosts() const { return m_askedHosts; }

private:
    JN_RechargeSystem() = default;

    std::vector<int> m_askedKinds;
    std::vector<QD_LayerWindow*> m_askedHosts;  // not held: compared only
};
