#pragma once

// The SDK-wide settings every SDK class reads: the orientation mask of its
// screens, the project in use, the payment asked for and the order being
// paid, the pay-cancel messages, the debug switch and the market flag.
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AlertService.h"
#include "PelkProject.h"
#include "PelkRechargeOrder.h"

class PelkRechargeParameters;
namespace uikit {
class UINotificationObserver;
}

class PelkConfig : public client::AlertDelegate {
public:
    static PelkConfig* sharedInstance();

    /// Interface-orientation mask: 2 portrait, 24 both landscapes (default).
    unsigned orientation() const { return m_orientation; }
    void setOrientation(unsigned mask) { m_orientation = mask; }

    /// The accepted project; null until one is accepted.
    std::shared_ptr<const PelkProject> project() const { return m_project; }
    void setProject(std::shared_ptr<const PelkProject> project) { m_project = std::move(project); }

    std::shared_ptr<PelkRechargeParameters> rechargeParameters() const { return m_rechargeParameters; }
    void setRechargeParameters(std::shared_ptr<PelkRechargeParameters> parameters)
    {
        m_rechargeParameters = std::move(parameters);
    }
    PelkRechargeOrder& rechargeOrder() { return m_rechargeOrder; }

    /// Page-address prefix to pay-cancel message. Replaced whole on the main
    /// thread when the server's messages arrive, so a reader never sees a
    /// half-filled table; readers on other threads take a copy first.
    std::shared_ptr<const std::map<std::string, std::string>> payCancelUrlMessage() const;
    void publishPayCancelUrlMessage(std::shared_ptr<const std::map<std::string, std::string>> table);

    bool debugMode() const { return m_debugMode; }
    void setDebugMode(bool on) { m_debugMode = on; }
    const std::string& marketFlag() const { return m_marketFlag; }
    void setMarketFlag(const std::string& flag) { m_marketFlag = flag; }

    /// Shows a payment's result: with confirmation an alert "充值提示" whose
    /// button runs the closing step; without, a 5000 ms toast and the closing
    /// step at once. The closing step hides the SDK window and clears the
    /// amount when the amount asked for is above 0.
    void postPaySuccessNotification(const std::string& message, bool isNeedConfirm);
    /// The closing step, whatever the button.
    void alertClicked(int tag, int buttonIndex) override;

    /// The memory warning: empties the image cache.
    void clearMemory();
    /// Installs the crash report handler; nothing in this client calls it.
    void setExceptionHandler();
    /// What addKeybordNotification calls as the keyboard moves.
    class KeyboardObserver {
    public:
        virtual ~KeyboardObserver() = default;
        virtual void keyboardWillShow() = 0;
        virtual void keyboardWillHide() = 0;
    };
    /// The registrations of one observer; they end when it is destroyed.
    class KeyboardRegistration {
    public:
        KeyboardRegistration() = default;
        KeyboardRegistration(KeyboardRegistration&& other) noexcept;
        KeyboardRegistration& operator=(KeyboardRegistration&& other) noexcept;
        KeyboardRegistration(const KeyboardRegistration&) = delete;
        KeyboardRegistration& operator=(const KeyboardRegistration&) = delete;
        ~KeyboardRegistration();

    private:
        friend class PelkConfig;
        void release();
        std::vector<uikit::UINotificationObserver*> m_observers;  // owned (one reference each)
    };
    /// Registers `observer`'s keyboardWillShow for the keyboard-will-show
    /// notification and keyboardWillHide for keyboard-will-hide, and on
    /// system versions 5.0 and later keyboardWillShow also for
    /// keyboard-will-change-frame. `observer` is not owned and must outlive
    /// the returned registration.
    [[nodiscard]] KeyboardRegistration addKeybordNotification(KeyboardObserver& observer);
    /// Whether the system version compares lower than "5.0".
    static bool isLowIOSVersion();

    /// The platform's memory warning; the SDK's run loop hands it to clearMemory.
    static constexpr const char* kMemoryWarning = "UIApplicationDidReceiveMemoryWarningNotification";
    /// Posts the memory warning (test hook).
    static void postMemoryWarningForTests();

    /// Back to the state at creation (tests).
    void resetForTests();

private:
    PelkConfig() = default;

    unsigned m_orientation = 24;
    std::shared_ptr<const PelkProject> m_project;
    std::shared_ptr<PelkRechargeParameters> m_rechargeParameters;
    PelkRechargeOrder m_rechargeOrder;
    std::shared_ptr<const std::map<std::string, std::string>> m_payCancelUrlMessage =
        std::make_shared<const std::map<std::string, std::string>>();
    bool m_debugMode = false;
    std::string m_marketFlag = "IOS";
};
