#pragma once

#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"

namespace engine {

/// A node with colour and opacity that can cascade to its descendants.
class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
public:
    CCNodeRGBA() = default;

    /// Autoreleased node after init(); null when init() fails.
    static CCNodeRGBA* create();
    /// Resets colour, opacity and both cascade flags; true.
    bool init() override;

    unsigned char getOpacity() const override { return m_cRealOpacity; }
    unsigned char getDisplayedOpacity() const override { return m_cDisplayedOpacity; }
    /// Real and displayed opacity := opacity; when cascading, the displayed
    /// value is then scaled by a cascading parent's displayed opacity and
    /// passed on to the children.
    void setOpacity(unsigned char opacity) override;
    /// displayed := real × parentOpacity / 255 (truncated); when cascading,
    /// passed on to every child that implements CCRGBAProtocol.
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    bool isCascadeOpacityEnabled() const override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { m_bCascadeOpacityEnabled = enabled; }

    const ccColor3B& getColor() const override { return m_tRealColor; }
    const ccColor3B& getDisplayedColor() const override { return m_tDisplayedColor; }
    /// As setOpacity, per channel.
    void setColor(const ccColor3B& color) override;
    /// As updateDisplayedOpacity, per channel.
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() const override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { m_bCascadeColorEnabled = enabled; }

    /// Does nothing: a plain node has no vertex colours to premultiply.
    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    unsigned char m_cDisplayedOpacity = 255;
    unsigned char m_cRealOpacity = 255;
    ccColor3B m_tDisplayedColor = ccWHITE;
    ccColor3B m_tRealColor = ccWHITE;
    bool m_bCascadeColorEnabled = false;
    bool m_bCascadeOpacityEnabled = false;
};

}  // namespace engine
