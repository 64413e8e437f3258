/*
 * Swaps and releases the one reference a keyframe holds on its value.
 */
#include "CCBReader/CCBKeyframe.h"

namespace engine::extension {

CCBKeyframe::~CCBKeyframe() {
    if (m_pValue) m_pValue->release();
}

CCBKeyframe* CCBKeyframe::create() {
    auto* keyframe = new CCBKeyframe();
    keyframe->autorelease();
    return keyframe;
}

void CCBKeyframe::setValue(engine::CCObject* value) {
    // Retaining first means that passing the current value again cannot free it.
    if (value) value->retain();
    if (m_pValue) m_pValue->release();
    m_pValue = value;
}

}  // namespace engine::extension
