/*
 * Shows a modal box that asks for one short text and hands the cleaned result to a receiver. While
 * init() reads the layout, the reader calls back into the box to bind the title, button and field,
 * so touch priorities can be set only afterwards. The caller then uses set() to fill in the texts
 * and the receiver. Text passes through cleanInput() when editing ends and again on confirm, which
 * delivers it and takes the box off its parent.
 */
#include "ui/frame/QD_MessageBox5.h"

#include <cstring>

#include "CCDirector.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/ModalDimming.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageEditDeleate.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemSprite.h"

using engine::extension::CCControlButton;

namespace {

/// Bytes of the UTF-8 sequence starting at `text`, or 0 when it is invalid or cut.
std::size_t sequenceLength(const unsigned char* text, std::size_t left)
{
    // The high bits of the lead byte give the length and its low bits begin the code point: 0xE2
    // matches 0xE0 under the mask 0xF0, so it announces 3 bytes and contributes 2. A stray
    // continuation byte such as 0x80 matches no case and yields 0.
    const unsigned char lead = text[0];
    std::size_t length = 0;
    unsigned int codePoint = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) { length = 2; codePoint = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; codePoint = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; codePoint = lead & 0x07; }
    else return 0;
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (length > left) return 0;
    // Each following byte must look like 10xxxxxx and adds six bits: for E2 80 86 the value goes
    // 0x2, 0x80, 0x2006.
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (text[i] & 0x3F);
    }
    // Smallest code point that needs each length, indexed by the length itself. It rejects
    // overlong forms: C0 80 decodes to 0, below the 0x80 required for two bytes. The second half
    // of the test refuses values past the Unicode range and the UTF-16 surrogates.
    static const unsigned int kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

}  // namespace

// Counts code points, not bytes, so 24 characters may take up to 96 bytes. For "a", U+2006, "b"
// the result is "ab" with a count of 2, because a dropped space does not use up the limit.
std::string QD_MessageBox5::cleanInput(const char* text)
{
    std::string clean;
    if (!text) return clean;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const std::size_t total = std::char_traits<char>::length(text);
    int characters = 0;
    for (std::size_t i = 0; i < total && characters < kMaxCharacters;) {
        const std::size_t length = sequenceLength(bytes + i, total - i);
        // Whatever was collected before the bad sequence is kept and returned.
        if (length == 0) break;
        // The length test comes first, so the two bytes after the lead are read only when they are
        // known to exist.
        const bool sixPerEmSpace = length == 3 && bytes[i] == 0xE2 && bytes[i + 1] == 0x80 && bytes[i + 2] == 0x86;
        if (!sixPerEmSpace) {
            clean.append(text + i, length);
            ++characters;
        }
        i += length;
    }
    return clean;
}

QD_MessageBox5* QD_MessageBox5::create() { return createWithInit<QD_MessageBox5>(); }

QD_MessageBox5::~QD_MessageBox5()
{
    // The field belongs to the layout, which the base class lets go after this body has run, so it
    // must forget its delegate while the box still exists.
    if (m_pInput) m_pInput->setDelegate(nullptr);
    releaseMember(m_title);
    releaseMember(m_onOk2);
    if (m_pReceiverObject) m_pReceiverObject->release();
}

void QD_MessageBox5::onEnter()
{
    engine::CCLayer::onEnter();
    ModalDimming::markDimming(this);
}

