/*
 * Shows a button made of a title label over a stretchable background, with separate content for
 * each control state. Four dictionaries keyed by state hold titles, colours, labels and
 * backgrounds; the getters fall back to the normal state when an entry is absent. needsLayout()
 * picks the entries for the current state, fits the background and resizes the button, and setters
 * that affect the shown state call it. Touch handlers move the button between highlighted and
 * normal and send the matching control events. The tables must exist before content is stored, so
 * initialisation creates them first.
 */
#include "GUI/CCControlExtension/CCControlButton.h"

#include "GUI/CCControlExtension/CCControlUtils.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "actions/CCScaleTo.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelProtocol.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/ButtonSd.h"
#include "menu_nodes/CCScrollViewProtocol.h"
#include "touch_dispatcher/CCTouch.h"

namespace engine::extension {

namespace {

/// Seconds the press zoom takes.
constexpr float kZoomDuration = 0.05f;
/// Scale of a pressed button.
constexpr float kPressedScale = 0.9f;

/// Retains the new object, releases the old one.
template <typename T>
void assignRetained(T*& slot, T* value)
{
    // Retaining first matters when both pointers are the same object: releasing first could
    // destroy it before it is stored again.
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

// Table keys are signed integers while the state arrives unsigned; disabled, for example, is
// stored under 4.
int key(unsigned int state) { return static_cast<int>(state); }

}  // namespace

CCControlButton::~CCControlButton()
{
    // Each of these slots holds a reference of its own, taken by assignRetained(), even where a
    // label or sprite is also a child and a table entry. Slots never filled are null and skipped.
    for (CCObject* object : {static_cast<CCObject*>(m_currentTitle), static_cast<CCObject*>(m_titleLabel),
                             static_cast<CCObject*>(m_titleDispatchTable),
                             static_cast<CCObject*>(m_titleColorDispatchTable),
                             static_cast<CCObject*>(m_titleLabelDispatchTable),
                             static_cast<CCObject*>(m_backgroundSpriteDispatchTable),
                             static_cast<CCObject*>(m_backgroundSprite)}) {
        if (object) object->release();
    }
}

CCControlButton* CCControlButton::create()
{
    auto* button = new CCControlButton;
    if (button->init()) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

bool CCControlButton::init()
{
    // Starts with an empty title and a background without an image, so content can be supplied
    // later through the per-state setters.
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Helvetica", 12), CCScale9Sprite::create());
}

bool CCControlButton::initWithTitleAndFontNameAndFontSize(std::string title, const char* fontName, float fontSize)
{
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create(title.c_str(), fontName, fontSize),
                                            CCScale9Sprite::create());
}

bool CCControlButton::initWithBackgroundSprite(CCScale9Sprite* sprite)
{
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Arial", 30), sprite);
}

bool CCControlButton::initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite)
{
    if (!CCControl::init()) return false;
    // Opens needsLayout(), which does nothing until now. The base init above already calls it
    // through the state setters, at a time when the tables do not exist.
    m_parentInited = true;

    // The per-state setters return without storing anything while their table is null, so these
    // calls must come before the content below.
    setTitleDispatchTable(CCDictionary::create());
    setTitleColorDispatchTable(CCDictionary::create());
    setTitleLabelDispatchTable(CCDictionary::create());
    setBackgroundSpriteDispatchTable(CCDictionary::create());

    setTouchEnabled(true);
    m_isPushed = false;
    m_zoomOnTouchDown = true;
    // The template argument is spelled out because T cannot be deduced from nullptr. The call
    // releases a title left by an earlier initialisation.
    assignRetained<CCString>(m_currentTitle, nullptr);

    m_doesAdjustBackgroundImage = true;
    needsLayout();
    // A zero size selects the mode in which the background follows the label and margins.
    setPreferredSize(CCSize());
    m_zoomOnTouchDown = true;

    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));

    setTitleLabel(label);
    setBackgroundSprite(backgroundSprite);

    setColor(ccWHITE);
    setOpacity(255);
    setOpacityModifyRGB(true);

    auto* text = dynamic_cast<CCLabelProtocol*>(label);
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(label);
    // The normal state takes its title from the label's own text, or an empty string if the label
    // has none. Since lookups fall back to normal, these four entries serve every state until
    // others are set.
    setTitleForState(CCString::create(text && text->getString() ? text->getString() : ""), CCControlStateNormal);
    setTitleColorForState(rgba ? rgba->getColor() : ccWHITE, CCControlStateNormal);
    // Until this call the label table is empty, so the layouts run by the title and colour setters
    // above reset m_titleLabel to null. Storing the label here brings it back and makes it a
    // child.
    setTitleLabelForState(label, CCControlStateNormal);
    setBackgroundSpriteForState(backgroundSprite, CCControlStateNormal);

    setLabelAnchorPoint(CCPoint(0.5f, 0.5f));
    needsLayout();
    return true;
}

