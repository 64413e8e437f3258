#pragma once

// The touch button of the UI documents: a nine-slice background with a title
// label on top, both chosen per control state, sized around the title or to
// a preferred size. A pressed button shrinks to 0.9 of its size; a touch
// that begins outside the view rectangle of an enclosing scroll view, or
// under an invisible ancestor, is refused; a tap that ends inside plays the
// click sound before the touch-up-inside handlers run.
//
// Per-state tables are keyed by CCControlState values (1, 2, 4, 8); a state
// without its own entry falls back to the normal entry. Every state's label
// (z 1) and background (z 0) is a child of the button, hidden unless it is
// the current one. Main thread only.

#include <string>

#include "GUI/CCControlExtension/CCControl.h"

namespace engine {
class CCSpriteFrame;
class CCString;
}  // namespace engine

namespace engine::extension {

class CCScale9Sprite;

/// Tag of the press zoom action.
constexpr int kZoomActionTag = 0xCCCB0001;

class CCControlButton : public CCControl {
public:
    CCControlButton() = default;
    /// Releases the current title, label and background and the four tables.
    ~CCControlButton() override;

    /// Autoreleased button after init(); null when initialisation fails.
    static CCControlButton* create();
    /// An empty "Helvetica" 12 title over an empty nine-slice sprite.
    bool init() override;
    /// Label must be a node with CCLabelProtocol and CCRGBAProtocol (may be
    /// null: no title). False when the control cannot initialise.
    virtual bool initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(std::string title, const char* fontName, float fontSize);
    /// An empty "Arial" 30 title over the sprite.
    virtual bool initWithBackgroundSprite(CCScale9Sprite* sprite);

    // Per-state content (each setter lays out when the state is the current one)

    /// The state's title, else the normal one (may be null); an empty
    /// autoreleased string before initialisation.
    virtual CCString* getTitleForState(unsigned int state);
    /// Null removes the state's own title.
    virtual void setTitleForState(CCString* title, unsigned int state);
    /// The state's colour, else the normal one, else white.
    virtual ccColor3B getTitleColorForState(unsigned int state);
    virtual void setTitleColorForState(ccColor3B color, unsigned int state);
    /// The state's label, else the normal one; may be null.
    virtual CCNode* getTitleLabelForState(unsigned int state);
    /// Replaces (and removes from the button) the state's old label; the new
    /// one is added hidden at z 1, anchored at its centre. Null only removes.
    virtual void setTitleLabelForState(CCNode* label, unsigned int state);
    /// A system-font label of size 12 with the state's title.
    virtual void setTitleTTFForState(const char* fontName, unsigned int state);
    /// The state's label font name; "" for a label of another kind.
    virtual const char* getTitleTTFForState(unsigned int state);
    /// Ignored for a label of another kind.
    virtual void setTitleTTFSizeForState(float size, unsigned int state);
    /// The state's label font size; 0 for a label of another kind.
    virtual float getTitleTTFSizeForState(unsigned int state);
    /// A bitmap-font label of the state's title in the font file; nothing
    /// when the label cannot be made (missing or bad font file).
    virtual void setTitleBMFontForState(const char* fntFile, unsigned int state);
    /// The state's label font file; "" for a label of another kind.
    virtual const char* getTitleBMFontForState(unsigned int state);
    /// The state's background, else the normal one; may be null.
    virtual CCScale9Sprite* getBackgroundSpriteForState(unsigned int state);
    /// Replaces (and removes) the state's old background; the new one is
    /// added hidden, centred, sized to the preferred size when one is set.
    virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, unsigned int state);
    /// A nine-slice sprite made from the frame; nothing for a null frame.
    virtual void setBackgroundSpriteFrameForState(CCSpriteFrame* frame, unsigned int state);

    // Other settings

    virtual CCString* getCurrentTitle() const { return m_currentTitle; }
    virtual ccColor3B getCurrentTitleColor() const { return m_currentTitleColor; }
    virtual CCNode* getTitleLabel() const { return m_titleLabel; }
    /// Retains; no layout.
    virtual void setTitleLabel(CCNode* label);
    virtual CCScale9Sprite* getBackgroundSprite() const { return m_backgroundSprite; }
    /// Retains; no layout.
    virtual void setBackgroundSprite(CCScale9Sprite* sprite);
    virtual CCSize getPreferredSize() const { return m_preferredSize; }
    /// Non-zero: every background takes the size and the button stops sizing
    /// itself around its title; (0, 0) sizes around the title again.
    virtual void setPreferredSize(CCSize size);
    virtual bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
    virtual void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    virtual CCPoint getLabelAnchorPoint() const { return m_labelAnchorPoint; }
    /// Also given to the current title label.
    virtual void setLabelAnchorPoint(CCPoint point);
    virtual CCDictionary* getTitleDispatchTable() const { return m_titleDispatchTable; }
    virtual void setTitleDispatchTable(CCDictionary* table);
    virtual CCDictionary* getTitleColorDispatchTable() const { return m_titleColorDispatchTable; }
    virtual void setTitleColorDispatchTable(CCDictionary* table);
    virtual CCDictionary* getTitleLabelDispatchTable() const { return m_titleLabelDispatchTable; }
    virtual void setTitleLabelDispatchTable(CCDictionary* table);
    virtual CCDictionary* getBackgroundSpriteDispatchTable() const { return m_backgroundSpriteDispatchTable; }
    virtual void setBackgroundSpriteDispatchTable(CCDictionary* table);
    /// Points above and below the title when sizing around it.
    virtual int getVerticalMargin() const { return m_marginV; }
    /// Points left and right of the title when sizing around it.
    virtual int getHorizontalOrigin() const { return m_marginH; }
    virtual void setMargins(int marginH, int marginV);

    /// The button's own opacity, then every state's background.
    void setOpacity(unsigned char opacity) override;
    unsigned char getOpacity() const override { return m_cRealOpacity; }
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    /// State highlighted or normal, then the press zoom (0.9 while pressed,
    /// enabled and not selected; 1.0 otherwise) over 0.05 s.
    void setHighlighted(bool highlighted) override;
    /// Shows the current state's label and background and sizes the button.
    void needsLayout() override;

    /// The button's click-sound object plays `name` ("" = the default click).
    void setSoundFile(std::string name) override;
    /// Plays the click through the button's click-sound object (made on first use).
    void executePlaySound(CCObject* sender) override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    /// True from a claimed touch until it ends or is cancelled.
    bool isPushed() const { return m_isPushed; }

protected:
    CCString* m_currentTitle = nullptr;  // retained
    ccColor3B m_currentTitleColor = ccWHITE;
    bool m_doesAdjustBackgroundImage = false;
    CCNode* m_titleLabel = nullptr;                  // retained
    CCScale9Sprite* m_backgroundSprite = nullptr;    // retained
    CCSize m_preferredSize;
    bool m_zoomOnTouchDown = false;
    CCPoint m_labelAnchorPoint;
    bool m_isPushed = false;
    /// Layout does nothing before initialisation has begun.
    bool m_parentInited = false;
    CCDictionary* m_titleDispatchTable = nullptr;             // retained; state -> CCString
    CCDictionary* m_titleColorDispatchTable = nullptr;        // retained; state -> CCColor3bObject
    CCDictionary* m_titleLabelDispatchTable = nullptr;        // retained; state -> label node
    CCDictionary* m_backgroundSpriteDispatchTable = nullptr;  // retained; state -> CCScale9Sprite
    int m_marginV = 2;
    int m_marginH = 8;
};

}  // namespace engine::extension
