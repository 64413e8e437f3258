/*
 * Builds the text-message window from plain views and carries one message from its fields to the
 * installed sender. Both buttons lead to finish(), which passes a single result per presentation
 * to the callback given at construction. m_sending blocks a second send and a cancel while an
 * answer is pending, m_reported blocks a second result, and present() clears both. The composer
 * does not hide itself after reporting: the presenter calls dismiss() or destroys it.
 */
#include "UIMessageComposeView.h"

#include <algorithm>

#include "ClientSettings.h"
#include "UIScreen.h"
#include "platform/CCCommon.h"

namespace uikit {

namespace {

// One sender for the process, created empty on first use, so setSender works whenever it is first
// called.
UIMessageComposeView::Sender& installedSender()
{
    static UIMessageComposeView::Sender sender;
    return sender;
}

constexpr float kBarHeight = 60;
const UIColor kBarColor{0.969f, 0.969f, 0.969f, 1};
const UIColor kTint{0, 0.478f, 1, 1};
const UIColor kRule{0.8f, 0.8f, 0.8f, 1};
const UIColor kGrey{0.56f, 0.56f, 0.58f, 1};

}  // namespace

void UIMessageComposeView::setSender(Sender sender) { installedSender() = std::move(sender); }

bool UIMessageComposeView::canSendText() { return client::ClientSettings::shared().canSendTexts; }

// m_alive holds the sole strong reference to a pointer to this object, and the sender's callback
// keeps a weak one. The body is fixed here, while recipients are read back from the field when
// sending.
UIMessageComposeView::UIMessageComposeView(std::vector<std::string> recipients, std::string body,
                                           std::function<void(int)> finished)
    : m_body(std::move(body)),
      m_finished(std::move(finished)),
      m_alive(std::make_shared<UIMessageComposeView*>(this))
{
    const UIRect screen = UIScreen::bounds();
    m_window = std::make_shared<UIWindow>(screen);
    m_window->setClassName("UIMessageComposeView");
    m_window->setWindowLevel(2);
    m_window->setBackgroundColor(UIColor::white());

    auto bar = std::make_shared<UIView>(UIRect{0, 0, screen.width, kBarHeight});
    bar->setBackgroundColor(kBarColor);
    m_window->addSubview(bar);
    auto title = std::make_shared<UILabel>(UIRect{80, 20, screen.width - 160, 32});
    title->setText("新信息");
    title->setFont(17, true);
    title->setTextAlignment(UITextAlignment::Center);
    m_window->addSubview(title);
    // Both buttons share size, colours and row, and differ in text, x and the class name they are
    // given. The handlers added below capture this, so they count on the buttons not being pressed
    // once the composer is gone.
    auto makeButton = [this](const char* text, float x, const char* name) {
        auto button = std::make_shared<UIButton>(UIRect{x, 20, 60, 32});
        button->setClassName(name);
        button->setTitle(text);
        button->setTitleColor(kTint);
        button->setTitleColor(kGrey, UIControlState::Disabled);
        m_window->addSubview(button);
        return button;
    };
    m_cancel = makeButton("取消", 10, "UIMessageComposeCancel");
    m_cancel->addTouchUpInside([this](UIButton&) { cancel(); });
    m_send = makeButton("发送", screen.width - 70, "UIMessageComposeSend");
    m_send->addTouchUpInside([this](UIButton&) { send(); });

    auto toLabel = std::make_shared<UILabel>(UIRect{10, kBarHeight + 8, 70, 24});
    toLabel->setText("收件人：");
    toLabel->setFont(15, false);
    m_window->addSubview(toLabel);
    std::string to;
    // Joined with ", ", which splitRecipients takes apart again: the empty piece between the comma
    // and the blank is dropped.
    for (size_t i = 0; i < recipients.size(); ++i) to += (i ? ", " : "") + recipients[i];
    m_to = std::make_shared<UITextField>(UIRect{80, kBarHeight + 4, screen.width - 90, 32});
    m_to->setClassName("UIMessageComposeRecipients");
    m_to->setFontSize(15);
    m_to->setTextColor(UIColor::black());
    m_to->setText(to);
    m_window->addSubview(m_to);
    auto rule = std::make_shared<UIView>(UIRect{0, kBarHeight + 40, screen.width, 1});
    rule->setBackgroundColor(kRule);
    m_window->addSubview(rule);
    // The body from the top of its area, as long as it runs.
    const float bodyWidth = screen.width - 20;
    // The smaller of the room left and the measured height plus 4 points of slack. On a 480-point
    // screen the room is 480 - 60 - 60 = 360, so a 100-point body gets 104 and a 900-point one
    // gets 360.
    const float bodyHeight = std::min(screen.height - kBarHeight - 60,
                                      UILabel::sizeWithFont(m_body, 15, false, {bodyWidth, 10000}).height + 4);
    auto bodyLabel = std::make_shared<UILabel>(UIRect{10, kBarHeight + 50, bodyWidth, bodyHeight});
    bodyLabel->setText(m_body);
    bodyLabel->setFont(15, false);
    // 0 lifts the line limit, so the label wraps as the measurement above assumed.
    bodyLabel->setNumberOfLines(0);
    m_window->addSubview(bodyLabel);
}

UIMessageComposeView::~UIMessageComposeView()
{
    // Gives up the field's focus and hides the window, so destroying a composer that is still
    // presented also closes it.
    m_to->resignFirstResponder();
    m_window->setVisible(false);
}

// Collects bytes until a separator, then flushes. Empty pieces are skipped, so repeated, leading
// or trailing separators add no recipient: "10, 20、30" gives "10", "20" and "30".
std::vector<std::string> UIMessageComposeView::splitRecipients(const std::string& text)
{
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) out.push_back(current);
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        // The separators: ASCII comma, semicolon and blanks, and the
        // full-width comma and the enumeration comma.
        if (text[i] == ',' || text[i] == ';' || text[i] == ' ' || text[i] == '\t') {
            flush();
            ++i;
        } else if (text.compare(i, 3, "，") == 0 || text.compare(i, 3, "、") == 0) {
            flush();
            // Both wide separators take three bytes in UTF-8. Near the end of the text compare()
            // sees fewer than three bytes and simply does not match.
            i += 3;
        } else {
            current += text[i++];
        }
    }
    flush();
    return out;
}

