#pragma once

#include "ui/nav/JN_FunctionEntranceWnd.h"

// A level-gated entrance icon on the registry's common entrance layout, for a
// function type set directly (no interface needed): below the feature's need
// level it shows the locked look and, when tapped, the level at which it
// opens; from that level on a tap calls goFunction(), which the concrete
// entrance (the world-map entrance) implements.
class JN_NodeEntryUint : public JN_FunctionEntranceWnd {
public:
    /// Sets the type without refreshing (the next refresh shows it).
    void setFunctionType(int type) { m_nFunctionType = type; }
    int getFunctionType() const { return m_nFunctionType; }

    /// Open or locked by the role's level against the type's need level, then
    /// hides the status, flags and event nodes.
    void onResetWnd() override;
    /// The open (resp. locked) icon and name plate of the type's row.
    void setEnable() override;
    void setDisable() override;
    /// Completes an open tutorial step; open: goFunction(); locked: the toast
    /// "%s将在%d级开放" with the function's name and need level.
    void onEntranceClicked(engine::CCObject* sender) override;
    /// Opens the feature; the concrete entrance decides how.
    virtual void goFunction() = 0;

private:
    void applyUnitLook(bool enabled);

    int m_nFunctionType = 0;
};
