/*
 * Shows a menu item through up to three child nodes and switches their visibility and scale as the
 * item is pressed, released, enabled or disabled. The setters swap the child nodes and then let
 * updateImagesVisibility pick the resting picture from the enabled flag. A press and its release
 * change the images directly and do nothing to them without a normal image.
 */
#include "menu_nodes/CCMenuItemSprite.h"

#include "actions/CCScaleTo.h"
#include "actions/CCSequence.h"

namespace engine {

namespace {

constexpr int kNormalTag = 1;
constexpr int kSelectedTag = 2;
constexpr int kDisabledTag = 3;
constexpr float kPressSeconds = 0.1f;
constexpr float kPressedScale = 0.8f;

void scaleTo(CCNode* image, float scale) {
    image->runAction(CCSequence::create(CCScaleTo::create(kPressSeconds, scale), nullptr));
}

}  // namespace

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCObject* target,
                                           CallFuncOSelector selector) {
    return create(normal, selected, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normal, CCNode* selected, CCNode* disabled,
                                           CCObject* target, CallFuncOSelector selector) {
    auto* item = new CCMenuItemSprite();
    item->initWithNormalSprite(normal, selected, disabled, target, selector);
    item->autorelease();
    return item;
}

// The base call comes first because the image setters read the enabled flag. The normal image
// precedes the other two, which copy its position.
bool CCMenuItemSprite::initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                            CCObject* target, CallFuncOSelector selector) {
    CCMenuItem::initWithTarget(target, selector);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenuItemSprite::setNormalImage(CCNode* image) {
    if (image == m_pNormalImage) return;
    if (image) {
        addChild(image, 0, kNormalTag);
        image->setAnchorPoint(CCPoint(0.5f, 0.5f));
        const CCSize& size = image->getContentSize();
        // Centres the image in the item, whose size it sets below: an 80 x 40 image sits at (40,
        // 20).
        image->setPosition(CCPoint(size.width / 2, size.height / 2));
    }
    // The old image is removed by pointer, since at this moment old and new are both children with
    // the same tag.
    if (m_pNormalImage) removeChild(m_pNormalImage, true);
    m_pNormalImage = image;
    // Removing the normal image leaves the item's size as it was.
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
    updateImagesVisibility();
}

void CCMenuItemSprite::setSelectedImage(CCNode* image) {
    if (image == m_pNormalImage) return;
    if (image) {
        addChild(image, 0, kSelectedTag);
        image->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // The position is copied once, so a later normal image of another size does not move this
        // one.
        if (m_pNormalImage) image->setPosition(m_pNormalImage->getPosition());
    }
    if (m_pSelectedImage) removeChild(m_pSelectedImage, true);
    m_pSelectedImage = image;
    updateImagesVisibility();
}

void CCMenuItemSprite::setDisabledImage(CCNode* image) {
    if (image == m_pNormalImage) return;
    if (image) {
        addChild(image, 0, kDisabledTag);
        image->setAnchorPoint(CCPoint(0.5f, 0.5f));
        if (m_pNormalImage) image->setPosition(m_pNormalImage->getPosition());
    }
    if (m_pDisabledImage) removeChild(m_pDisabledImage, true);
    m_pDisabledImage = image;
    updateImagesVisibility();
}

// The normal image gives way only when there is a disabled image to replace it; a disabled item
// without one keeps showing the normal image. The selected image is hidden in either case, so a
// call during a press returns to the resting picture.
void CCMenuItemSprite::updateImagesVisibility() {
    const bool showDisabled = !m_bEnabled && m_pDisabledImage;
    if (m_pNormalImage) m_pNormalImage->setVisible(!showDisabled);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(showDisabled);
}

void CCMenuItemSprite::setEnabled(bool enabled) {
    // An unchanged flag must not reach updateImagesVisibility, which would hide the selected image
    // of an item being pressed.
    if (m_bEnabled == enabled) return;
    CCMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void CCMenuItemSprite::selected() {
    CCMenuItem::selected();
    if (!m_pNormalImage) return;
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    if (m_pSelectedImage) {
        m_pNormalImage->setVisible(false);
        // Undoes any scale left on the normal image before it is hidden.
        m_pNormalImage->setScale(1.0f);
        m_pSelectedImage->setVisible(true);
        if (m_bIsScale) {
            // The scale action reads its start scale now; the image then
            // shows at 1.0 until the first step moves it.
            scaleTo(m_pSelectedImage, kPressedScale);
            m_pSelectedImage->setScale(1.0f);
        }
    } else {
        m_pNormalImage->setVisible(true);
        if (m_bIsScale) scaleTo(m_pNormalImage, kPressedScale);
    }
}

void CCMenuItemSprite::unselected() {
    CCMenuItem::unselected();
    if (!m_pNormalImage) return;
    m_pNormalImage->setVisible(true);
    if (m_bIsScale) {
        // Growth starts from 0.8 even if the press was too short to shrink fully. With a selected
        // image, the normal one thus takes over at the pressed size. The scale must be set before
        // the action starts, as the action reads it then.
        m_pNormalImage->setScale(kPressedScale);
        scaleTo(m_pNormalImage, 1.0f);
    }
    if (m_pSelectedImage) {
        m_pSelectedImage->setVisible(false);
        m_pSelectedImage->setScale(1.0f);
    }
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
}

}  // namespace engine
