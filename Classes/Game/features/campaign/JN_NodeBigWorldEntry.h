#pragma once

#include "ui/nav/JN_FunctionEntranceWnd.h"

// The home screen's entrance to the world feature (function 402): open from
// the function's unlock level; a press completes an open tutorial step, then
// opens the world window, or says at which level it opens.
class JN_NodeBigWorldEntry : public JN_FunctionEntranceWnd {
public:
    static constexpr int kFunctionType = 402;
    /// The role-level push; the entrance refreshes on it.
    static constexpr int kRoleLevelPush = 10107;

    /// Null when the layout cannot be read. The look (icons) comes from the
    /// registry's world interface when the registry holds it.
    static JN_NodeBigWorldEntry* create();
    ~JN_NodeBigWorldEntry() override;

    /// Takes no data source: the entrance always stands for function 402.
    bool setDataSource(NSGameFunction::CCFunctionDataSource*) override { return true; }
    void onResetWnd() override;
    /// The role-level push (read by the role record first) refreshes the look.
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    void onEntranceClicked(engine::CCObject* sender) override;
    /// Opens the world window when open, else the level toast.
    void goFunction();
    /// Whether the role's level has reached the world's unlock level.
    bool isOpen() const { return m_bOpen; }

private:
    bool m_bOpen = false;
};
