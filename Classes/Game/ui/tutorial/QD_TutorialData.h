#pragma once

#include "cocoa/CCObject.h"

// The progress of one tutorial step: its id and whether it is passed.
class QD_TutorialData : public engine::CCObject {
public:
    /// An autoreleased, not yet passed state of step `id`.
    static QD_TutorialData* create(int id);

    virtual int getTypeID() const { return m_nTypeID; }
    virtual void setTypeID(int id) { m_nTypeID = id; }
    virtual bool getIsPassed() const { return m_bIsPassed; }
    virtual void setIsPassed(bool passed) { m_bIsPassed = passed; }

private:
    int m_nTypeID = 0;
    bool m_bIsPassed = false;
};
