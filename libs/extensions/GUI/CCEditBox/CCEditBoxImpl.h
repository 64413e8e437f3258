#pragma once

// The platform side of an edit box: the native text field and the two
// labels shown while the box is not being edited.

#include "GUI/CCEditBox/CCEditBox.h"

namespace engine::extension {

class CCEditBoxImpl {
public:
    explicit CCEditBoxImpl(CCEditBox* editBox) : m_pEditBox(editBox) {}
    virtual ~CCEditBoxImpl() = default;
    CCEditBoxImpl(const CCEditBoxImpl&) = delete;
    CCEditBoxImpl& operator=(const CCEditBoxImpl&) = delete;

    /// Makes the native field for a box of this size (design units); false
    /// when it cannot.
    virtual bool initWithSize(const CCSize& size) = 0;
    virtual void setFont(const char* fontName, int fontSize) = 0;
    virtual void setFontColor(const ccColor3B& color) = 0;
    virtual void setPlaceholderFont(const char* fontName, int fontSize) = 0;
    virtual void setPlaceholderFontColor(const ccColor3B& color) = 0;
    virtual void setInputMode(EditBoxInputMode mode) = 0;
    virtual void setInputFlag(EditBoxInputFlag flag) = 0;
    virtual void setMaxLength(int length) = 0;
    virtual int getMaxLength() = 0;
    virtual void setReturnType(KeyboardReturnType type) = 0;
    virtual bool isEditing() = 0;
    virtual void setText(const char* text) = 0;
    /// UTF-8, owned by the implementation.
    virtual const char* getText() = 0;
    virtual void setPlaceHolder(const char* text) = 0;
    /// Seconds and design units; moves the view only for the box being
    /// edited or to slide it back (negative distance).
    virtual void doAnimationWhenKeyboardMove(float duration, float distance) = 0;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;
    virtual void setPosition(const CCPoint& position) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setContentSize(const CCSize& size) = 0;
    virtual void setAnchorPoint(const CCPoint& point) = 0;
    virtual void visit() = 0;
    virtual void onEnter() = 0;

    void setDelegate(CCEditBoxDelegate* delegate) { m_pDelegate = delegate; }
    CCEditBoxDelegate* getDelegate() const { return m_pDelegate; }
    CCEditBox* getCCEditBox() const { return m_pEditBox; }

protected:
    CCEditBoxDelegate* m_pDelegate = nullptr;  // not retained
    CCEditBox* m_pEditBox = nullptr;           // not owned: the box owns this
};

/// The implementation of this platform for a box; owned by the caller.
CCEditBoxImpl* createSystemEditBoxImpl(CCEditBox* editBox);

}  // namespace engine::extension
