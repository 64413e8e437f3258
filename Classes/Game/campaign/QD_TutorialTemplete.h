#pragma once

#include "cocoa/CCObject.h"

// One step of the tutorial: its id, the tag of the layout anchor it points at
// (and of the tutorial layer shown for it), and the step that must be passed
// before it can start (0: none).
class QD_TutorialTemplete : public engine::CCObject {
public:
    /// An autoreleased step.
    static QD_TutorialTemplete* create(int id, int tagId, int previousId = 0);

    int getID() const { return m_nID; }
    int getTagID() const { return m_nTagID; }
    int getPreviousID() const { return m_nPreviousID; }

    bool isPassed() const { return m_bPassed; }
    void setPassed(bool passed) { m_bPassed = passed; }

private:
    int m_nID = 0;
    int m_nTagID = 0;
    int m_nPreviousID = 0;
    bool m_bPassed = false;
};
