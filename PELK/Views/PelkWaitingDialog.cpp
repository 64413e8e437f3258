/*
 * Builds and runs the waiting panel of an automatic login. create() makes the backdrop and a bare
 * white panel; the label, the button and the dots are added to that panel when first needed and
 * reused afterwards. showAutoLoginWaitingDialog() sets up all three, and a press of the button
 * goes through buttonClicked() to the delegate and then to dismissDialog(). Positions and sizes
 * come in two sets, one for the pad and one for other screens.
 */
#include "Views/PelkWaitingDialog.h"

#include "UIScreen.h"
#include "Views/PelkCustomDotIndcator.h"

using uikit::UIColor;
using uikit::UIRect;

std::shared_ptr<PelkWaitingDialog> PelkWaitingDialog::create(const UIRect& frame)
{
    // The constructor is private, so std::make_shared cannot reach it; build() follows once the
    // shared_ptr owns the dialog.
    std::shared_ptr<PelkWaitingDialog> dialog(new PelkWaitingDialog(frame));
    dialog->build();
    return dialog;
}

PelkWaitingDialog::PelkWaitingDialog(const UIRect& frame) : PelkDialog(frame) {}

PelkWaitingDialog::~PelkWaitingDialog()
{
    if (m_waitingInd) m_waitingInd->stopAnimate();
}

void PelkWaitingDialog::build()
{
    const bool pad = uikit::UIScreen::isPad();
    setBackgroundColor({11 / 255.0f, 42 / 255.0f, 61 / 255.0f, 0.6f});
    // The backdrop takes the touches that miss the panel.
    setTapHandler([] {});
    const float w = pad ? 474 : 203, h = pad ? 322 : 145;
    // Centred in the backdrop: with a 1024 x 768 frame on a pad the corner is at ((1024 - 474) /
    // 2, (768 - 322) / 2) = (275, 223).
    m_miniView = std::make_shared<uikit::UIView>(UIRect{(frame().width - w) / 2, (frame().height - h) / 2, w, h});
    m_miniView->setBackgroundColor(UIColor::white());
    m_miniView->setCornerRadius(pad ? 10 : 5);
    addSubview(m_miniView);
}

const std::string& PelkWaitingDialog::waitingMessage() const
{
    // The result is a reference, so the empty text returned before a label exists must outlive the
    // call.
    static const std::string none;
    return m_labelWaitingMessage ? m_labelWaitingMessage->text() : none;
}

void PelkWaitingDialog::setWaitingMessage(const std::string& message)
{
    if (!m_labelWaitingMessage) {
        const bool pad = uikit::UIScreen::isPad();
        const float width = m_miniView->frame().width;
        m_labelWaitingMessage =
            std::make_shared<uikit::UILabel>(pad ? UIRect{0, 40, width, 38} : UIRect{0, 12, width, 25});
        m_labelWaitingMessage->setClassName("PelkWaitingMessage");
        m_labelWaitingMessage->setFont(pad ? 35 : 16, !pad);
        m_labelWaitingMessage->setTextAlignment(uikit::UITextAlignment::Center);
        m_labelWaitingMessage->setTextColor({141 / 255.0f, 194 / 255.0f, 99 / 255.0f, 1});
        m_miniView->addSubview(m_labelWaitingMessage);
    }
    m_labelWaitingMessage->setText(message);
}

void PelkWaitingDialog::setButton(const UIRect& frame, int tag)
{
    // The touch handler is added only when the button is made; adding it on each call would run
    // buttonClicked() several times per press.
    if (!m_waitingBtn) {
        m_waitingBtn = std::make_shared<uikit::UIButton>();
        m_waitingBtn->setClassName("PelkWaitingButton");
        m_waitingBtn->addTouchUpInside([this](uikit::UIButton& button) { buttonClicked(button); });
        m_miniView->addSubview(m_waitingBtn);
    }
    m_waitingBtn->setTag(tag);
    m_waitingBtn->setHidden(false);
    m_waitingBtn->setFrameAndLayout(frame);
    // A tag other than 0 and 1 still moves and shows the button but leaves its title and images as
    // they were.
    if (tag == 1) {
        m_waitingBtn->setBackgroundImage("pelk_logindialog_green_btn.png");
        m_waitingBtn->setCornerRadius(8);
        m_waitingBtn->setBackgroundColor({244 / 255.0f, 134 / 255.0f, 36 / 255.0f, 1});
        m_waitingBtn->setTitleColor(UIColor::white());
        m_waitingBtn->setTitle("确 认");
    } else if (tag == 0) {
        m_waitingBtn->setBackgroundImage("pelk_logindialog_gray_btn.png");
        m_waitingBtn->setTitleColor(UIColor::white());
        if (uikit::UIScreen::isPad()) m_waitingBtn->titleLabel().setFont(35, false);
        m_waitingBtn->setTitle("取 消");
    }
}

void PelkWaitingDialog::showAutoLoginWaitingDialog(const std::string& message)
{
    const bool pad = uikit::UIScreen::isPad();
    setDialogCenter();
    setWaitingMessage(message);
    setButton(pad ? UIRect{134, 188, 208, 94} : UIRect{38, 82, 127, 49.5f}, 0);
    if (!m_waitingInd) {
        m_waitingInd = PelkCustomDotIndcator::create();
        const float width = m_miniView->frame().width;
        m_waitingInd->setFrame(pad ? UIRect{166, 120, 144, 22} : UIRect{width / 2 - 31, 50, 62, 12});
        m_miniView->addSubview(m_waitingInd);
        m_waitingInd->startAnimate();
    }
}

void PelkWaitingDialog::buttonClicked(uikit::UIButton& button)
{
    // The delegate may drop the last outside reference to this dialog, so one is held until
    // dismissDialog() has returned.
    const auto keep = keepAlive();
    if (button.tag() == 0 && m_autoLoginDelegate) m_autoLoginDelegate->cancelAutoLogin();
    dismissDialog();
}

void PelkWaitingDialog::dismissDialog()
{
    // Does nothing once the dialog is off screen, so a delegate that has already removed it causes
    // no second removal.
    if (superview() != nullptr) removeFromSuperview();
}
