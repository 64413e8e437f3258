#pragma once

// The game's way to the store: the purchase controller and the transaction
// observer, created with the bridge, which registers the observer with the
// store (so transactions left unfinished come back from then on). Made when
// the role information arrives after login. The controller and the observer
// are the publisher glue's, installed at start-up (installGameSeams). Main
// thread only; one instance, never destroyed.

#include <string>
#include <vector>

#include "model/base/PortEntries.h"

class PaymentViewController;

class PayMentViewBridge {
public:
    /// What the bridge is made of.
    struct Parts {
        /// A new purchase controller (owned by the bridge), or null.
        PaymentViewController* (*makeController)() = nullptr;
        /// Registers the transaction observer with the store unless it already is.
        void (*observe)() = nullptr;
        /// Finishes the observer's pending transaction of that receipt.
        void (*finish)(const std::string& receipt) = nullptr;
        /// The names of the entries left empty.
        std::vector<std::string> missing() const
        {
            static_assert(sizeof(Parts) == portentries::pointers(3), "name the new entry here");
            std::vector<std::string> names;
            portentries::note(names, "makeController", makeController);
            portentries::note(names, "observe", observe);
            portentries::note(names, "finish", finish);
            return names;
        }
    };
    /// Installs the parts; the bridge made first after that uses them.
    static void install(const Parts& parts);
    /// The parts installed.
    static const Parts& installed();

    static PayMentViewBridge* sharedPayMentView();
    void checkList() {}
    void removeCoord(const char* receipt);
    /// The same for a receipt held whole (it may hold a zero byte).
    void removeCoord(const std::string& receipt);
    PaymentViewController* paymentController() const { return m_pController; }

private:
    PayMentViewBridge();
    PaymentViewController* m_pController;
};
