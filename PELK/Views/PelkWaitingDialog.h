#pragma once

// The automatic login's waiting panel: a dimmed full-screen backdrop with a
// small white panel holding a message, the animated dots and one button.
// The cancel button (tag 0, "取 消") tells the auto-login delegate before
// the dialog goes; a tag-1 button ("确 认") only dismisses it.

#include <memory>
#include <string>

#include "Views/PelkDialog.h"

class PelkCustomDotIndcator;

/// Told when the player cancels the automatic login.
class AutoLoginDelegate {
public:
    virtual ~AutoLoginDelegate() = default;
    virtual void cancelAutoLogin() {}
};

class PelkWaitingDialog : public PelkDialog {
public:
    /// `frame` is the full screen.
    static std::shared_ptr<PelkWaitingDialog> create(const uikit::UIRect& frame);
    ~PelkWaitingDialog() override;
    std::string className() const override { return nameOr("PelkWaitingDialog"); }

    /// Not owned; the flow controller clears it when it goes.
    void setAutoLoginDelegate(AutoLoginDelegate* delegate) { m_autoLoginDelegate = delegate; }
    AutoLoginDelegate* autoLoginDelegate() const { return m_autoLoginDelegate; }

    void showAutoLoginWaitingDialog(const std::string& message);
    void setWaitingMessage(const std::string& message);
    void setButton(const uikit::UIRect& frame, int tag);
    void buttonClicked(uikit::UIButton& button);
    void dismissDialog();

    const std::string& waitingMessage() const;
    uikit::UIButton* waitingButton() const { return m_waitingBtn.get(); }
    uikit::UIView& miniView() { return *m_miniView; }

private:
    explicit PelkWaitingDialog(const uikit::UIRect& frame);
    void build();

    AutoLoginDelegate* m_autoLoginDelegate = nullptr;
    std::shared_ptr<uikit::UIView> m_miniView;
    std::shared_ptr<uikit::UILabel> m_labelWaitingMessage;
    std::shared_ptr<uikit::UIButton> m_waitingBtn;
    std::shared_ptr<PelkCustomDotIndcator> m_waitingInd;
};
