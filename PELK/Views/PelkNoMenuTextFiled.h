#pragma once

// The recharge form's input field: it offers no edit menu (no select, copy
// or paste), and carries the longest text the form lets the player type
// (the form's typing check applies it; 0 is no limit).

#include "UITextField.h"

class PelkNoMenuTextFiled : public uikit::UITextField {
public:
    using uikit::UITextField::UITextField;
    std::string className() const override { return nameOr("PelkNoMenuTextFiled"); }

    int limitLength() const { return m_limitLength; }
    void setLimitLength(int length) { m_limitLength = length; }

    /// Hides the shared edit menu and answers no.
    bool canPerformAction(const std::string& action) const override;

private:
    int m_limitLength = 0;
};
