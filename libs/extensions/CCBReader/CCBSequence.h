#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine::extension {

class CCBSequenceProperty;

/// One named timeline of a UI document.
class CCBSequence : public engine::CCObject {
public:
    CCBSequence() = default;
    ~CCBSequence() override;
    /// Autoreleased.
    static CCBSequence* create();

    /// Seconds.
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* name) { m_strName = name ? name : ""; }
    int getSequenceId() const { return m_nSequenceId; }
    void setSequenceId(int id) { m_nSequenceId = id; }
    /// The timeline to run when this one completes; -1 for none.
    int getChainedSequenceId() const { return m_nChainedSequenceId; }
    void setChainedSequenceId(int id) { m_nChainedSequenceId = id; }
    /// Retained; null when the timeline has no callback keyframes.
    CCBSequenceProperty* getCallbackChannel() const { return m_pCallbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* channel);
    /// Retained; null when the timeline has no sound keyframes.
    CCBSequenceProperty* getSoundChannel() const { return m_pSoundChannel; }
    void setSoundChannel(CCBSequenceProperty* channel);

private:
    float m_fDuration = 0.0f;
    std::string m_strName;
    int m_nSequenceId = -1;
    int m_nChainedSequenceId = -1;
    CCBSequenceProperty* m_pCallbackChannel = nullptr;
    CCBSequenceProperty* m_pSoundChannel = nullptr;
};

}  // namespace engine::extension
