/*
 * Keeps the SDK-wide settings in one object and carries out the steps that depend on them: showing
 * a payment result, closing the payment window and watching the keyboard. A payment result reaches
 * alertClicked() either from the alert's button or directly after the toast. Only the pay-cancel
 * table is guarded by a mutex.
 */
#include "Model/PelkConfig.h"

#include <cstdlib>
#include <mutex>

#include "PelkRechargeParameters.h"
#include "UIKeyboard.h"
#include "UINotificationObserver.h"
#include "Utility/PelkDevice.h"
#include "UIWindow/PelkKeyWindow.h"
#include "Views/PelkToast.h"
#include "Utility/PelkLocalImageCache.h"
#include "Utility/PelkUncaughtExceptionHandler.h"
#include "Utility/PelkDispatch.h"

namespace {
/// Guards the published pay-cancel table pointer for readers on workers.
std::mutex s_tableMutex;
}  // namespace

PelkConfig* PelkConfig::sharedInstance()
{
    static PelkConfig* config = new PelkConfig();  // lives as long as the process
    return config;
}

// The lock covers just the copying of the pointer. The caller's copy keeps its table alive even
// when a new one is published while it is reading.
std::shared_ptr<const std::map<std::string, std::string>> PelkConfig::payCancelUrlMessage() const
{
    std::lock_guard<std::mutex> lock(s_tableMutex);
    return m_payCancelUrlMessage;
}

void PelkConfig::publishPayCancelUrlMessage(std::shared_ptr<const std::map<std::string, std::string>> table)
{
    std::lock_guard<std::mutex> lock(s_tableMutex);
    m_payCancelUrlMessage = std::move(table);
}

void PelkConfig::postPaySuccessNotification(const std::string& message, bool isNeedConfirm)
{
    if (isNeedConfirm) {
        // The alert calls back into alertClicked() through the delegate passed last, so the
        // closing step waits for the button.
        client::AlertService::shared().show("充值提示", message, {"确定"}, 0, this);
        return;
    }
    PelkToast::makeText(message, 5000)->show();
    alertClicked(0, 0);
}

// Acts once per payment: "30" reads as 30, hides the window and clears the amount, so a second
// call reads "" as 0 and does nothing. Text that is not a number also counts as 0.
void PelkConfig::alertClicked(int, int)
{
    if (!m_rechargeParameters) return;
    if (std::strtod(m_rechargeParameters->rechargeAmount().c_str(), nullptr) > 0) {
        PelkKeyWindow::sharedInstance()->hideWindowAnimated();
        m_rechargeParameters->setRechargeAmount("");
    }
}

void PelkConfig::clearMemory() { PelkLocalImageCache::sharedInstance()->clearCache(); }

void PelkConfig::setExceptionHandler() { PelkUncaughtExceptionHandler::setDefaultHandler(); }

void PelkConfig::postMemoryWarningForTests()
{
    PelkPostNotification(kMemoryWarning);
}

PelkConfig::KeyboardRegistration::KeyboardRegistration(KeyboardRegistration&& other) noexcept
    : m_observers(std::move(other.m_observers))
{
    other.m_observers.clear();
}

PelkConfig::KeyboardRegistration& PelkConfig::KeyboardRegistration::operator=(KeyboardRegistration&& other) noexcept
{
    // Without this test a self-assignment would release the observers it is meant to keep.
    if (this != &other) {
        release();
        m_observers = std::move(other.m_observers);
        other.m_observers.clear();
    }
    return *this;
}

PelkConfig::KeyboardRegistration::~KeyboardRegistration() { release(); }

void PelkConfig::KeyboardRegistration::release()
{
    for (uikit::UINotificationObserver* observer : m_observers) {
        // Stopping comes before giving up the reference, while the observer is certain to exist.
        observer->stop();
        observer->release();
    }
    m_observers.clear();
}

PelkConfig::KeyboardRegistration PelkConfig::addKeybordNotification(KeyboardObserver& observer)
{
    KeyboardRegistration registration;
    auto show = [&observer] { observer.keyboardWillShow(); };
    registration.m_observers.push_back(new uikit::UINotificationObserver(uikit::UIKeyboard::kWillShow, show));
    registration.m_observers.push_back(new uikit::UINotificationObserver(
        uikit::UIKeyboard::kWillHide, [&observer] { observer.keyboardWillHide(); }));
    // Kept in a variable because it serves two notifications: versions from 5.0 on get three
    // observers, lower ones two.
    if (!isLowIOSVersion())
        registration.m_observers.push_back(new uikit::UINotificationObserver(uikit::UIKeyboard::kWillChangeFrame, show));
    return registration;
}

bool PelkConfig::isLowIOSVersion() { return PelkDevice::isSystemVersionBefore("5.0"); }

void PelkConfig::resetForTests()
{
    m_orientation = 24;
    m_project.reset();
    m_rechargeParameters.reset();
    m_rechargeOrder = PelkRechargeOrder();
    // Goes through the publishing method to take the lock, and sets an empty table, not null, as
    // at creation.
    publishPayCancelUrlMessage(std::make_shared<const std::map<std::string, std::string>>());
    m_debugMode = false;
    m_marketFlag = "IOS";
}
