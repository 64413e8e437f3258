#pragma once

// The platform-independent half of the GL view: the frame size (pixels), the
// design resolution the game is laid out in, the policy that fits one into the
// other, the scale factors and viewport derived from them, and the table of
// active touches that turns the platform's per-event arrays of (identity, x,
// y) in pixels into CCTouch sets in design units for the touch delegate.

#include "cocoa/CCGeometry.h"

namespace engine {

class CCEvent;
class CCSet;
class CCEGLViewProtocol;

/// How the design resolution is fitted into the frame.
enum ResolutionPolicy {
    /// Scale x and y separately: the design area fills the frame, distorted.
    kResolutionStretch = 0,
    /// Both scales the larger: the design area covers the frame, cropped on one axis.
    kResolutionCover = 1,
    /// Both scales the smaller: the whole design area shows, with borders on one axis.
    kResolutionFit = 2,
    /// Before any design resolution is set; behaves as kResolutionStretch.
    kResolutionUnset = 3,
};

/// Receives touch sets from the view (the director passes its touch
/// dispatcher). The event is always null here.
class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;
    virtual void touchesBegan(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesMoved(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesEnded(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesCancelled(CCSet* touches, CCEvent* event) = 0;
};

/// Told after every design-resolution change that took effect (the director
/// installs one: it takes the design size as its window size, rebuilds its
/// statistics labels and re-applies its GL defaults).
using CCDesignResolutionListener = void (*)(CCEGLViewProtocol* view);

class CCEGLViewProtocol {
public:
    /// Most touches tracked at once; their slot indexes are the touch ids.
    static constexpr int kMaxTouches = 5;
    /// Characters kept of a view name.
    static constexpr int kMaxViewNameLength = 50;

    CCEGLViewProtocol() = default;
    virtual ~CCEGLViewProtocol() = default;
    CCEGLViewProtocol(const CCEGLViewProtocol&) = delete;
    CCEGLViewProtocol& operator=(const CCEGLViewProtocol&) = delete;

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;

    /// Drawing surface size in pixels.
    virtual const CCSize& getFrameSize() const { return m_obScreenSize; }
    /// Sets the frame size and the design resolution size both; scales,
    /// viewport and policy stay.
    virtual void setFrameSize(float width, float height);
    /// The design area on screen, in design units: with kResolutionCover the
    /// frame divided by the scales, otherwise the design resolution size.
    virtual CCSize getVisibleSize() const;
    /// Lower-left corner of the visible area in design units; (0, 0) unless
    /// kResolutionCover crops the design area.
    virtual CCPoint getVisibleOrigin() const;
    /// Sets the design resolution (design units) and policy, and derives the
    /// scales and the centred viewport from the frame size. A zero width or
    /// height changes nothing.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const CCSize& getDesignResolutionSize() const { return m_obDesignResolutionSize; }
    /// Not owned; null drops touches.
    virtual void setTouchDelegate(EGLTouchDelegate* delegate) { m_pDelegate = delegate; }
    /// GL viewport from a rectangle in design units (fractions dropped).
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    /// GL scissor box from a rectangle in design units (fractions dropped).
    virtual void setScissorInPoints(float x, float y, float w, float h);
    /// Keeps at most kMaxViewNameLength characters; null or "" changes nothing.
    virtual void setViewName(const char* name);

    /// Platform touches: n entries of identity and position in frame pixels,
    /// origin top left. A begin takes the lowest free slot (a touch with no
    /// free slot is ignored for its whole life); moves, ends and cancels of
    /// identities not tracked are left out.
    virtual void handleTouchesBegin(int n, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int n, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int n, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int n, int ids[], float xs[], float ys[]);

    /// Where the design area lies in the frame, in pixels (negative origin
    /// with kResolutionCover).
    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    /// Pixels per design unit.
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }
    const char* getViewName() const { return m_szViewName; }

    /// Installs the design-resolution listener (null: nobody is told); answers
    /// the previous one.
    static CCDesignResolutionListener setDesignResolutionListener(CCDesignResolutionListener l);

protected:
    /// Fills set with the tracked touches among the ids, updated to their last
    /// position, and frees their slots.
    void getSetOfTouchesEndOrCancel(CCSet& set, int n, int ids[], float xs[], float ys[]);

    EGLTouchDelegate* m_pDelegate = nullptr;
    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    CCRect m_obViewPortRect;
    char m_szViewName[kMaxViewNameLength + 1] = {};
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    ResolutionPolicy m_eResolutionPolicy = kResolutionUnset;
};

}  // namespace engine
