#pragma once

#include "ui/nav/JN_FunctionEntranceWnd.h"

class JN_FeedBackInterface;

// The entrance button of the feedback feature; it takes only the feedback
// interface as its data source.
class JN_FeedBackEntrance : public JN_FunctionEntranceWnd {
public:
    /// Bound to `feedback` and initialised; null when either fails.
    static JN_FeedBackEntrance* create(JN_FeedBackInterface* feedback);
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
};
