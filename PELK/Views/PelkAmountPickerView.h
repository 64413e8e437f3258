#pragma once

// The recharge form's grid of amount buttons ("%@元"), over a half-dark
// veil. Choosing a button writes its amount into the form's amount field;
// a choice or any tap outside the buttons closes the picker. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "UIButton.h"

class PelkViewController;
namespace uikit {
class UINotificationObserver;
}  // namespace uikit

class PelkAmountPickerView : public uikit::UIView {
public:
    /// `delegate` is the form that opened it (not owned).
    PelkAmountPickerView(const uikit::UIRect& frame, PelkViewController* delegate, std::vector<std::string> amounts);
    ~PelkAmountPickerView() override;
    std::string className() const override { return nameOr("PelkAmountPickerView"); }

    void amountButtonClicked(uikit::UIButton& button);
    /// Closes the picker.
    void hiddenMe();
    /// Lays the buttons out for a status-bar orientation.
    void layoutButtons(int orientation);

    const std::vector<std::shared_ptr<uikit::UIButton>>& buttons() const { return m_buttons; }
    const std::vector<std::string>& amountChoices() const { return m_amountChoices; }
    /// The grid's height for n buttons: floor(n / 4) rows of 50.
    static float gridHeight(size_t n) { return static_cast<float>(n / 4) * 50; }

private:
    std::vector<std::shared_ptr<uikit::UIButton>> m_buttons;
    std::vector<std::string> m_amountChoices;
    PelkViewController* m_delegate;
    uikit::UINotificationObserver* m_rotation = nullptr;
};