// Per-state content ---------------------------------------------------------

CCString* CCControlButton::getTitleForState(unsigned int state)
{
    // Before initialisation callers get an empty string instead of null. Afterwards null is
    // possible, when neither the state nor normal has a title.
    if (!m_titleDispatchTable) return CCString::create("");
    if (auto* title = static_cast<CCString*>(m_titleDispatchTable->objectForKey(key(state)))) return title;
    return static_cast<CCString*>(m_titleDispatchTable->objectForKey(key(CCControlStateNormal)));
}

void CCControlButton::setTitleForState(CCString* title, unsigned int state)
{
    if (!m_titleDispatchTable) return;
    // Removing the entry first means that a null title clears it, after which the state shows the
    // normal title again.
    m_titleDispatchTable->removeObjectForKey(key(state));
    if (title) m_titleDispatchTable->setObject(title, key(state));
    // Content of a state that is not on display needs no layout now; it is picked up when the
    // button enters that state.
    if (state == static_cast<unsigned int>(getState())) needsLayout();
}

ccColor3B CCControlButton::getTitleColorForState(unsigned int state)
{
    if (!m_titleColorDispatchTable) return ccWHITE;
    auto* color = static_cast<CCColor3bObject*>(m_titleColorDispatchTable->objectForKey(key(state)));
    if (!color) color = static_cast<CCColor3bObject*>(m_titleColorDispatchTable->objectForKey(key(CCControlStateNormal)));
    return color ? color->value : ccWHITE;
}

void CCControlButton::setTitleColorForState(ccColor3B color, unsigned int state)
{
    if (!m_titleColorDispatchTable) return;
    // The dictionary stores objects only, so the colour is boxed.
    m_titleColorDispatchTable->setObject(CCColor3bObject::create(color), key(state));
    if (state == static_cast<unsigned int>(getState())) needsLayout();
}

CCNode* CCControlButton::getTitleLabelForState(unsigned int state)
{
    if (!m_titleLabelDispatchTable) return nullptr;
    if (auto* label = static_cast<CCNode*>(m_titleLabelDispatchTable->objectForKey(key(state)))) return label;
    return static_cast<CCNode*>(m_titleLabelDispatchTable->objectForKey(key(CCControlStateNormal)));
}

void CCControlButton::setTitleLabelForState(CCNode* label, unsigned int state)
{
    if (!m_titleLabelDispatchTable) return;
    // The new label may be the old one: keep it alive across the removal.
    if (label) label->retain();
    // Reads the table directly rather than through getTitleLabelForState(): with no entry for
    // disabled, that getter's fallback would return the normal label and this code would remove
    // it.
    if (auto* old = static_cast<CCNode*>(m_titleLabelDispatchTable->objectForKey(key(state)))) {
        removeChild(old, true);
        m_titleLabelDispatchTable->removeObjectForKey(key(state));
    }
    if (label) {
        m_titleLabelDispatchTable->setObject(label, key(state));
        // Labels of all states are children at the same time. They stay hidden until needsLayout()
        // shows the one it selects.
        label->setVisible(false);
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // Order 1 draws the label above a background left at order 0.
        if (label->getParent() != this) addChild(label, 1);
        // Balances the retain at the top; the table and the child list now hold the label.
        label->release();
    }
    if (state == static_cast<unsigned int>(getState())) needsLayout();
}

void CCControlButton::setTitleTTFForState(const char* fontName, unsigned int state)
{
    CCString* title = getTitleForState(state);
    // The new label always starts at size 12, so choose the font before the size: a size set
    // earlier for this state goes away with the old label.
    setTitleLabelForState(CCLabelTTF::create(title ? title->getCString() : "", fontName, 12), state);
}

