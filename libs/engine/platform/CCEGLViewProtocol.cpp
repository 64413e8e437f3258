/*
 * Converts between frame pixels and design units in both directions. setDesignResolutionSize()
 * derives scales and a centred viewport from the frame size, so the frame size has to be set
 * first; the GL viewport and scissor calls multiply by those scales, and the touch handlers divide
 * by them. A touch gets a slot and a CCTouch at its begin, keeps both through its moves, and gives
 * them up at its end or cancel. Slots and the identity map are common to all views, while scales,
 * viewport and delegate belong to each view.
 */
#include "platform/CCEGLViewProtocol.h"
#include "shaders/ccSpriteQuadQueue.h"

#include <algorithm>
#include <cstring>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCSet.h"
#include "platform/CCGL.h"
#include "shaders/ccGLViewport.h"
#include "touch_dispatcher/CCTouch.h"

namespace engine {
namespace {

// The touch table is one for the whole process, shared by every view. A slot
// owns its touch; the dictionary maps a platform identity to a CCInteger
// holding the slot index and owns that box. Main thread only.
CCTouch* g_touchSlots[CCEGLViewProtocol::kMaxTouches] = {};
// Bit i is set while slot i is taken. With slots 0 and 2 in use the value is 5, and the next begin
// gets slot 1.
unsigned int g_usedSlotBits = 0;
// Made at load and kept for the whole process.
CCDictionary* const g_touchIdToSlot = new CCDictionary();

CCDesignResolutionListener g_designResolutionListener = nullptr;

// The lowest free slot, now marked used; -1 when all are taken.
int takeFreeSlot() {
    for (int i = 0; i < CCEGLViewProtocol::kMaxTouches; ++i) {
        if ((g_usedSlotBits & (1u << i)) == 0) {
            g_usedSlotBits |= 1u << i;
            return i;
        }
    }
    return -1;
}

// An index outside the table is ignored, since shifting by a negative or too large amount is
// undefined.
void freeSlot(int index) {
    if (index >= 0 && index < CCEGLViewProtocol::kMaxTouches) {
        g_usedSlotBits &= ~(1u << index);
    }
}

// The slot tracked for a platform identity; -1 when the identity is not tracked.
int slotOf(int id) {
    auto* boxed = static_cast<CCInteger*>(g_touchIdToSlot->objectForKey(id));
    return boxed ? boxed->getValue() : -1;
}

}  // namespace

CCDesignResolutionListener CCEGLViewProtocol::setDesignResolutionListener(
    CCDesignResolutionListener listener) {
    CCDesignResolutionListener previous = g_designResolutionListener;
    g_designResolutionListener = listener;
    return previous;
}

// This also overwrites an earlier design size, so after resizing the frame a caller must call
// setDesignResolutionSize() again to get matching scales and viewport.
void CCEGLViewProtocol::setFrameSize(float width, float height) {
    m_obScreenSize = CCSize(width, height);
    m_obDesignResolutionSize = CCSize(width, height);
}

CCSize CCEGLViewProtocol::getVisibleSize() const {
    if (m_eResolutionPolicy == kResolutionCover) {
        return CCSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    }
    return m_obDesignResolutionSize;
}

CCPoint CCEGLViewProtocol::getVisibleOrigin() const {
    if (m_eResolutionPolicy == kResolutionCover) {
        // Half of what is cropped lies on each side. A 960x640 frame covering a 480x360 design has
        // scale 2 and shows 480x320 units, so the origin is (0, 20).
        return CCPoint(
            (m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
            (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return CCPoint(0, 0);
}

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height,
                                                ResolutionPolicy policy) {
    // A zero would be a divisor below; returning here also leaves the policy alone and the
    // listener uncalled.
    if (width == 0.0f || height == 0.0f) {
        return;
    }
    m_obDesignResolutionSize = CCSize(width, height);
    m_fScaleX = m_obScreenSize.width / width;
    m_fScaleY = m_obScreenSize.height / height;
    if (policy == kResolutionFit) {
        // A 1136x640 frame with a 480x320 design gives scales of about 2.37 and 2; fitting takes
        // 2, so the viewport is 960x640 at (88, 0).
        m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
    } else if (policy == kResolutionCover) {
        m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
    }

    const float viewportWidth = width * m_fScaleX;
    const float viewportHeight = height * m_fScaleY;
    m_obViewPortRect = CCRect((m_obScreenSize.width - viewportWidth) / 2,
                              (m_obScreenSize.height - viewportHeight) / 2, viewportWidth,
                              viewportHeight);
    m_eResolutionPolicy = policy;

    // Called last, so the listener reads the finished scales, viewport and policy.
    if (g_designResolutionListener) {
        g_designResolutionListener(this);
    }
}

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
    // Quads queued so far belong to the viewport still in force, so they go out before it changes.
    ccSpriteQuadQueueFlushIfAny();
    ccGLViewport(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
               static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y),
               static_cast<GLsizei>(w * m_fScaleX), static_cast<GLsizei>(h * m_fScaleY));
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    // The scissor box applies at draw time too, hence the same flush. GL uses the box only while
    // GL_SCISSOR_TEST is enabled, which is left to the caller.
    ccSpriteQuadQueueFlushIfAny();
    glScissor(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
              static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y),
              static_cast<GLsizei>(w * m_fScaleX), static_cast<GLsizei>(h * m_fScaleY));
}

void CCEGLViewProtocol::setViewName(const char* name) {
    if (name && *name) {
        std::strncpy(m_szViewName, name, kMaxViewNameLength);
        // strncpy writes no terminator when the name fills all the characters it may copy.
        m_szViewName[kMaxViewNameLength] = '\0';
    }
}

void CCEGLViewProtocol::handleTouchesBegin(int n, int ids[], float xs[], float ys[]) {
    CCSet* set = new CCSet();
    for (int i = 0; i < n; ++i) {
        if (slotOf(ids[i]) != -1) {
            continue;  // a begin for a touch already tracked
        }
        const int slot = takeFreeSlot();
        if (slot == -1) {
            continue;  // every slot taken: this finger is ignored for its whole life
        }
        CCTouch* touch = new CCTouch();
        g_touchSlots[slot] = touch;
        // The touch id is the slot, not the platform identity. With a viewport origin of 88 and
        // scale 2, pixel x 288 becomes design x 100; y still counts down from the top.
        touch->setTouchInfo(slot, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                            (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        CCInteger* boxed = new CCInteger(slot);
        g_touchIdToSlot->setObject(boxed, ids[i]);
        // The dictionary holds its own reference, so the local one is given up.
        boxed->release();
        set->addObject(touch);
    }
    // Touches are tracked even without a delegate, so one set later still receives their moves and
    // ends.
    if (set->count() > 0 && m_pDelegate) {
        m_pDelegate->touchesBegan(set, nullptr);
    }
    set->release();
}

void CCEGLViewProtocol::handleTouchesMove(int n, int ids[], float xs[], float ys[]) {
    CCSet* set = new CCSet();
    for (int i = 0; i < n; ++i) {
        const int slot = slotOf(ids[i]);
        if (slot == -1) {
            continue;
        }
        CCTouch* touch = slot < kMaxTouches ? g_touchSlots[slot] : nullptr;
        if (!touch) {
            set->release();  // a broken table: this event is dropped whole
            return;
        }
        // The object made at begin is updated in place, so a touch keeps its identity for the
        // delegate from begin to end.
        touch->setTouchInfo(slot, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                            (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        set->addObject(touch);
    }
    if (set->count() > 0 && m_pDelegate) {
        m_pDelegate->touchesMoved(set, nullptr);
    }
    set->release();
}

void CCEGLViewProtocol::getSetOfTouchesEndOrCancel(CCSet& set, int n, int ids[], float xs[],
                                                   float ys[]) {
    for (int i = 0; i < n; ++i) {
        const int slot = slotOf(ids[i]);
        if (slot == -1) {
            continue;
        }
        CCTouch* touch = slot < kMaxTouches ? g_touchSlots[slot] : nullptr;
        if (!touch) {
            return;  // a broken table: keep what was collected
        }
        touch->setTouchInfo(slot, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                            (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        set.addObject(touch);  // the set keeps the touch alive past its slot
        // Drops the slot's reference, which must come after the set has taken its own.
        touch->release();
        g_touchSlots[slot] = nullptr;
        freeSlot(slot);
        // With the mapping gone, a repeated identity later in the same event is skipped, and the
        // next begin with it starts a new touch.
        g_touchIdToSlot->removeObjectForKey(ids[i]);
    }
}

void CCEGLViewProtocol::handleTouchesEnd(int n, int ids[], float xs[], float ys[]) {
    CCSet* set = new CCSet();
    getSetOfTouchesEndOrCancel(*set, n, ids, xs, ys);
    // Unlike begin and move, this calls the delegate even when no identity was tracked, so it must
    // accept an empty set.
    if (m_pDelegate) {
        m_pDelegate->touchesEnded(set, nullptr);
    }
    set->release();
}

void CCEGLViewProtocol::handleTouchesCancel(int n, int ids[], float xs[], float ys[]) {
    CCSet* set = new CCSet();
    getSetOfTouchesEndOrCancel(*set, n, ids, xs, ys);
    if (m_pDelegate) {
        m_pDelegate->touchesCancelled(set, nullptr);
    }
    // The slots have already let go of these touches, so a delegate that wants one after its
    // callback must retain it.
    set->release();
}

}  // namespace engine
