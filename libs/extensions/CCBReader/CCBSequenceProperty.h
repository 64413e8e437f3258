#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}

namespace engine::extension {

/// One animated property of one node in one timeline; also the form of a
/// timeline's callback and sound channels.
class CCBSequenceProperty : public engine::CCObject {
public:
    /// Calls init().
    CCBSequenceProperty();
    ~CCBSequenceProperty() override;
    /// Autoreleased.
    static CCBSequenceProperty* create();
    /// Makes the keyframe array. True.
    virtual bool init();

    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* name) { m_strName = name ? name : ""; }
    /// The document's property type code.
    int getType() const { return m_nType; }
    void setType(int type) { m_nType = type; }
    /// CCBKeyframe objects in rising time; owned.
    engine::CCArray* getKeyframes() const { return m_pKeyframes; }

private:
    std::string m_strName;
    int m_nType = 0;
    engine::CCArray* m_pKeyframes = nullptr;
};

}  // namespace engine::extension
