/*
 * Shows a payment panel in its own window and reports one result for a transaction number.
 * startPay builds the plug-in and calls ask, which sends the POST from the background queue and
 * brings the answer back to the main queue. Answers, refusals and the cancel button all meet in
 * finish, where m_done lets only the first through. Pending work holds the plug-in weakly, so
 * whoever called startPay must keep the returned pointer; dropping it closes the window without a
 * report.
 */
#include "Views/PelkBankCardPlugin.h"

#include "ClientSettings.h"
#include "Model/PelkDataInterface.h"
#include "UILabel.h"
#include "UIScreen.h"
#include "Utility/PelkDispatch.h"
#include "Utility/PelkFormData.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "network/detail/CurlTransfer.h"
#include "platform/CCCommon.h"

namespace {

/// The peer's answer to one POST: "success" only for that word.
std::string askPeer(const std::string& url, const std::string& body, const std::string& caFile)
{
    using engine::extension::CCHttpRequest;
    using engine::extension::CCHttpResponse;
    CCHttpRequest* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpPost);
    request->setUrl(url.c_str());
    // The empty Expect header keeps libcurl from adding "Expect: 100-continue" and waiting for the
    // peer's go-ahead before it sends the body.
    request->setHeaders({"Content-Type: application/x-www-form-urlencoded; charset=utf-8", "Expect:"});
    request->setRequestData(body.data(), static_cast<unsigned int>(body.size()));
    CCHttpResponse* response = new CCHttpResponse(request);
    engine::extension::CurlTransferOptions options;
    // The transfer blocks its thread, so these limits bound how long the background queue is held.
    options.connectTimeoutSeconds = 10;
    options.totalTimeoutSeconds = 30;
    options.maxResponseBytes = 1024;
    options.caFile = caFile;
    engine::extension::performCurlTransfer(request, response, options);
    std::string answer;
    // A failed transfer leaves the answer empty, which ends up as "fail".
    if (response->isSucceed()) answer.assign(response->getResponseData()->begin(), response->getResponseData()->end());
    response->release();
    request->release();
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r' || answer.back() == ' ')) answer.pop_back();
    // The match is exact after trailing blanks and line ends are cut: "success\r\n" passes, while
    // "Success" or a leading space gives "fail".
    return answer == "success" ? "success" : "fail";
}

}  // namespace

std::shared_ptr<PelkBankCardPlugin> PelkBankCardPlugin::startPay(const std::string& transactionNumber,
                                                                 const std::string& mode, Result result)
{
    // ask needs shared_from_this, so it can run only once a shared_ptr owns the object, not from
    // the constructor.
    std::shared_ptr<PelkBankCardPlugin> plugin(new PelkBankCardPlugin(transactionNumber, mode, std::move(result)));
    plugin->ask();
    return plugin;
}

PelkBankCardPlugin::PelkBankCardPlugin(std::string transactionNumber, std::string mode, Result result)
    : m_transactionNumber(std::move(transactionNumber)), m_mode(std::move(mode)), m_result(std::move(result))
{
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    m_window = std::make_shared<uikit::UIWindow>(screen);
    m_window->setClassName("PelkBankCardPlugin");
    m_window->setWindowLevel(2);
    m_window->setBackgroundColor({0, 0, 0, 0.5f});
    auto panel = std::make_shared<uikit::UIView>(uikit::UIRect{20, screen.height / 2 - 80, screen.width - 40, 160});
    panel->setBackgroundColor(uikit::UIColor::white());
    panel->setCornerRadius(8);
    auto title = std::make_shared<uikit::UILabel>(uikit::UIRect{10, 16, screen.width - 60, 24});
    title->setText("银联卡支付");
    title->setFont(18, true);
    title->setTextAlignment(uikit::UITextAlignment::Center);
    auto prompt = std::make_shared<uikit::UILabel>(uikit::UIRect{10, 50, screen.width - 60, 24});
    prompt->setText("正在确认支付结果…");
    prompt->setFont(15, false);
    prompt->setTextColor(uikit::UIColor::darkGray());
    prompt->setTextAlignment(uikit::UITextAlignment::Center);
    m_cancel = std::make_shared<uikit::UIButton>(uikit::UIRect{(screen.width - 40 - 86) / 2, 104, 86, 38});
    m_cancel->setClassName("PelkBankCardCancel");
    m_cancel->setBackgroundColor(uikit::UIColor::darkGray());
    m_cancel->setCornerRadius(8);
    m_cancel->setTitle("取消");
    m_cancel->setTitleColor(uikit::UIColor::white());
    m_cancel->addTouchUpInside([this](uikit::UIButton&) { cancel(); });
    panel->addSubview(title);
    panel->addSubview(prompt);
    panel->addSubview(m_cancel);
    m_window->addSubview(panel);
    m_window->setVisible(true);
}

PelkBankCardPlugin::~PelkBankCardPlugin()
{
    if (m_window) m_window->setVisible(false);
}

void PelkBankCardPlugin::ask()
{
    const client::ClientSettings& settings = client::ClientSettings::shared();
    std::weak_ptr<PelkBankCardPlugin> weak = shared_from_this();
    if (!PelkDataInterface::secretsMayTravelTo(settings.sdkBankCardPeer)) {
        engine::CCLog("bank-card plug-in: not sent: the payment peer is neither https nor on this machine");
        // Posted rather than called here, so a refusal arrives by the same queue as a real answer.
        PelkMainQueue::shared().post([weak] {
            if (const auto plugin = weak.lock()) plugin->finish("fail");
        });
        return;
    }
    engine::extension::curlGlobalInit();
    const std::string body = pelk::encodeForm({{"tn", m_transactionNumber}, {"mode", m_mode}});
    // The worker gets its own copies of both strings and so reads neither the settings nor the
    // plug-in from its thread.
    const std::string url = settings.sdkBankCardPeer, caFile = settings.sdkCertificateAuthorityFile;
    PelkBackgroundQueue::shared().async([weak, url, body, caFile] {
        const std::string answer = askPeer(url, body, caFile);
        // The weak pointer is locked only on the main queue, so the worker never holds the plug-in
        // and cannot be the one to destroy it.
        PelkMainQueue::shared().post([weak, answer] {
            if (const auto plugin = weak.lock()) plugin->finish(answer);
        });
    });
}

// A request already under way is not stopped; its later answer finds m_done set and is dropped.
void PelkBankCardPlugin::cancel() { finish("cancel"); }

void PelkBankCardPlugin::cancelQuietly()
{
    // Marking it done without calling m_result silences any answer still to come.
    m_done = true;
    m_window->setVisible(false);
}

void PelkBankCardPlugin::finish(const std::string& result)
{
    if (m_done) return;
    // Set before the report, so a receiver that calls cancel from inside its callback does not get
    // a second result.
    m_done = true;
    m_window->setVisible(false);
    // The receiver may drop the plug-in: it is kept until the report returns.
    const std::shared_ptr<PelkBankCardPlugin> keep = shared_from_this();
    const Result report = m_result;
    if (report) report(result);
}
