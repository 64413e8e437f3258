#pragma once

#include "cocoa/CCObject.h"
#include "kazmath/mat4.h"

namespace engine {

/// A look-at view that a node applies after its own transform when visited.
/// Eye, centre and up are in the node's space (points).
class CCCamera : public CCObject {
public:
    /// Restored (see restore()).
    CCCamera();

    /// Eye (0, 0, FLT_EPSILON), centre (0, 0, 0), up (0, 1, 0); not dirty;
    /// identity view.
    void restore();
    /// Rebuilds the view when a vector changed, then multiplies the current
    /// model-view matrix by it.
    void locate();

    void setEyeXYZ(float x, float y, float z);
    void getEyeXYZ(float* x, float* y, float* z) const;
    void setCenterXYZ(float x, float y, float z);
    void getCenterXYZ(float* x, float* y, float* z) const;
    void setUpXYZ(float x, float y, float z);
    void getUpXYZ(float* x, float* y, float* z) const;

    /// True when a vector changed since the view was last built.
    bool isDirty() const { return m_bDirty; }
    void setDirty(bool dirty) { m_bDirty = dirty; }

private:
    float m_fEyeX = 0.0f, m_fEyeY = 0.0f, m_fEyeZ = 0.0f;
    float m_fCenterX = 0.0f, m_fCenterY = 0.0f, m_fCenterZ = 0.0f;
    float m_fUpX = 0.0f, m_fUpY = 0.0f, m_fUpZ = 0.0f;
    bool m_bDirty = false;
    kmMat4 m_lookupMatrix;
};

}  // namespace engine
