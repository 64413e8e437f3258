/*
 * Builds a dimmed window with a centred panel that shows a service's name and two buttons, and
 * turns the player's press into a single yes or no. The constructor lays everything out and wires
 * both buttons to answer(). present() shows the window and arms it for one report, and answer()
 * hands the first press to the callback. An answer does not hide the window: the owner does that
 * with dismiss() or by destroying the view.
 */
#include "MicroblogAuthorizeView.h"

#include "UIButton.h"
#include "UILabel.h"
#include "UIScreen.h"

MicroblogAuthorizeView::MicroblogAuthorizeView(std::string serviceName, std::function<void(bool)> answered)
    : m_serviceName(std::move(serviceName)), m_answered(std::move(answered))
{
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    m_window = std::make_shared<uikit::UIWindow>(screen);
    m_window->setClassName(kViewName);
    m_window->setWindowLevel(2);
    m_window->setBackgroundColor({0, 0, 0, 0.5f});

    // A panel in the middle of the screen: the service's name over the two answers.
    const float width = screen.width - 40;
    const float height = 150;
    auto panel = std::make_shared<uikit::UIView>(
        uikit::UIRect{20, (screen.height - height) / 2, width, height});
    panel->setBackgroundColor(uikit::UIColor::white());
    panel->setCornerRadius(8);
    auto title = std::make_shared<uikit::UILabel>(uikit::UIRect{10, 20, width - 20, 40});
    title->setText(m_serviceName);
    title->setFont(20, true);
    title->setTextAlignment(uikit::UITextAlignment::Center);
    panel->addSubview(title);
    // On a 320-wide screen the panel is 280 wide and each button 110: one spans 20 to 130, the
    // other 150 to 260, leaving 20 at both edges and between them.
    auto makeButton = [this, &panel, width](const char* text, const char* name, float x, bool authorised) {
        auto button = std::make_shared<uikit::UIButton>(uikit::UIRect{x, 90, width / 2 - 30, 40});
        button->setClassName(name);
        button->setTitle(text);
        button->setTitleColor({1, 1, 1, 1});
        button->setBackgroundColor(authorised ? uikit::UIColor{0.9f, 0.35f, 0.2f, 1} : uikit::UIColor{0.55f, 0.55f, 0.55f, 1});
        button->setCornerRadius(6);
        button->addTouchUpInside([this, authorised](uikit::UIButton&) { answer(authorised); });
        panel->addSubview(button);
    };
    makeButton("授权", kAuthoriseName, 20, true);
    makeButton("取消", kCancelName, width / 2 + 10, false);
    m_window->addSubview(panel);
}

MicroblogAuthorizeView::~MicroblogAuthorizeView() { m_window->setVisible(false); }

void MicroblogAuthorizeView::present()
{
    m_reported = false;
    m_window->setVisible(true);
}

void MicroblogAuthorizeView::dismiss() { m_window->setVisible(false); }

void MicroblogAuthorizeView::answer(bool authorised)
{
    if (m_reported) return;
    // Set before the callback runs, so a second press or a nested call returns above.
    m_reported = true;
    // A local copy keeps the callable alive while it runs, even if it leads to this view being
    // destroyed.
    const std::function<void(bool)> report = m_answered;
    if (report) report(authorised);
}
