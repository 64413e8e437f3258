/*
 * Turns each alert the service presents into a window and carries the tapped button's index back
 * to the service. install registers the presenter, which builds the window, shows it and puts it
 * in the shown() list. The constructor lays the panel out from top to bottom, its height following
 * from the measured texts. A tap ends in clicked, which takes the window off the list and then
 * answers.
 */
#include "UIAlertView.h"

#include <algorithm>

#include "UIScreen.h"

namespace uikit {
namespace {

constexpr float kPanelWidth = 270;
constexpr float kButtonHeight = 44;
constexpr float kMargin = 16;

}  // namespace

std::vector<std::shared_ptr<UIAlertView>>& UIAlertView::shown()
{
    static std::vector<std::shared_ptr<UIAlertView>> alerts;
    return alerts;
}

void UIAlertView::install()
{
    client::AlertService& service = client::AlertService::shared();
    service.setPresenter([](size_t index, const client::Alert& alert) {
        auto view = std::make_shared<UIAlertView>(index, alert);
        view->setVisible(true);
        // The list holds the window once the local pointer is gone; without this entry it would be
        // destroyed on return.
        shown().push_back(view);
    });
    service.setMode(client::AlertService::Mode::Drawn);
}

UIAlertView::UIAlertView(size_t index, const client::Alert& alert)
    : UIWindow(UIScreen::bounds()), m_index(index)
{
    setWindowLevel(2000);
    setBackgroundColor({0, 0, 0, 0.4f});
    const UIRect screen = UIScreen::bounds();
    // The text width: 270 less two margins of 16 gives 238.
    const float inner = kPanelWidth - 2 * kMargin;
    float y = kMargin;
    m_title = std::make_shared<UILabel>();
    m_title->setClassName("UIAlertTitle");
    m_title->setFont(17, true);
    m_title->setTextAlignment(UITextAlignment::Center);
    m_title->setText(alert.title);
    // An empty title takes no room, so the message starts at 16. A title 20 high moves it to 16 +
    // 20 + 6 = 42.
    if (!alert.title.empty()) {
        const UISize size = UILabel::sizeWithFont(alert.title, 17, true, {inner, 200});
        m_title->setFrame({kMargin, y, inner, size.height});
        y += size.height + 6;
    }
    m_message = std::make_shared<UILabel>();
    m_message->setClassName("UIAlertMessage");
    m_message->setFont(14, false);
    m_message->setNumberOfLines(0);
    m_message->setTextAlignment(UITextAlignment::Center);
    m_message->setText(alert.message);
    const UISize message = UILabel::sizeWithFont(alert.message, 14, false, {inner, screen.height / 2});
    m_message->setFrame({kMargin, y, inner, message.height});
    y += message.height + kMargin;
    // Here y is the top of the button row. Without a title, a message 40 high gives 16 + 40 + 16 =
    // 72, and a panel 116 high.
    const float height = y + kButtonHeight;
    m_panel = std::make_shared<UIView>(
        UIRect{(screen.width - kPanelWidth) / 2, (screen.height - height) / 2, kPanelWidth, height});
    m_panel->setClassName("UIAlertPanel");
    m_panel->setBackgroundColor({0.96f, 0.96f, 0.96f, 1});
    m_panel->setCornerRadius(7);
    m_panel->setClipsToBounds(true);
    m_panel->addSubview(m_title);
    m_panel->addSubview(m_message);
    auto rule = std::make_shared<UIView>(UIRect{0, y - 1, kPanelWidth, 1});
    rule->setBackgroundColor({0.75f, 0.75f, 0.75f, 1});
    m_panel->addSubview(rule);
    // At least one, so that an alert without buttons does not divide by zero; two buttons get 135
    // each.
    const size_t count = std::max<size_t>(alert.buttons.size(), 1);
    const float width = kPanelWidth / static_cast<float>(count);
    for (size_t i = 0; i < alert.buttons.size(); ++i) {
        auto button = std::make_shared<UIButton>(UIRect{width * static_cast<float>(i), y, width, kButtonHeight});
        button->setFrameAndLayout(button->frame());
        button->setTitle(alert.buttons[i]);
        button->setTitleColor({0, 0.48f, 1, 1});
        button->setTitleColor({0, 0.3f, 0.7f, 1}, UIControlState::Highlighted);
        const int chosen = static_cast<int>(i);
        // The window owns the button and the button its action, so a shared pointer captured here
        // would keep the window alive in a cycle. The index is copied for each button.
        button->addTouchUpInside([this, chosen](UIButton&) { clicked(chosen); });
        m_panel->addSubview(button);
        m_buttons.push_back(button);
    }
    addSubview(m_panel);
}

void UIAlertView::clicked(int button)
{
    // Kept alive to the end: the answer may show the next alert.
    std::shared_ptr<UIView> self = shared_from_this();
    setVisible(false);
    auto& alerts = shown();
    alerts.erase(std::remove_if(alerts.begin(), alerts.end(),
                                [this](const std::shared_ptr<UIAlertView>& a) { return a.get() == this; }),
                 alerts.end());
    // Answered last, when this window is off the list, since a following alert adds its own window
    // to that list.
    client::AlertService::shared().answerAt(m_index, button);
}

}  // namespace uikit
