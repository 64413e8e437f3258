#pragma once

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}

// A two-look toggle over two nodes of a layout: the first shows the open
// state, the second the closed one. Either look may be missing; then the
// toggle changes nothing.
class CStatusButton : public engine::CCObject {
public:
    CStatusButton() = default;
    ~CStatusButton() override;
    CStatusButton(const CStatusButton&) = delete;
    CStatusButton& operator=(const CStatusButton&) = delete;

    virtual bool init() { return true; }

    /// The open look (retained; a replaced node is released).
    void setFirstNode(engine::CCNode* node);
    /// The closed look (retained; a replaced node is released).
    void setSecondNode(engine::CCNode* node);
    engine::CCNode* getFirstNode() const { return m_pFirst; }
    engine::CCNode* getSecondNode() const { return m_pSecond; }

    /// Shows the first look and hides the second, when both are set.
    void open();
    /// Hides the first look and shows the second, when both are set.
    void close();

private:
    engine::CCNode* m_pFirst = nullptr;
    engine::CCNode* m_pSecond = nullptr;
};
