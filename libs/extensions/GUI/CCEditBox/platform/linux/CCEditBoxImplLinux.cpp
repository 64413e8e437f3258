/*
 * Runs the Linux side of an edit box by switching between a text field, visible during editing,
 * and two labels on the box that show the text or placeholder otherwise. The field holds the real
 * text; the labels are refreshed from it when the box enters the scene, when text is set while the
 * field is hidden, and when editing ends. Sizes and positions come in as design units and are
 * converted to the view's own units for the field, while the labels stay in design units. Apart
 * from isEditing and the destructor, the methods rely on initWithSize having succeeded.
 */
#include "GUI/CCEditBox/platform/linux/CCEditBoxImplLinux.h"

#include <cstring>

#include "GUI/CCEditBox/platform/linux/EditBoxImplLinux.h"
#include "cocoa/CCAffineTransform.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/linux/CCEGLView.h"

namespace engine::extension {

namespace {

/// Above everything the button draws.
constexpr int kLabelZOrder = 9999;
/// Points between the box's left edge and its text.
constexpr float kLabelInset = 5.0f;
/// Shown for each byte of secure text while the box is not edited.
constexpr const char* kBoxSecureDot = "\xE2\x97\x8F";
const ccColor3B kPlaceholderColor = {166, 166, 166};

// The anchor at the left middle keeps text starting at the inset and centred vertically: a box 40
// high puts the label at (5, 20). The box's child list keeps the label alive. The size 12 is
// provisional, since initInactiveLabels sets the real font afterwards.
CCLabelTTF* makeLabel(CCEditBox* box, const CCSize& size)
{
    CCLabelTTF* label = CCLabelTTF::create("", "Helvetica", 12);
    label->setAnchorPoint(CCPoint(0, 0.5f));
    label->setPosition(CCPoint(kLabelInset, size.height / 2));
    box->addChild(label, kLabelZOrder);
    return label;
}

}  // namespace

CCEditBoxImpl* createSystemEditBoxImpl(CCEditBox* editBox) { return new CCEditBoxImplLinux(editBox); }

CCEditBoxImplLinux::CCEditBoxImplLinux(CCEditBox* editBox) : CCEditBoxImpl(editBox) {}

CCEditBoxImplLinux::~CCEditBoxImplLinux()
{
    // Null when initWithSize could not make the platform object.
    if (!m_pSysEdit) return;
    // The platform object may outlive this (a pending replay holds it).
    m_pSysEdit->detachFromEditBox();
    m_pSysEdit->release();
}

bool CCEditBoxImplLinux::initWithSize(const CCSize& size)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    m_bInRetinaMode = view->getViewContentScaleFactor() == 2.0f;
    // Design units become view pixels, then points when the content scale is 2. A 300 by 60 box at
    // view scale 2 gives 600 by 120, halved to 300 by 60 in retina mode.
    CCRect frame(0, 0, size.width * view->getScaleX(), size.height * view->getScaleY());
    if (m_bInRetinaMode) {
        frame.size.width /= 2;
        frame.size.height /= 2;
    }
    m_pSysEdit = EditBoxImplLinux::create(frame, this);
    if (!m_pSysEdit) return false;
    // The destructor gives this reference back.
    m_pSysEdit->retain();
    initInactiveLabels(size);
    return true;
}

void CCEditBoxImplLinux::initInactiveLabels(const CCSize& size)
{
    m_pLabel = makeLabel(m_pEditBox, size);
    m_pLabel->setColor(ccWHITE);
    m_pLabel->setVisible(false);
    m_pLabelPlaceHolder = makeLabel(m_pEditBox, size);
    m_pLabelPlaceHolder->setColor(kPlaceholderColor);
    // The field draws itself with a label of the same font and place.
    CCLabelTTF* fieldLabel = makeLabel(m_pEditBox, size);
    // Has to precede setFont below, which reaches this label through the field.
    m_pSysEdit->getTextField()->setDisplayLabel(fieldLabel);

    // Two thirds of the box height, rounded down: a height of 40 gives 26.
    const int fontSize = static_cast<int>(size.height * 2 / 3);
    setFont("Helvetica", fontSize);
    setPlaceholderFont("Helvetica", fontSize);
}

