#pragma once

// A layer with colour and opacity that can cascade to its descendants (the
// same model as CCNodeRGBA).

#include "base_nodes/CCRGBAProtocol.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {

class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    CCLayerRGBA() = default;

    /// Autoreleased layer after init(); null when init() fails.
    static CCLayerRGBA* create();
    /// The layer's init, then opacity 255, white, no cascading.
    bool init() override;

    unsigned char getOpacity() const override { return m_cRealOpacity; }
    unsigned char getDisplayedOpacity() const override { return m_cDisplayedOpacity; }
    /// Real and displayed := opacity; when cascading, scaled by a cascading
    /// parent's displayed opacity and passed on to the children.
    void setOpacity(unsigned char opacity) override;
    /// displayed := real x parentOpacity / 255 (truncated); passed on when cascading.
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    bool isCascadeOpacityEnabled() const override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { m_bCascadeOpacityEnabled = enabled; }

    const ccColor3B& getColor() const override { return m_tRealColor; }
    const ccColor3B& getDisplayedColor() const override { return m_tDisplayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() const override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { m_bCascadeColorEnabled = enabled; }

    /// Does nothing; a layer's colours are never premultiplied.
    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    unsigned char m_cDisplayedOpacity = 255;
    unsigned char m_cRealOpacity = 255;
    ccColor3B m_tDisplayedColor = ccWHITE;
    ccColor3B m_tRealColor = ccWHITE;
    bool m_bCascadeOpacityEnabled = false;
    bool m_bCascadeColorEnabled = false;
};

}  // namespace engine
