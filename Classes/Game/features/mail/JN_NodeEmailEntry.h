#pragma once

#include "ui/nav/JN_FunctionEntranceWnd.h"

class JN_EmailInterface;

// The mail function's entrance button on the home: its badge shows while
// system or personal mail is unread. It takes only the mail interface as its
// data source and refreshes on the mail model's unread-counts reply.
class JN_NodeEmailEntry : public JN_FunctionEntranceWnd {
public:
    static constexpr unsigned short kUnreadReply = 11421;

    /// Bound to `mail` and initialised; null when either fails.
    static JN_NodeEmailEntry* create(JN_EmailInterface* mail);
    JN_NodeEmailEntry();
    ~JN_NodeEmailEntry() override;

    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The base's look, then the badge from the unread counts.
    void onResetWnd() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
};
