/*
 * Reads the limits and extension text of the current GL context into one shared object on first
 * use, and later queries are answered from those stored values. A change of context goes unnoticed
 * until purgeConfiguration() drops the object and the next sharedConfiguration() call reads
 * everything again.
 */
#include "platform/CCConfiguration.h"

#include "platform/CCGL.h"

namespace engine {
namespace {

CCConfiguration* g_sharedConfiguration = nullptr;

}  // namespace

CCConfiguration* CCConfiguration::sharedConfiguration() {
    if (!g_sharedConfiguration) {
        g_sharedConfiguration = new CCConfiguration();
        g_sharedConfiguration->init();
    }
    return g_sharedConfiguration;
}

void CCConfiguration::purgeConfiguration() {
    if (g_sharedConfiguration) {
        g_sharedConfiguration->release();
        g_sharedConfiguration = nullptr;
    }
}

bool CCConfiguration::init() {
    if (const GLubyte* text = glGetString(GL_EXTENSIONS)) {
        m_sExtensions = reinterpret_cast<const char*>(text);
        m_bHasExtensions = true;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_nMaxTextureSize);
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_nMaxTextureUnits);
    glGetIntegerv(GL_MAX_SAMPLES_APPLE, &m_nMaxSamplesAllowed);
    // A GL without the Apple multisample extension rejects that query; its
    // error must not surface in whoever checks for GL errors next.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }

    // The extension tests search the text copied at the top of init(), so they have to stay after
    // that copy; without the text each of them gives false.
    m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    // Set without asking GL, so this stays true even when no context exists.
    m_bSupportsNPOT = true;
    m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    m_bSupportsShareableVAO = checkForGLExtension("vertex_array_object");
    return true;
}

bool CCConfiguration::checkForGLExtension(const char* name) const {
    return m_bHasExtensions && name && m_sExtensions.find(name) != std::string::npos;
}

}  // namespace engine
