/*
 * Runs an online payment in a web view and keeps the list of addresses it was about to load, which
 * later tells at which step the user gave up. The address must be set before the view is loaded,
 * as loadView reads it once. From then on shouldStartLoad steers the page: it lets a load go on,
 * or ends the payment when a return address comes up. Leaving by hand goes from closeBtnClick
 * through the alert to leave, which hands copies to a worker and pops the page without waiting.
 * The web view's load question and the alert's answer reach the page through m_alive, a slot that
 * the destructor empties.
 */
#include "ViewControllers/RechargeCenter/PelkWebRechargeViewController.h"

#include "AlertService.h"
#include "ClientSettings.h"
#include "Model/PelkConfig.h"
#include "Model/PelkDataInterface.h"
#include "UINotificationObserver.h"
#include "UIScreen.h"
#include "UIWindow/PelkKeyWindow.h"
#include "Utility/PelkDispatch.h"
#include "ViewControllers/RechargeCenter/PelkRechargeBarItems.h"
#include "ViewControllers/RechargeCenter/PelkRechargeFormModel.h"
#include "Views/PelkLoadingView.h"

namespace {

// An empty prefix matches every text.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

/// The leave alert's answer; the page may be gone by then.
class LeaveAnswer : public client::AlertDelegate {
public:
    void alertClicked(int, int buttonIndex) override
    {
        const auto page = m_page.lock();
        // Index 0 is "取消" and does nothing; 1 is "确定". Both tests are needed: the lock fails once
        // the slot is freed, and the pointer in it is null once the page's destructor has begun.
        if (buttonIndex > 0 && page && *page) (*page)->leave();
    }
    std::weak_ptr<PelkWebRechargeViewController*> m_page;
};

// A static object, so the delegate pointer given to the alert stays valid even if the page goes
// away while the alert is up. There is one for all pages, so an answer goes to the page that asked
// last.
LeaveAnswer& leaveAnswer()
{
    static LeaveAnswer answer;
    return answer;
}

/// Sends the pay-cancel message of the abandoned step (main thread).
void commitPayMessage(const std::string& message)
{
    PelkDataInterface::sharedInstance()->commitPayCancelUrlMessageWithOrderId(
        PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderId, message, "", nullptr);
}

}  // namespace

// Ties the rotation notice to the page's lifetime. The header only declares this class, so the
// page's destructor has to be defined here, where the type is complete and unique_ptr can delete
// it.
class PelkWebRechargeViewController::Observer {
public:
    explicit Observer(std::function<void()> heard)
        : m_observer(new uikit::UINotificationObserver(uikit::UIScreen::kWillChangeStatusBarOrientation, std::move(heard)))
    {
    }
    ~Observer()
    {
        m_observer->stop();
        m_observer->release();
    }

private:
    uikit::UINotificationObserver* m_observer;
};

PelkWebRechargeViewController::PelkWebRechargeViewController()
    : m_alive(std::make_shared<PelkWebRechargeViewController*>(this))
{
    m_returnButton = pelkrecharge::makeReturnButton([this] { closeBtnClick(); });
    m_logo = pelkrecharge::makeLogo();
    // Spares the first few reallocations; it is no limit on the number of addresses.
    m_payCancelUrls.reserve(10);
}

PelkWebRechargeViewController::~PelkWebRechargeViewController()
{
    *m_alive = nullptr;
    // The loading view is shared, so it is hidden only if this page's own load is still running;
    // otherwise the page could take down a spinner that belongs to another screen.
    if (m_webView && m_webView->isLoading()) PelkLoadingView::sharedInstance().hide();
}

