#pragma once

// Small interfaces shared by drawing nodes of several modules.

#include "ccTypes.h"

namespace engine {

class CCTexture2D;

/// A node whose blending can be chosen.
class CCBlendProtocol {
public:
    virtual ~CCBlendProtocol() = default;
    virtual void setBlendFunc(ccBlendFunc blendFunc) = 0;
    virtual ccBlendFunc getBlendFunc() const = 0;
};

/// A node that draws from one texture.
class CCTextureProtocol : public CCBlendProtocol {
public:
    /// Not retained for the caller; may be null.
    virtual CCTexture2D* getTexture() const = 0;
    /// The node retains the texture it keeps.
    virtual void setTexture(CCTexture2D* texture) = 0;
};

}  // namespace engine
