/*
 * Gives each property its own keyframe array, made during construction and released with the
 * property.
 */
#include "CCBReader/CCBSequenceProperty.h"

#include "cocoa/CCArray.h"

namespace engine::extension {

CCBSequenceProperty::CCBSequenceProperty() { init(); }

CCBSequenceProperty::~CCBSequenceProperty() {
    if (m_pKeyframes) m_pKeyframes->release();
}

CCBSequenceProperty* CCBSequenceProperty::create() {
    auto* property = new CCBSequenceProperty();
    property->autorelease();
    return property;
}

bool CCBSequenceProperty::init() {
    // Keeps a repeated init() from leaking the array and losing its keyframes.
    if (!m_pKeyframes) {
        m_pKeyframes = new engine::CCArray();
        m_pKeyframes->init();
    }
    return true;
}

}  // namespace engine::extension