std::shared_ptr<uikit::UIView> PelkWebRechargeViewController::loadView()
{
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    auto view = std::make_shared<uikit::UIView>(uikit::UIRect{0, 0, screen.width, screen.height - 44});
    view->setClassName(className());
    view->setBackgroundColor(uikit::UIColor::white());
    if (m_rechageUrl.empty()) return view;  // an empty page below the bar

    m_webView = std::make_shared<uikit::UIWebView>(view->bounds());
    m_webView->setClassName("PelkPaymentPage");
    // A static call, so it sets the queues for the web view class and not just for this instance.
    // Jobs go to the background queue and their results come back on the main queue.
    uikit::UIWebView::setDispatchers(
        [](std::function<void()> job) { PelkBackgroundQueue::shared().async(std::move(job)); },
        [](std::function<void()> work) { PelkMainQueue::shared().post(std::move(work)); });
    std::weak_ptr<PelkWebRechargeViewController*> alive = m_alive;
    // Gives the page, or null once it is gone, so the delegate never has to hold a bare this.
    auto page = [alive]() -> PelkWebRechargeViewController* {
        const auto p = alive.lock();
        return p ? *p : nullptr;
    };
    uikit::UIWebView::Delegate delegate;
    delegate.shouldStartLoad = [page](uikit::UIWebView&, const std::string& url) {
        PelkWebRechargeViewController* self = page();
        // With the page gone the answer is false, and nothing more is loaded.
        return self != nullptr && self->shouldStartLoad(url);
    };
    // Over the web view, in the page's view: the web view's own subviews are
    // its page's text.
    delegate.didStartLoad = [](uikit::UIWebView& web) {
        if (web.superview()) PelkLoadingView::sharedInstance().showInView(*web.superview(), "加载中...");
    };
    delegate.didFinishLoad = [](uikit::UIWebView&) { PelkLoadingView::sharedInstance().hide(); };
    // A failed load leaves what was shown; the page takes the spinner down.
    delegate.didFailLoad = [](uikit::UIWebView&, const std::string&) { PelkLoadingView::sharedInstance().hide(); };
    m_webView->setDelegate(std::move(delegate));
    view->addSubview(m_webView);
    m_observer = std::make_unique<Observer>([this] { layout(uikit::UIScreen::statusBarOrientation()); });
    // Comes after setDelegate, so that the first address also passes through shouldStartLoad and
    // is recorded.
    m_webView->loadRequest(m_rechageUrl);
    return view;
}

void PelkWebRechargeViewController::layout(int orientation)
{
    const bool landscape = pelkrecharge::isLandscape(orientation);
    if (!landscape && orientation != 1 && orientation != 2) return;
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    const float W = landscape ? std::max(screen.width, screen.height) : screen.width;
    const float H = (landscape ? std::min(screen.width, screen.height) - 32 : screen.height - 44);
    // Only the size changes; the position the view already has is kept.
    view()->setFrame({view()->frame().x, view()->frame().y, W, H});
    if (m_webView) m_webView->setFrame({0, 0, W, H});
}

bool PelkWebRechargeViewController::shouldStartLoad(const std::string& url)
{
    // Recorded before the test, so the list holds every address asked about, the return address
    // included.
    m_payCancelUrls.push_back(url);
    const std::string& base = client::ClientSettings::shared().sdkServerBase;
    // A prefix test, so a return address still matches with a query behind it, such as
    // "palicb.lg?a=1". The base is joined without a separator and has to bring its own trailing
    // slash.
    if (!startsWith(url, base + "palicb.lg") && !startsWith(url, base + "ptencb.lg")) return true;
    // The result is announced before the pop, which may release the page; after the pop no member
    // is touched.
    PelkConfig::sharedInstance()->postPaySuccessNotification(PelkRechargeFormModel::successText(""), true);
    if (PelkNavigationController* navigation = PelkKeyWindow::sharedInstance()->navigationController()) {
        if (&navigation->topViewController() == this) navigation->popViewControllerAnimated(true);
    }
    return false;
}

void PelkWebRechargeViewController::closeBtnClick()
{
    leaveAnswer().m_page = m_alive;
    client::AlertService::shared().show("提示", "确认返回？", {"取消", "确定"}, 0, &leaveAnswer());
}

void PelkWebRechargeViewController::leave()
{
    // The worker reads its own copies: later loads do not reach it.
    const std::vector<std::string> urls = m_payCancelUrls;
    const std::shared_ptr<const std::map<std::string, std::string>> messages =
        PelkConfig::sharedInstance()->payCancelUrlMessage();
    // The job captures only the copied list and the shared table, not this, so the report still
    // goes out after the page has closed. A null table or no match ends it without sending.
    PelkBackgroundQueue::shared().async([urls, messages] {
        const std::string message = messages ? chooseCancelMessage(urls, *messages) : std::string();
        if (message.empty()) return;
        PelkMainQueue::shared().post([message] { commitPayMessage(message); });
    });
    if (PelkNavigationController* navigation = PelkKeyWindow::sharedInstance()->navigationController()) {
        if (&navigation->topViewController() == this) navigation->popViewControllerAnimated(true);
    }
}

// The order of visits counts before the length of the prefix. With keys "a/" and "a/pay" and
// visits "x", "a/pay/1", "a/", the first matches nothing, the second matches both keys, and the
// message of "a/pay" is returned; the third is never looked at. A longer match on a later address
// can't win.
std::string PelkWebRechargeViewController::chooseCancelMessage(const std::vector<std::string>& urls,
                                                               const std::map<std::string, std::string>& messages)
{
    for (const std::string& url : urls) {
        const std::string* longest = nullptr;
        for (const auto& entry : messages) {
            if (startsWith(url, entry.first) && (longest == nullptr || entry.first.size() > longest->size()))
                longest = &entry.first;
        }
        if (longest != nullptr) return messages.at(*longest);
    }
    return "";
}
