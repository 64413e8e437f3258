#pragma once

// Finishing store transactions. This stand-in keeps the receipts it was asked
// to finish (in memory only, never logged) until the store glue replaces it.
// Main thread only.

#include <string>
#include <vector>

class PayMentViewBridge {
public:
    static PayMentViewBridge* sharedPayMentView();
    /// Finishes the stored transaction with that receipt (null is ignored).
    void removeCoord(const char* receipt);
    /// Receipts finished so far, oldest first.
    const std::vector<std::string>& finishedReceipts() const { return m_finished; }
    /// Forgets the finished receipts.
    void clear() { m_finished.clear(); }

private:
    std::vector<std::string> m_finished;
};
