#pragma once

#include "menu_nodes/CCMenuItem.h"

namespace engine {

/// A menu item shown by up to three image nodes (normal, selected,
/// disabled), held as its children with tags 1, 2 and 3. With press scale on
/// (the default) the pressed image shrinks to 0.8 in 0.1 s and grows back
/// when released.
class CCMenuItemSprite : public CCMenuItem {
public:
    CCMenuItemSprite() = default;

    /// Autoreleased; no handler. Images may be null (normal first).
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled = nullptr);
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCObject* target,
                                    CallFuncOSelector selector);
    static CCMenuItemSprite* create(CCNode* normal, CCNode* selected, CCNode* disabled,
                                    CCObject* target, CallFuncOSelector selector);
    /// Anchor (0.5, 0.5), handler, enabled; the three images in this order;
    /// content size from the normal image; cascading colour and opacity. True.
    bool initWithNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                              CCObject* target, CallFuncOSelector selector);

    virtual CCNode* getNormalImage() const { return m_pNormalImage; }
    /// Replaces the normal image (child, tag 1, centred on its own size) and
    /// takes its content size.
    virtual void setNormalImage(CCNode* image);
    virtual CCNode* getSelectedImage() const { return m_pSelectedImage; }
    /// Child with tag 2 at the normal image's position; set the normal first.
    virtual void setSelectedImage(CCNode* image);
    virtual CCNode* getDisabledImage() const { return m_pDisabledImage; }
    /// Child with tag 3 at the normal image's position.
    virtual void setDisabledImage(CCNode* image);
    virtual bool getIsScale() const { return m_bIsScale; }
    virtual void setIsScale(bool scale) { m_bIsScale = scale; }
    /// Disabled with a disabled image: only that one shows; otherwise the
    /// normal image shows and the others hide.
    virtual void updateImagesVisibility();

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    /// Children of this item; not otherwise retained.
    CCNode* m_pNormalImage = nullptr;
    CCNode* m_pSelectedImage = nullptr;
    CCNode* m_pDisabledImage = nullptr;
    bool m_bIsScale = true;
};

}  // namespace engine