// The field's size is converted to view points, while the labels take the design size: 26 at scale
// 1.5 in retina mode gives the field 19.5. A null or empty name leaves the labels' typeface alone
// and changes just their size. The placeholder label is changed too, so a different font for it
// must be set after this call.
void CCEditBoxImplLinux::setFont(const char* fontName, int fontSize)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const float r = m_bInRetinaMode ? 2.0f : 1.0f;
    const bool named = fontName && *fontName;
    CustomUITextField* field = m_pSysEdit->getTextField();
    field->setFont(named ? fontName : "", static_cast<float>(fontSize) * view->getScaleX() / r);
    for (CCLabelTTF* label : {m_pLabel, m_pLabelPlaceHolder, field->getDisplayLabel()}) {
        if (!label) continue;
        if (named) label->setFontName(fontName);
        label->setFontSize(static_cast<float>(fontSize));
    }
}

void CCEditBoxImplLinux::setFontColor(const ccColor3B& color)
{
    // Channels go from 0..255 to 0..1, so 166 becomes about 0.65; alpha is fixed at opaque.
    m_pSysEdit->getTextField()->setTextColor(ccColor4F{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f});
    m_pLabel->setColor(color);
}

void CCEditBoxImplLinux::setPlaceholderFontColor(const ccColor3B& color) { m_pLabelPlaceHolder->setColor(color); }

// Each call replaces the previous keyboard type. Any, single line and values outside the enum all
// end up with the default keyboard.
void CCEditBoxImplLinux::setInputMode(EditBoxInputMode mode)
{
    using Field = CustomUITextField;
    Field::KeyboardType type = Field::kKeyboardTypeDefault;
    switch (mode) {
        case kEditBoxInputModeEmailAddr: type = Field::kKeyboardTypeEmailAddress; break;
        case kEditBoxInputModeNumeric: type = Field::kKeyboardTypeNumbersAndPunctuation; break;
        case kEditBoxInputModePhoneNumber: type = Field::kKeyboardTypePhonePad; break;
        case kEditBoxInputModeUrl: type = Field::kKeyboardTypeURL; break;
        case kEditBoxInputModeDecimal: type = Field::kKeyboardTypeDecimalPad; break;
        case kEditBoxInputModeAscii: type = Field::kKeyboardTypeASCIICapable; break;
        default: break;
    }
    m_pSysEdit->getTextField()->setKeyboardType(type);
}

// Each flag touches one property of the field, so password followed by sensitive leaves both in
// force. The three capitalisation flags share a property and replace one another. Unknown values
// change nothing.
void CCEditBoxImplLinux::setInputFlag(EditBoxInputFlag flag)
{
    using Field = CustomUITextField;
    Field* field = m_pSysEdit->getTextField();
    switch (flag) {
        case kEditBoxInputFlagPassword: field->setSecureTextEntry(true); break;
        case kEditBoxInputFlagSensitive: field->setAutocorrectionType(Field::kCorrectionNo); break;
        case kEditBoxInputFlagInitialCapsWord: field->setAutocapitalizationType(Field::kCapitalizationWords); break;
        case kEditBoxInputFlagInitialCapsSentence:
            field->setAutocapitalizationType(Field::kCapitalizationSentences);
            break;
        case kEditBoxInputFlagInitialCapsAllCharacters:
            field->setAutocapitalizationType(Field::kCapitalizationAllCharacters);
            break;
        default: break;
    }
}

void CCEditBoxImplLinux::setReturnType(KeyboardReturnType type)
{
    using Field = CustomUITextField;
    Field::ReturnKey key = Field::kReturnKeyDefault;
    switch (type) {
        case kKeyboardReturnTypeDone: key = Field::kReturnKeyDone; break;
        case kKeyboardReturnTypeSend: key = Field::kReturnKeySend; break;
        case kKeyboardReturnTypeSearch: key = Field::kReturnKeySearch; break;
        case kKeyboardReturnTypeGo: key = Field::kReturnKeyGo; break;
        default: break;
    }
    m_pSysEdit->getTextField()->setReturnKeyType(key);
}

bool CCEditBoxImplLinux::isEditing() { return m_pSysEdit && m_pSysEdit->isEditState(); }

void CCEditBoxImplLinux::setText(const char* text)
{
    CustomUITextField* field = m_pSysEdit->getTextField();
    // The field must get the text first, because setInactiveText reads it back from there.
    field->setText(text);
    // While the field is on screen the labels stay hidden and untouched; onEndEditing brings them
    // up to date.
    if (field->isHidden()) {
        setInactiveText(text);
        const bool empty = !text || !*text;
        m_pLabel->setVisible(!empty);
        m_pLabelPlaceHolder->setVisible(empty);
    }
}

