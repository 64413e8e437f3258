#pragma once

// Implemented by a parent of the row list that wants to hear when the list is gone.
class QD_MsgListDelegate {
public:
    virtual ~QD_MsgListDelegate() = default;
    /// Called once, after the last row has left.
    virtual void onListRemoved() = 0;
};
