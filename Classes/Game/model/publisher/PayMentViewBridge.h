#pragma once

// The game's way to the store: the purchase controller and the transaction
// observer, created with the bridge, which registers the observer with the
// store (so transactions left unfinished come back from then on). Made when
// the role information arrives after login. Main thread only; one instance,
// never destroyed.

class PaymentViewController;

class PayMentViewBridge {
public:
    /// The instance, created on first call; the observer is registered with
    /// the store whenever it is not yet (once a run).
    static PayMentViewBridge* sharedPayMentView();
    /// Nothing to check: the store hands transactions over by itself.
    void checkList() {}
    /// Finishes the pending transaction with that receipt (null is ignored).
    void removeCoord(const char* receipt);
    PaymentViewController* paymentController() const { return m_pController; }

private:
    PayMentViewBridge();
    PaymentViewController* m_pController;
};