const char* CCEditBoxImplLinux::getText()
{
    // The copy keeps the returned pointer valid after later changes to the field, but the next
    // getText call overwrites it.
    m_text = m_pSysEdit->getTextField()->getText();
    return m_text.c_str();
}

void CCEditBoxImplLinux::setPlaceHolder(const char* text)
{
    m_pSysEdit->getTextField()->setPlaceholder(text);
    m_pLabelPlaceHolder->setString(text);
}

void CCEditBoxImplLinux::doAnimationWhenKeyboardMove(float duration, float distance)
{
    // Every box may be told of the keyboard, so just the one being edited slides the view up. A
    // negative distance passes regardless, since editing may be over by the time the keyboard
    // hides.
    if (isEditing() || distance < 0.0f) m_pSysEdit->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
}

void CCEditBoxImplLinux::openKeyboard()
{
    // Both labels go away so that they are not drawn beneath the field's own text.
    m_pLabel->setVisible(false);
    m_pLabelPlaceHolder->setVisible(false);
    m_pSysEdit->getTextField()->setHidden(false);
    m_pSysEdit->openKeyboard();
}

void CCEditBoxImplLinux::closeKeyboard() { m_pSysEdit->closeKeyboard(); }

// The stored point serves setAnchorPoint, which passes it back in; the field's place is computed
// from the box's transform, so the box must have moved already.
void CCEditBoxImplLinux::setPosition(const CCPoint& position)
{
    m_obPosition = position;
    adjustTextFieldPosition();
}

void CCEditBoxImplLinux::setAnchorPoint(const CCPoint& point)
{
    m_obAnchorPoint = point;
    setPosition(m_obPosition);
}

void CCEditBoxImplLinux::onEnter()
{
    // The world transform depends on the box's ancestors, which may have changed since the
    // position was last set.
    adjustTextFieldPosition();
    setInactiveText(getText());
}

void CCEditBoxImplLinux::onEndEditing()
{
    CustomUITextField* field = m_pSysEdit->getTextField();
    // Hiding the field also makes later setText calls update the labels again.
    field->setHidden(true);
    if (field->getText().empty()) {
        m_pLabel->setVisible(false);
        m_pLabelPlaceHolder->setVisible(true);
    } else {
        m_pLabel->setVisible(true);
        m_pLabelPlaceHolder->setVisible(false);
        setInactiveText(getText());
    }
}

// The argument is ignored: the text comes from the field, as dots when entry is secure.
void CCEditBoxImplLinux::setInactiveText(const char* /*text*/)
{
    CustomUITextField* field = m_pSysEdit->getTextField();
    const std::string& current = field->getText();
    if (field->isSecureTextEntry()) {
        std::string dots;
        for (size_t i = 0; i < current.size(); ++i) dots += kBoxSecureDot;
        m_pLabel->setString(dots.c_str());
    } else {
        m_pLabel->setString(current.c_str());
    }
    // Text wider than the box (less the insets) is cut on the right.
    const float maxWidth = m_pEditBox->getContentSize().width - 2 * kLabelInset;
    CCRect rect = m_pLabel->getTextureRect();
    if (rect.size.width > maxWidth) {
        // A box 200 wide leaves 190 for text, so a 250 wide label is cut to 190. Boxes narrower
        // than both insets give 0 rather than a negative width.
        rect.size.width = maxWidth > 0 ? maxWidth : 0;
        m_pLabel->setTextureRect(rect);
    }
}

// Finds the box's top left corner in window coordinates. World y grows upwards and window y
// downwards, so the top edge is scaled, shifted by the viewport origin and subtracted from the
// frame height. With scale 2, no viewport offset and a frame height of 640, a box at (50, 100)
// that is 40 high gives x 100 and y 640 - 280 = 360, halved to (50, 180) in retina mode.
void CCEditBoxImplLinux::adjustTextFieldPosition()
{
    const CCSize size = m_pEditBox->getContentSize();
    const CCRect rect =
        CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), m_pEditBox->nodeToWorldTransform());
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const CCRect& viewport = view->getViewPortRect();
    float x = rect.origin.x * view->getScaleX() + viewport.origin.x;
    float y = (rect.origin.y + rect.size.height) * view->getScaleY() + viewport.origin.y;
    y = view->getFrameSize().height - y;
    if (m_bInRetinaMode) {
        x /= 2;
        y /= 2;
    }
    m_pSysEdit->setPosition(CCPoint(x, y));
}

}  // namespace engine::extension