const char* CCControlButton::getTitleTTFForState(unsigned int state)
{
    auto* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontName() : "";
}

void CCControlButton::setTitleTTFSizeForState(float size, unsigned int state)
{
    // The lookup falls back to normal, so for a state without its own label this resizes the
    // normal label, which other states may share. Labels of another type are left alone.
    if (auto* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state))) label->setFontSize(size);
}

float CCControlButton::getTitleTTFSizeForState(unsigned int state)
{
    auto* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontSize() : 0.0f;
}

void CCControlButton::setTitleBMFontForState(const char* fntFile, unsigned int state)
{
    CCString* title = getTitleForState(state);
    // If the font label cannot be created, the state keeps the label it had.
    if (CCLabelBMFont* label = CCLabelBMFont::create(title ? title->getCString() : "", fntFile))
        setTitleLabelForState(label, state);
}

const char* CCControlButton::getTitleBMFontForState(unsigned int state)
{
    auto* label = dynamic_cast<CCLabelBMFont*>(getTitleLabelForState(state));
    return label ? label->getFntFile() : "";
}

CCScale9Sprite* CCControlButton::getBackgroundSpriteForState(unsigned int state)
{
    if (!m_backgroundSpriteDispatchTable) return nullptr;
    if (auto* sprite = static_cast<CCScale9Sprite*>(m_backgroundSpriteDispatchTable->objectForKey(key(state))))
        return sprite;
    return static_cast<CCScale9Sprite*>(m_backgroundSpriteDispatchTable->objectForKey(key(CCControlStateNormal)));
}

void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, unsigned int state)
{
    if (!m_backgroundSpriteDispatchTable) return;
    // Passing the sprite already stored here is allowed: this reference keeps it alive while it is
    // taken out of the parent and the table below.
    if (sprite) sprite->retain();
    if (auto* old = static_cast<CCScale9Sprite*>(m_backgroundSpriteDispatchTable->objectForKey(key(state)))) {
        removeChild(old, true);
        m_backgroundSpriteDispatchTable->removeObjectForKey(key(state));
    }
    if (sprite) {
        m_backgroundSpriteDispatchTable->setObject(sprite, key(state));
        sprite->setVisible(false);
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        if (sprite->getParent() != this) addChild(sprite);
        // Gives a sprite added later the size chosen earlier by setPreferredSize(). With a zero
        // size the layout fits the sprite to the label instead.
        if (!m_preferredSize.equals(CCSize())) {
            // A different size first, so the sprite lays itself out anew even
            // when it already had the preferred size.
            sprite->setPreferredSize(CCSize(m_preferredSize.width + 1, m_preferredSize.height + 1));
            sprite->setPreferredSize(m_preferredSize);
        }
        sprite->release();
    }
    if (state == static_cast<unsigned int>(getState())) needsLayout();
}

void CCControlButton::setBackgroundSpriteFrameForState(CCSpriteFrame* frame, unsigned int state)
{
    // A null frame changes nothing, whereas a null sprite passed to setBackgroundSpriteForState()
    // removes the state's entry.
    if (!frame) return;
    if (CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(frame)) setBackgroundSpriteForState(sprite, state);
}

// Other settings ------------------------------------------------------------

void CCControlButton::setTitleLabel(CCNode* label) { assignRetained(m_titleLabel, label); }

// Changes only the slot for the sprite on display. It neither adds a child nor edits the table,
// and the next layout overwrites it with the entry for the current state.
void CCControlButton::setBackgroundSprite(CCScale9Sprite* sprite) { assignRetained(m_backgroundSprite, sprite); }

void CCControlButton::setPreferredSize(CCSize size)
{
    // Zero in both dimensions switches to fitting the label; anything else fixes the size and
    // passes it to the sprites of all states, including those not shown.
    if (size.equals(CCSize())) {
        m_doesAdjustBackgroundImage = true;
    } else {
        m_doesAdjustBackgroundImage = false;
        if (m_backgroundSpriteDispatchTable) {
            for (CCDictElement* element : *m_backgroundSpriteDispatchTable)
                static_cast<CCScale9Sprite*>(element->getObject())->setPreferredSize(size);
        }
    }
    m_preferredSize = size;
    needsLayout();
}

