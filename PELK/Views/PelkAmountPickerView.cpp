/*
 * Builds one button per amount string, four to a row, and lays them out again when the status
 * bar's orientation changes. A tapped button goes through amountButtonClicked, which writes the
 * amount into the form's current field and then takes the picker off its parent. A tap that
 * reaches the picker itself only does the latter. The delegate is a plain pointer, so the form
 * must outlive any tap on a button.
 */
#include "Views/PelkAmountPickerView.h"

#include <algorithm>

#include "UINotificationObserver.h"
#include "UIScreen.h"
#include "ViewControllers/RechargeCenter/PelkRechargeViewController.h"

PelkAmountPickerView::PelkAmountPickerView(const uikit::UIRect& frame, PelkViewController* delegate,
                                           std::vector<std::string> amounts)
    : uikit::UIView(frame), m_amountChoices(std::move(amounts)), m_delegate(delegate)
{
    setBackgroundColor({0, 0, 0, 0.5f});
    for (const std::string& amount : m_amountChoices) {
        auto button = std::make_shared<uikit::UIButton>();
        button->setClassName("PelkAmountButton");
        button->setBackgroundImage("pelk_recharge_amount_picker_btn.png");
        button->setBackgroundImage("pelk_recharge_amount_picker_btn_dn.png", uikit::UIControlState::Highlighted);
        button->setTitle(amount + "元");
        button->setTitle(amount + "元", uikit::UIControlState::Highlighted);
        button->setTitleColor(uikit::UIColor::darkGray());
        button->setTitleColor(uikit::UIColor::black(), uikit::UIControlState::Highlighted);
        button->titleLabel().setFont(15, false);
        button->addTouchUpInside([this](uikit::UIButton& tapped) { amountButtonClicked(tapped); });
        addSubview(button);
        m_buttons.push_back(button);
    }
    layoutButtons(uikit::UIScreen::statusBarOrientation());
    // The handler resizes the picker before placing the buttons. With 320 x 480 bounds,
    // orientation 1 gives a 320 x 436 frame and orientation 3 gives 480 x 288; max and min make
    // the longer side the width however the bounds are reported.
    m_rotation = new uikit::UINotificationObserver(uikit::UIScreen::kWillChangeStatusBarOrientation, [this] {
        const int orientation = uikit::UIScreen::statusBarOrientation();
        const uikit::UIRect screen = uikit::UIScreen::bounds();
        if (orientation == 1 || orientation == 2) setFrame({0, 0, screen.width, screen.height - 44});
        if (orientation == 3 || orientation == 4)
            setFrame({0, 0, std::max(screen.width, screen.height), std::min(screen.width, screen.height) - 32});
        layoutButtons(orientation);
    });
    setTapHandler([this] { hiddenMe(); });
}

PelkAmountPickerView::~PelkAmountPickerView()
{
    // The handler holds a raw this, so the observer is stopped before the picker gives up its
    // reference.
    m_rotation->stop();
    m_rotation->release();
}

void PelkAmountPickerView::layoutButtons(int orientation)
{
    const bool landscape = orientation == 3 || orientation == 4;
    // Any other orientation value leaves the buttons where they are.
    if (!landscape && orientation != 1 && orientation != 2) return;
    const uikit::UIRect screen = uikit::UIScreen::bounds();
    const bool pad = uikit::UIScreen::isPad();
    const float W = landscape ? std::max(screen.width, screen.height) : screen.width;
    const float H = landscape ? std::min(screen.width, screen.height) - 32 : screen.height - 44;
    const float g = gridHeight(m_buttons.size());
    float dx = 0, dy = 0;
    if (pad) {
        dx = landscape ? -300 : -200;
        dy = landscape ? -150 : -305;
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const float column = static_cast<float>(i % 4), row = static_cast<float>(i / 4);
        // On a 320 x 480 phone held upright with 8 buttons, W is 320, H is 436 and g is 100, so
        // button 5 (column 1, row 1) lands at x 85, y 178.
        m_buttons[i]->setFrameAndLayout(
            {(W - 300) / 2 + 75 * column + dx, 50 * row + (H - g) / 2 - 40 + dy, pad ? 76.0f : 75.0f, 50});
    }
}

void PelkAmountPickerView::amountButtonClicked(uikit::UIButton& button)
{
    // A delegate of another type gets no amount, but the picker still closes.
    if (auto* form = dynamic_cast<PelkRechargeViewController*>(m_delegate)) {
        const std::string title = button.currentTitle();
        // Cutting at the unit sign turns "50元" into "50"; a title without the sign would be taken
        // whole.
        form->rechargeTextField(form->amountIndex()).setText(title.substr(0, title.find("元")));
    }
    hiddenMe();
}

void PelkAmountPickerView::hiddenMe() { removeFromSuperview(); }
