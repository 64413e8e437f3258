/*
 * Common ground for the account dialogs: input rules, screen geometry, sliding, and factory
 * functions for the shared pieces. A concrete dialog builds its views from the factories and
 * attaches its own handlers. Touch switching goes through the raw delegate pointer and does
 * nothing while that is null. Screen size is worked out from the status bar orientation, so code
 * that changes the bar must run before code that measures.
 */
#include "Views/PelkDialog.h"

#include "UIScreen.h"
#include "UIWindow/PelkKeyWindow.h"
#include "UIViewAnimation.h"
#include "Views/PelkToast.h"

using uikit::UIColor;
using uikit::UIRect;

// Size counts bytes, but a multi-byte character fails the ASCII ranges anyway. "abc_1" (5) is
// refused and "abc_12" (6) passes.
bool PelkDialog::isValidAccountText(const std::string& text)
{
    // The pattern "(^[A-Za-z0-9_-_]{6,16}$)": the range "_-_" is "_" alone.
    if (text.size() < 6 || text.size() > 16) return false;
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool PelkDialog::acceptsChange(const uikit::UITextField& field, const std::string& replacement)
{
    // Deleting (an empty replacement) always works.
    if (replacement.empty()) return true;
    // A field holding 10 units accepts 6 more (16) and refuses 7 (17).
    return field.length() + uikit::UITextField::utf16Length(replacement) <= kMaxFieldLength;
}

PelkDialog::PelkDialog(const UIRect& frame) : uikit::UIView(frame) {}

UIRect PelkDialog::openingScreen(bool onlyInLandscape)
{
    // The bar must be put right first, because orientedScreen() reads its orientation on the next
    // line.
    PelkKeyWindow::sharedInstance()->matchStatusBarOnOldSystems(onlyInLandscape);
    return orientedScreen();
}

UIRect PelkDialog::orientedScreen()
{
    const UIRect screen = uikit::UIScreen::bounds();
    const int orientation = uikit::UIScreen::statusBarOrientation();
    // Orientations 3 and 4 are landscape. The swap takes the bounds as portrait: 320 x 480 becomes
    // 480 x 320.
    if (orientation == 3 || orientation == 4) return {0, 0, screen.height, screen.width};
    return screen;
}

void PelkDialog::setDialogCenter()
{
    const UIRect screen = orientedScreen();
    setCenter({screen.width / 2, screen.height / 2});
}

void PelkDialog::disableOtherSubviewsInteraction()
{
    if (m_delegate) m_delegate->disableDialogInteraction();
}

void PelkDialog::restoreOtherSubviewsInteraction()
{
    if (m_delegate) m_delegate->enableDialogInteraction();
}

void PelkDialog::animateTextField(bool up)
{
    UIRect to = frame();
    // y grows downwards, so moving up subtracts. The move is relative to the current frame, so
    // each slide up needs one slide down: with a distance of 60, y goes from 100 to 40 and back.
    // Two slides up in a row would move it twice.
    to.y += up ? -m_movementDistance : m_movementDistance;
    uikit::UIViewAnimation::animate(shared_from_this(), 0.3f, to, std::nullopt);
}

void PelkDialog::toast(const std::string& text, int durationMs) { PelkToast::makeText(text, durationMs)->show(); }

// The caller must hold the result in a local until its delegate call returns; a discarded result
// protects nothing. Like animateTextField(), this needs the dialog to be owned by a shared_ptr
// already.
std::shared_ptr<PelkDialog> PelkDialog::keepAlive()
{
    return std::static_pointer_cast<PelkDialog>(shared_from_this());
}

std::shared_ptr<uikit::UIImageView> PelkDialog::imageView(const UIRect& frame, const std::string& image)
{
    auto view = std::make_shared<uikit::UIImageView>(frame);
    view->setImageName(image);
    // Images are decoration here, so they leave touches to the views around them.
    view->setUserInteractionEnabled(false);
    return view;
}

std::shared_ptr<uikit::UITextField> PelkDialog::textField(const UIRect& frame, const std::string& placeholder,
                                                          float fontSize, uikit::UIReturnKeyType returnKey)
{
    auto field = std::make_shared<uikit::UITextField>(frame);
    field->setPlaceholder(placeholder);
    field->setFontSize(fontSize);
    field->setTextColor(UIColor::darkGray());
    field->setReturnKeyType(returnKey);
    return field;
}

std::shared_ptr<uikit::UIButton> PelkDialog::titledButton(const UIRect& frame, const std::string& image,
                                                          const std::string& title, float fontSize)
{
    auto button = std::make_shared<uikit::UIButton>(frame);
    button->setBackgroundImage(image);
    // The dialogs' button images stretch between caps of 10.
    button->setBackgroundStretchableCaps(10, 10);
    button->titleLabel().setFont(fontSize, true);
    button->setTitle(title);
    button->setTitleColor(UIColor::white());
    return button;
}

std::shared_ptr<uikit::UIButton> PelkDialog::linkButton(const UIRect& frame, const std::string& title, float fontSize,
                                                        const UIColor& colour)
{
    auto button = std::make_shared<uikit::UIButton>(frame);
    button->titleLabel().setFont(fontSize, false);
    button->setTitle(title);
    button->setTitleColor(colour);
    return button;
}

std::shared_ptr<uikit::UIView> PelkDialog::inputRow(const UIRect& frame, const std::string& icon,
                                                    const UIRect& iconFrame)
{
    auto row = std::make_shared<uikit::UIView>(frame);
    auto background = imageView({0, 0, frame.width, frame.height}, "pelk_input_bg.png");
    background->setStretchableCaps(10, 10);
    background->setClassName("PelkInputBackground");
    // The background goes in first, so the icon, and the field a caller adds later, lie in front
    // of it.
    row->addSubview(background);
    row->addSubview(imageView(iconFrame, icon));
    return row;
}

// Takes its width from the current frame, so the panel must have its final size before the call.
// No handler is attached to the returned button; the caller adds one.
std::shared_ptr<uikit::UIButton> PelkDialog::addTopBar(bool pad)
{
    const float width = frame().width;
    const float height = pad ? 44 : 35;
    auto bar = std::make_shared<uikit::UIView>(UIRect{0, 0, width, height});
    bar->setBackgroundColor({248 / 255.0f, 248 / 255.0f, 248 / 255.0f, 1});
    addSubview(bar);
    auto line = std::make_shared<uikit::UIView>(UIRect{0, pad ? 45.0f : 36.0f, width, 1});
    line->setBackgroundColor({228 / 255.0f, 228 / 255.0f, 228 / 255.0f, 1});
    addSubview(line);
    // On a phone the offset of 61 is half of the logo's 122, which centres it.
    addSubview(imageView(pad ? UIRect{width / 2 - 61, 0, 149.1f, 44} : UIRect{width / 2 - 61, 0, 122, 36},
                         "pelk_logo.png"));
    auto back = std::make_shared<uikit::UIButton>(pad ? UIRect{15, 7.5f, 36, 30} : UIRect{11, 7.5f, 27, 20});
    back->setClassName("PelkReturnButton");
    back->setImage("pelk_return.png");
    addSubview(back);
    return back;
}