void CCControlButton::setLabelAnchorPoint(CCPoint point)
{
    // Stored as well as applied, because needsLayout() may select another label and has to give it
    // the same anchor.
    m_labelAnchorPoint = point;
    if (m_titleLabel) m_titleLabel->setAnchorPoint(point);
}

void CCControlButton::setTitleDispatchTable(CCDictionary* table) { assignRetained(m_titleDispatchTable, table); }

void CCControlButton::setTitleColorDispatchTable(CCDictionary* table)
{
    assignRetained(m_titleColorDispatchTable, table);
}

void CCControlButton::setTitleLabelDispatchTable(CCDictionary* table)
{
    assignRetained(m_titleLabelDispatchTable, table);
}

void CCControlButton::setBackgroundSpriteDispatchTable(CCDictionary* table)
{
    assignRetained(m_backgroundSpriteDispatchTable, table);
}

void CCControlButton::setMargins(int marginH, int marginV)
{
    m_marginV = marginV;
    m_marginH = marginH;
    needsLayout();
}

void CCControlButton::setOpacity(unsigned char opacity)
{
    CCLayerRGBA::setOpacity(opacity);
    if (!m_backgroundSpriteDispatchTable) return;
    // Hidden sprites are updated too, so a later change of state does not bring back an old
    // opacity.
    for (CCDictElement* element : *m_backgroundSpriteDispatchTable)
        static_cast<CCScale9Sprite*>(element->getObject())->setOpacity(opacity);
}

void CCControlButton::setEnabled(bool enabled)
{
    CCControl::setEnabled(enabled);
    needsLayout();
}

void CCControlButton::setSelected(bool selected)
{
    CCControl::setSelected(selected);
    needsLayout();
}

void CCControlButton::setHighlighted(bool highlighted)
{
    // Must precede the base call, whose layout chooses the content by m_eState.
    m_eState = highlighted ? CCControlStateHighlighted : CCControlStateNormal;
    CCControl::setHighlighted(highlighted);
    // Stops a zoom still running, so that two actions do not drive the scale at once when the
    // highlight changes within the 0.05 seconds.
    if (CCAction* zoom = getActionByTag(kZoomActionTag)) stopAction(zoom);
    needsLayout();
    if (m_zoomOnTouchDown) {
        // Only a highlighted, enabled and unselected button shrinks to 0.9; in the other cases the
        // action returns it to 1.
        const float scale = isHighlighted() && isEnabled() && !isSelected() ? kPressedScale : 1.0f;
        CCAction* zoom = CCScaleTo::create(kZoomDuration, scale);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

void CCControlButton::needsLayout()
{
    if (!m_parentInited) return;
    // Hides the content of the previous state, since the lookups below may select a different
    // label and sprite.
    if (m_titleLabel) m_titleLabel->setVisible(false);
    if (m_backgroundSprite) m_backgroundSprite->setVisible(false);
    setLabelAnchorPoint(m_labelAnchorPoint);

    const unsigned int state = static_cast<unsigned int>(m_eState);
    assignRetained(m_currentTitle, getTitleForState(state));
    m_currentTitleColor = getTitleColorForState(state);

    const CCSize oldSize = getContentSize();
    const CCPoint oldMiddle(oldSize.width / 2, oldSize.height / 2);

    setTitleLabel(getTitleLabelForState(state));
    if (m_titleLabel) {
        auto* text = dynamic_cast<CCLabelProtocol*>(m_titleLabel);
        // A label shared through the fallback shows the text of the current state: if highlighted
        // has only a title, the normal label displays it and gets the normal title back on the
        // next change. The colour works the same way.
        if (text && m_currentTitle) text->setString(m_currentTitle->getCString());
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_titleLabel)) rgba->setColor(m_currentTitleColor);
        m_titleLabel->setPosition(oldMiddle);
    }

    setBackgroundSprite(getBackgroundSpriteForState(state));
    if (m_backgroundSprite) m_backgroundSprite->setPosition(oldMiddle);

    // Measured after the text is set, because the text determines the size of the label.
    const CCSize labelSize = m_titleLabel ? m_titleLabel->boundingBox().size : CCSize();
    if (m_backgroundSprite) {
        if (m_doesAdjustBackgroundImage) {
            // The margins count on both sides: an 80 by 20 label with margins of 8 and 4 gives a
            // background of 96 by 28.
            m_backgroundSprite->setContentSize(
                CCSize(labelSize.width + 2.0f * m_marginH, labelSize.height + 2.0f * m_marginV));
        } else {
            CCSize preferred = m_backgroundSprite->getPreferredSize();
            // A dimension that is zero or negative is taken from the label, separately for width
            // and height, so a preferred size of 100 by 0 with a label 20 high becomes 100 by 20.
            if (preferred.width <= 0) preferred.width = labelSize.width;
            if (preferred.height <= 0) preferred.height = labelSize.height;
            m_backgroundSprite->setContentSize(preferred);
        }
    }

    const CCRect labelBox = m_titleLabel ? m_titleLabel->boundingBox() : CCRect();
    const CCRect backgroundBox = m_backgroundSprite ? m_backgroundSprite->boundingBox() : CCRect();
    // The button covers both parts. With both centred on the same point, a 120 by 20 label over a
    // 100 by 40 background gives a content size of 120 by 40.
    const CCRect both = CCControlUtils::CCRectUnion(labelBox, backgroundBox);
    setContentSize(both.size);

    // The parts were placed by the old size for measuring; they now move to the middle of the new
    // one.
    const CCPoint middle(both.size.width / 2, both.size.height / 2);
    if (m_titleLabel) {
        m_titleLabel->setPosition(middle);
        m_titleLabel->setVisible(true);
    }
    if (m_backgroundSprite) {
        m_backgroundSprite->setPosition(middle);
        m_backgroundSprite->setVisible(true);
    }
}

