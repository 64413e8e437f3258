#pragma once

#include "ccTypes.h"

namespace engine {

/// Colour and opacity of a node, with optional cascading to descendants.
/// Implemented by CCNodeRGBA and by every coloured node (sprites, labels,
/// layers, menu items, controls); cascading skips nodes that do not implement
/// it, together with their subtrees.
///
/// "Real" values are the node's own; "displayed" values are the real ones
/// scaled by the cascading parent's displayed values (value × parent / 255).
class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;

    virtual void setColor(const ccColor3B& color) = 0;
    virtual const ccColor3B& getColor() const = 0;
    virtual const ccColor3B& getDisplayedColor() const = 0;
    virtual unsigned char getDisplayedOpacity() const = 0;
    virtual unsigned char getOpacity() const = 0;
    virtual void setOpacity(unsigned char opacity) = 0;
    /// Whether the node premultiplies its colour by its opacity.
    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() const = 0;
    virtual bool isCascadeColorEnabled() const = 0;
    /// Stores the flag only; nothing is recomputed.
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    /// Recomputes the displayed colour from the parent's displayed colour.
    virtual void updateDisplayedColor(const ccColor3B& parentColor) = 0;
    virtual bool isCascadeOpacityEnabled() const = 0;
    /// Stores the flag only; nothing is recomputed.
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    /// Recomputes the displayed opacity from the parent's displayed opacity.
    virtual void updateDisplayedOpacity(unsigned char parentOpacity) = 0;
};

}  // namespace engine
