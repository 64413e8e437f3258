#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

class QD_XmlNode;

// The condition of a task row: what the server counts and the target value
// its progress is shown against. All zero until read.
class JN_TaskCondition : public engine::CCObject {
public:
    /// Show type whose rows show "progress/target".
    static constexpr int kShowProgress = 2;

    /// Reads "type", "target", "value" and "showType"; false for a null node.
    bool init(const QD_XmlNode* node);

    virtual int getType() const { return m_nType; }
    virtual int getTarget() const { return m_nTarget; }
    /// The target value, read as a 32-bit number and sign-extended.
    virtual int64_t getValue() const { return m_nValue; }
    virtual int getShowType() const { return m_nShowType; }

private:
    int m_nType = 0;
    int m_nTarget = 0;
    int64_t m_nValue = 0;
    int m_nShowType = 0;
};
