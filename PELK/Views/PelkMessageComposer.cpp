/*
 * Builds a window holding the recipient line, the body text and two buttons, and turns the first
 * press into one call of the caller's callback. The constructor lays everything out, present()
 * shows the window and re-arms reporting, and finish() passes the result on once per presentation.
 * Reporting does not hide the window; that takes dismiss() or the destructor.
 */
#include "Views/PelkMessageComposer.h"

#include "UILabel.h"
#include "UIScreen.h"

PelkMessageComposer::PelkMessageComposer(std::vector<std::string> recipients, std::string body,
                                         std::function<void(int)> finished)
    : m_recipients(std::move(recipients)), m_body(std::move(body)), m_finished(std::move(finished))
{
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    m_window = std::make_shared<uikit::UIWindow>(screen);
    m_window->setClassName("PelkMessageComposer");
    m_window->setWindowLevel(2);
    m_window->setBackgroundColor(uikit::UIColor::white());
    std::string to = "收件人：";
    // The separator goes before each entry but the first: {"a", "b"} adds "a, b", and an empty
    // list leaves the prefix alone.
    for (size_t i = 0; i < m_recipients.size(); ++i) to += (i ? ", " : "") + m_recipients[i];
    auto toLabel = std::make_shared<uikit::UILabel>(uikit::UIRect{10, 60, screen.width - 20, 24});
    toLabel->setText(to);
    toLabel->setFont(15, false);
    auto bodyLabel = std::make_shared<uikit::UILabel>(uikit::UIRect{10, 96, screen.width - 20, 60});
    bodyLabel->setText(m_body);
    bodyLabel->setFont(15, false);
    bodyLabel->setNumberOfLines(0);
    auto makeButton = [this](const char* title, float x, int result) {
        auto button = std::make_shared<uikit::UIButton>(uikit::UIRect{x, 14, 60, 32});
        button->setClassName(result == kSent ? "PelkComposerSend" : "PelkComposerCancel");
        button->setTitle(title);
        button->setTitleColor({0, 0.478f, 1, 1});
        button->addTouchUpInside([this, result](uikit::UIButton&) { finish(result); });
        m_window->addSubview(button);
    };
    makeButton("取消", 10, kCancelled);
    makeButton("发送", screen.width - 70, kSent);
    m_window->addSubview(toLabel);
    m_window->addSubview(bodyLabel);
}

PelkMessageComposer::~PelkMessageComposer() { m_window->setVisible(false); }

void PelkMessageComposer::present()
{
    m_reported = false;
    m_window->setVisible(true);
}

void PelkMessageComposer::dismiss() { m_window->setVisible(false); }

void PelkMessageComposer::finish(int result)
{
    if (m_reported) return;
    m_reported = true;
    // A local copy is called because the callback may destroy this composer, and with it
    // m_finished, while it is still running.
    const std::function<void(int)> report = m_finished;
    if (report) report(result);
}
