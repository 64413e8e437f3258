#pragma once

// The GL implementation's limits and extensions, read once from the current
// context. Textures, the PVR loader and the render texture consult it.

#include <string>

#include "cocoa/CCObject.h"

namespace engine {

class CCConfiguration : public CCObject {
public:
    /// The singleton, made and initialised on the first call. Made before any
    /// GL context exists, every value stays zero and no extension is reported.
    static CCConfiguration* sharedConfiguration();
    /// Releases the singleton (the director's purge); the next call makes a new one.
    static void purgeConfiguration();

    /// Reads the extension text, the largest texture size, the texture units
    /// and the multisample limit, then the four extension tests. True.
    bool init();

    /// Pixels along one side; 0 before init or without a context.
    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    /// Always 0: the matrix stacks have no fixed depth.
    int getMaxModelviewStackDepth() const { return m_nMaxModelviewStackDepth; }
    bool isSupportsPVRTC() const { return m_bSupportsPVRTC; }
    bool isSupportsNPOT() const { return m_bSupportsNPOT; }
    bool isSupportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool isSupportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool isSupportsShareableVAO() const { return m_bSupportsShareableVAO; }
    /// GL_MAX_SAMPLES_APPLE; 0 where the GL does not know it.
    int getMaxSamplesAllowed() const { return m_nMaxSamplesAllowed; }
    int getMaxTextureUnits() const { return m_nMaxTextureUnits; }

    /// True when the extension text contains name as a substring ("vertex_array_object"
    /// matches any vendor's); false when there is no extension text or name is null.
    bool checkForGLExtension(const char* name) const;

private:
    int m_nMaxTextureSize = 0;
    int m_nMaxModelviewStackDepth = 0;
    bool m_bSupportsPVRTC = false;
    bool m_bSupportsNPOT = false;
    bool m_bSupportsBGRA8888 = false;
    bool m_bSupportsDiscardFramebuffer = false;
    bool m_bSupportsShareableVAO = false;
    int m_nMaxSamplesAllowed = 0;
    int m_nMaxTextureUnits = 0;
    /// A copy of GL_EXTENSIONS: GL's own text dies with its context, the
    /// configuration may outlive it.
    std::string m_sExtensions;
    bool m_bHasExtensions = false;
};

}  // namespace engine
