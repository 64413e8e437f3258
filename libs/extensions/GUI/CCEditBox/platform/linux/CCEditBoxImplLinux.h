#pragma once

// The Linux implementation of the edit box's platform side: our own text
// field (through EditBoxImplLinux) in place of the phone's native one, and
// the two engine labels the box shows while it is not being edited. A third
// engine label, the field's display label, draws the field while it is shown.

#include <string>

#include "GUI/CCEditBox/CCEditBoxImpl.h"

namespace engine {
class CCLabelTTF;
}  // namespace engine

namespace engine::extension {

class EditBoxImplLinux;

class CCEditBoxImplLinux : public CCEditBoxImpl {
public:
    explicit CCEditBoxImplLinux(CCEditBox* editBox);
    /// Releases the platform object (its field gives the keyboard up).
    ~CCEditBoxImplLinux() override;

    /// Native frame (0, 0, size x GL scales), halved on a view of content
    /// scale 2; then the labels, in "Helvetica" of two thirds of the height.
    bool initWithSize(const CCSize& size) override;
    /// The field's font at size x GL scale x (halved at content scale 2);
    /// "" or null: the system font. Both labels take name and size.
    void setFont(const char* fontName, int fontSize) override;
    void setFontColor(const ccColor3B& color) override;
    /// Does nothing.
    void setPlaceholderFont(const char* fontName, int fontSize) override {}
    void setPlaceholderFontColor(const ccColor3B& color) override;
    void setInputMode(EditBoxInputMode mode) override;
    void setInputFlag(EditBoxInputFlag flag) override;
    void setMaxLength(int length) override { m_nMaxTextLength = length; }
    int getMaxLength() override { return m_nMaxTextLength; }
    void setReturnType(KeyboardReturnType type) override;
    bool isEditing() override;
    void setText(const char* text) override;
    const char* getText() override;
    void setPlaceHolder(const char* text) override;
    void doAnimationWhenKeyboardMove(float duration, float distance) override;
    void openKeyboard() override;
    void closeKeyboard() override;
    void setPosition(const CCPoint& position) override;
    /// Nothing: the field shows only while editing.
    void setVisible(bool visible) override {}
    /// Stores the size only.
    void setContentSize(const CCSize& size) override { m_tContentSize = size; }
    void setAnchorPoint(const CCPoint& point) override;
    void visit() override {}
    void onEnter() override;

    /// Hides the field and shows the text, or the placeholder when empty.
    void onEndEditing();

    CCLabelTTF* getTextLabel() const { return m_pLabel; }
    CCLabelTTF* getPlaceholderLabel() const { return m_pLabelPlaceHolder; }
    /// The platform object; owned (retained).
    EditBoxImplLinux* getPlatformObject() const { return m_pSysEdit; }

private:
    void initInactiveLabels(const CCSize& size);
    /// Dots for secure text, else the text; cut to the box width minus 10.
    void setInactiveText(const char* text);
    /// Places the field over the box on the view.
    void adjustTextFieldPosition();

    CCLabelTTF* m_pLabel = nullptr;             // child of the box
    CCLabelTTF* m_pLabelPlaceHolder = nullptr;  // child of the box
    CCSize m_tContentSize;
    CCPoint m_obPosition;
    CCPoint m_obAnchorPoint = CCPoint(0.5f, 0.5f);
    EditBoxImplLinux* m_pSysEdit = nullptr;  // retained
    /// UTF-16 units; -1 no limit.
    int m_nMaxTextLength = -1;
    /// The GL view's content scale factor is 2.
    bool m_bInRetinaMode = false;
    std::string m_text;
};

}  // namespace engine::extension
