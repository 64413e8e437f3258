#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}

// One layout member kept by name: the name and the node (retained).
class JN_MemberAttribult : public engine::CCObject {
public:
    /// Null when either is null; otherwise an autoreleased record.
    static JN_MemberAttribult* create(const char* name, engine::CCNode* node);
    ~JN_MemberAttribult() override;

    const std::string& getName() const { return m_name; }
    engine::CCNode* getNode() const { return m_pNode; }

private:
    std::string m_name;
    engine::CCNode* m_pNode = nullptr;  // retained
};