std::vector<std::string> UIMessageComposeView::recipients() const { return splitRecipients(m_to->text()); }

void UIMessageComposeView::present()
{
    // Clearing both flags lets the same composer be presented again after an earlier result.
    m_reported = false;
    m_sending = false;
    m_send->setEnabled(true);
    m_cancel->setEnabled(true);
    m_window->setVisible(true);
}

void UIMessageComposeView::dismiss()
{
    m_to->resignFirstResponder();
    m_window->setVisible(false);
}

void UIMessageComposeView::cancel()
{
    // Once a message is with the sender it cannot be called back, so the result has to come from
    // its answer.
    if (m_sending) return;
    m_to->resignFirstResponder();
    finish(Cancelled);
}

void UIMessageComposeView::send()
{
    // After a result has been reported, send does nothing until present() is called again.
    if (m_sending || m_reported) return;
    // Works on a copy, so a sender that calls setSender during its own run does not destroy the
    // function being executed.
    const Sender sender = installedSender();
    if (!sender) {
        engine::CCLog("text message: no gateway on this device; the send failed");
        finish(Failed);
        return;
    }
    m_to->resignFirstResponder();
    // Set before the sender is called, because the answer may come inside that call and clears the
    // flag again.
    m_sending = true;
    m_send->setEnabled(false);
    m_cancel->setEnabled(false);
    // The answer may arrive after the composer is destroyed; the weak pointer then fails to lock
    // and the answer is dropped.
    std::weak_ptr<UIMessageComposeView*> alive = m_alive;
    sender(recipients(), m_body, [alive](bool sent) {
        const auto composer = alive.lock();
        if (!composer) return;
        (*composer)->m_sending = false;
        (*composer)->finish(sent ? Sent : Failed);
    });
}

void UIMessageComposeView::finish(int result)
{
    // The first result wins. The flag is set before the callback runs, so a send or finish made
    // from inside the report cannot report twice.
    if (m_reported) return;
    m_reported = true;
    // The presenter may dismiss and destroy the composer inside its report.
    const std::function<void(int)> report = m_finished;
    if (report) report(result);
}

}  // namespace uikit
