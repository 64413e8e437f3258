/*
 * Keeps a viewpoint as three vectors and turns them into a look-at matrix only on demand: the
 * setters store and mark, and the next locate rebuilds once however many of them ran.
 */
#include "base_nodes/CCCamera.h"

#include <cfloat>

#include "kazmath/GL/matrix.h"
#include "kazmath/vec3.h"

namespace engine {

CCCamera::CCCamera() { restore(); }

void CCCamera::restore() {
    m_fEyeX = m_fEyeY = 0.0f;
    // Not 0, because an eye lying on the centre would give the look-at no direction to normalise.
    m_fEyeZ = FLT_EPSILON;
    m_fCenterX = m_fCenterY = m_fCenterZ = 0.0f;
    m_fUpX = 0.0f;
    m_fUpY = 1.0f;
    m_fUpZ = 0.0f;
    kmMat4Identity(&m_lookupMatrix);
    m_bDirty = false;
}

void CCCamera::locate() {
    if (m_bDirty) {
        kmVec3 eye, center, up;
        kmVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        kmVec3Fill(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
        kmVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
        kmMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
        m_bDirty = false;
    }
    // Needed on unchanged frames too, since the matrix stack does not keep the view from one visit
    // to the next.
    kmGLMultMatrix(&m_lookupMatrix);
}

void CCCamera::setEyeXYZ(float x, float y, float z) {
    m_fEyeX = x;
    m_fEyeY = y;
    m_fEyeZ = z;
    m_bDirty = true;
}

void CCCamera::getEyeXYZ(float* x, float* y, float* z) const {
    // Each pointer may be null, so a caller can ask for one coordinate alone.
    if (x) *x = m_fEyeX;
    if (y) *y = m_fEyeY;
    if (z) *z = m_fEyeZ;
}

void CCCamera::setCenterXYZ(float x, float y, float z) {
    m_fCenterX = x;
    m_fCenterY = y;
    m_fCenterZ = z;
    m_bDirty = true;
}

void CCCamera::getCenterXYZ(float* x, float* y, float* z) const {
    if (x) *x = m_fCenterX;
    if (y) *y = m_fCenterY;
    if (z) *z = m_fCenterZ;
}

void CCCamera::setUpXYZ(float x, float y, float z) {
    m_fUpX = x;
    m_fUpY = y;
    m_fUpZ = z;
    m_bDirty = true;
}

void CCCamera::getUpXYZ(float* x, float* y, float* z) const {
    if (x) *x = m_fUpX;
    if (y) *y = m_fUpY;
    if (z) *z = m_fUpZ;
}

}  // namespace engine