// Sound hooks ---------------------------------------------------------------

void CCControlButton::setSoundFile(std::string name)
{
    auto* sound = dynamic_cast<ButtonSd*>(m_pSoundDelegate);
    // True both when there is no delegate and when it is of another type. The new one takes its
    // place, and the reference from new becomes the button's.
    if (!sound) {
        sound = new ButtonSd;
        if (m_pSoundDelegate) m_pSoundDelegate->release();
        m_pSoundDelegate = sound;
    }
    sound->setTargetSound(std::move(name));
}

void CCControlButton::executePlaySound(CCObject* sender)
{
    auto* sound = dynamic_cast<ButtonSd*>(m_pSoundDelegate);
    if (!sound) {
        sound = new ButtonSd;
        if (m_pSoundDelegate) m_pSoundDelegate->release();
        m_pSoundDelegate = sound;
    }
    sound->execute(sender);
}

// Touches -------------------------------------------------------------------

bool CCControlButton::ccTouchBegan(CCTouch* touch, CCEvent* /*event*/)
{
    // Returning false leaves the touch unclaimed, so the moved, ended and cancelled handlers do
    // not receive it.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    if (!touchReachesThroughAncestors(this, touch->getLocation())) return false;
    m_isPushed = true;
    // Done before the event goes out, so handlers of touch down find the button already
    // highlighted.
    setHighlighted(true);
    sendActionsForControlEvents(CCControlEventTouchDown);
    return true;
}

void CCControlButton::ccTouchMoved(CCTouch* touch, CCEvent* /*event*/)
{
    if (!isEnabled() || !m_isPushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // The highlight records whether the finger was inside at the last move. Comparing it with the
    // present position gives four cases: enter, drag inside, exit and drag outside, with exactly
    // one event sent for each move.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(CCControlEventTouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(CCControlEventTouchDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(CCControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(CCControlEventTouchDragOutside);
    }
}

void CCControlButton::ccTouchEnded(CCTouch* touch, CCEvent* /*event*/)
{
    // The pushed flag and highlight are cleared before the events, so handlers see a released
    // button.
    m_isPushed = false;
    setHighlighted(false);
    if (isTouchInside(touch)) {
        // Only a release inside plays the sound, and it does so before the handlers run.
        executePlaySound(this);
        sendActionsForControlEvents(CCControlEventTouchUpInside);
    } else {
        sendActionsForControlEvents(CCControlEventTouchUpOutside);
    }
}

void CCControlButton::ccTouchCancelled(CCTouch* /*touch*/, CCEvent* /*event*/)
{
    // Ends the press like a release, but with no sound and no check of the position: cancel is the
    // one event sent.
    m_isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(CCControlEventTouchCancel);
}

}  // namespace engine::extension
