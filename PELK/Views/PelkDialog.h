#pragma once

// The base of the SDK's account dialogs: a view that centres itself on the
// screen, forwards touch switching to its delegate and slides by its
// movement distance. The dialogs hold no account logic: every button checks
// its input, shows a toast for a rejected one and otherwise calls one
// delegate operation (the login flow controller's). Helpers here build the
// pieces the dialogs share: input rows, fields, buttons, the top bar.

#include <memory>
#include <string>

#include "UIButton.h"
#include "UIImageView.h"
#include "UITextField.h"

/// What the dialogs ask of the login flow; every operation does nothing
/// unless the delegate overrides it.
class PelkDialogDelegate {
public:
    virtual ~PelkDialogDelegate() = default;
    virtual void disableDialogInteraction() {}
    virtual void enableDialogInteraction() {}
    virtual void startLogin(const std::string& /*name*/, const std::string& /*password*/) {}
    virtual void startRegister(const std::string& /*name*/, const std::string& /*password*/) {}
    virtual void startModifyPassword(const std::string& /*oldPassword*/, const std::string& /*newPassword*/) {}
    virtual void startExperience() {}
    virtual void segueToRegisterDialog() {}
    virtual void segueToModifyPasswordDialog() {}
    virtual void cancelRegister() {}
    virtual void cancelModifyPassword() {}
};

class PelkDialog : public uikit::UIView {
public:
    /// Account names and passwords: 6 to 16 Latin letters, digits or "_".
    static bool isValidAccountText(const std::string& text);
    /// The text fields' limit: the current length plus the replacement's (the
    /// replaced range is not subtracted) at most 16 UTF-16 units.
    static constexpr unsigned kMaxFieldLength = 16;
    static bool acceptsChange(const uikit::UITextField& field, const std::string& replacement);

    explicit PelkDialog(const uikit::UIRect& frame = {});

    PelkDialogDelegate* delegate() const { return m_delegate; }
    /// Not owned: the flow controller owns the dialogs and clears it when it goes.
    void setDelegate(PelkDialogDelegate* delegate) { m_delegate = delegate; }
    float movementDistance() const { return m_movementDistance; }
    void setMovementDistance(float distance) { m_movementDistance = distance; }

    /// Centres the dialog on the screen (the long side wide in landscape).
    void setDialogCenter();
    void disableOtherSubviewsInteraction();
    void restoreOtherSubviewsInteraction();
    /// Slides the frame by the movement distance, up or down, over 0.3 s.
    void animateTextField(bool up);

    /// Shows a message of the SDK (milliseconds).
    static void toast(const std::string& text, int durationMs);

protected:
    static std::shared_ptr<uikit::UIImageView> imageView(const uikit::UIRect& frame, const std::string& image);
    static std::shared_ptr<uikit::UITextField> textField(const uikit::UIRect& frame, const std::string& placeholder,
                                                         float fontSize, uikit::UIReturnKeyType returnKey);
    static std::shared_ptr<uikit::UIButton> titledButton(const uikit::UIRect& frame, const std::string& image,
                                                         const std::string& title, float fontSize);
    static std::shared_ptr<uikit::UIButton> linkButton(const uikit::UIRect& frame, const std::string& title,
                                                       float fontSize, const uikit::UIColor& colour);
    /// An input row: the stretched input background and its icon.
    static std::shared_ptr<uikit::UIView> inputRow(const uikit::UIRect& frame, const std::string& icon,
                                                   const uikit::UIRect& iconFrame);
    /// The full-screen panels' top bar: background, separator, return
    /// button (returned) and logo.
    std::shared_ptr<uikit::UIButton> addTopBar(bool pad);
    /// The screen's bounds for the status bar orientation.
    static uikit::UIRect orientedScreen();
    /// The same for a full-screen panel as it opens: on systems before 6.0
    /// it first puts the status bar back to the SDK window's orientation
    /// (with `onlyInLandscape`, only while the bar is in landscape).
    static uikit::UIRect openingScreen(bool onlyInLandscape);
    /// Keeps this dialog alive while a handler that may remove it runs.
    std::shared_ptr<PelkDialog> keepAlive();

private:
    PelkDialogDelegate* m_delegate = nullptr;
    float m_movementDistance = 0;
};