bool QD_MessageBox5::init()
{
    if (!engine::CCLayer::init()) return false;
    // An invisible item over the whole window swallows the touches that reach
    // the menus' priority, so nothing below the box is pressed.
    const engine::CCSize window = engine::CCDirector::hasSharedDirector()
                                      ? engine::CCDirector::sharedDirector()->getWinSize()
                                      : engine::CCSize(640, 960);
    // Both nodes are empty and draw nothing; their window size is what gives the item its touch
    // area.
    engine::CCNode* normal = engine::CCNode::create();
    engine::CCNode* selected = engine::CCNode::create();
    normal->setContentSize(window);
    selected->setContentSize(window);
    engine::CCMenuItemSprite* blocker = engine::CCMenuItemSprite::create(normal, selected);
    // A menu item is anchored at its centre, so a 640 x 960 window puts it at (320, 480). The menu
    // itself moves to the origin, because a new menu otherwise starts at the window's centre and
    // would shift the item.
    blocker->setPosition(engine::CCPoint(window.width / 2, window.height / 2));
    engine::CCMenu* menu = engine::CCMenu::create(blocker);
    menu->setPosition(engine::CCPoint(0, 0));
    // Served before the windows below (menus at 0) but after the box's own
    // button and field, which take their touches at the pop-ups' priority.
    menu->setTouchPriority(popup::kTouchPriority + 1);
    addChild(menu);
    setTouchEnabled(false);
    // Passing the box as owner makes the reader call onAssignCCBMemberVariable() and
    // onResolveCCBCCControlSelector() during this call. Members the layout does not supply stay
    // null, hence the checks below.
    engine::CCNode* root = readLayout("ccbfiles/gui_warning_editbox.ccbi", this);
    if (!root) return false;
    addChild(root, 0);
    if (m_onOk2) m_onOk2->setTouchPriority(popup::kTouchPriority);
    if (m_pInput) m_pInput->setTouchPriority(popup::kTouchPriority);
    return true;
}

bool QD_MessageBox5::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The field is accepted by name whatever the target is, while the other two members must be
    // addressed to this box. A node that is not an edit box is declined and m_pInput stays as it
    // was.
    if (name && std::strcmp(name, "Account") == 0) {
        auto* field = dynamic_cast<engine::extension::CCEditBox*>(node);
        if (!field) return false;
        field->setMaxLength(kMaxCharacters);
        field->setFontColor(engine::ccColor3B{255, 255, 255});
        field->setDelegate(this);
        m_pInput = field;
        return true;
    }
    if (target != this) return false;
    return bindMember(name, "m_title", node, m_title) || bindMember(name, "m_onOk2", node, m_onOk2);
}

engine::ControlSelector QD_MessageBox5::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target == this && name && std::strcmp(name, "onConfirmClicked2") == 0)
        return static_cast<engine::ControlSelector>(&QD_MessageBox5::onConfirmClicked2);
    return nullptr;
}

void QD_MessageBox5::set(const char* title, const char* placeholder, const char* buttonText,
                         QD_MessageEditDeleate* receiver)
{
    auto* object = dynamic_cast<engine::CCObject*>(receiver);
    // The new receiver is retained before the old one is released, so passing the same object
    // twice cannot destroy it in between.
    if (object) object->retain();
    if (m_pReceiverObject) m_pReceiverObject->release();
    m_pReceiverObject = object;
    m_pReceiver = receiver;
    if (m_title) m_title->setString(title ? title : "");
    if (m_onOk2) {
        // The button keeps a title per state, so the same text is written for all three; otherwise
        // the caption could change while it is pressed.
        for (unsigned int state : {engine::extension::CCControlStateNormal,
                                   engine::extension::CCControlStateHighlighted,
                                   engine::extension::CCControlStateSelected})
            m_onOk2->setTitleForState(engine::CCString::create(buttonText ? buttonText : ""), state);
    }
    if (m_pInput) m_pInput->setPlaceHolder(placeholder ? placeholder : "");
}

void QD_MessageBox5::editBoxEditingDidEnd(engine::extension::CCEditBox* editBox)
{
    if (!editBox) return;
    const std::string clean = cleanInput(editBox->getText());
    // Writes back only when cleaning changed something; a null text counts as empty in the
    // comparison.
    if (clean != (editBox->getText() ? editBox->getText() : "")) editBox->setText(clean.c_str());
}

void QD_MessageBox5::onConfirmClicked2(engine::CCObject*, unsigned int)
{
    retain();  // the receiver may change the scene
    if (m_pReceiver && m_pInput) {
        // Cleaned again here, so the receiver gets the filtered text even if the end of editing
        // was not reported first. The pointer is valid only during the call, so a receiver that
        // keeps the text must copy it.
        const std::string text = cleanInput(m_pInput->getText());
        m_pReceiver->setString(text.c_str());
    }
    // The receiver may already have taken the box off its parent. The release below can destroy
    // the box, so no member may be used after it.
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}
