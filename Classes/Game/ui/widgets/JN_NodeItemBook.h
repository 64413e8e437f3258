#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

// A small cell of one item: picture, head frame and the name ("%s*%d" with
// the count when it is not 0), from "ccbfiles/obj_item_suit1.ccbi". Suit
// panels light a cell with activateSuitEffective. The base of the reward
// cells.
class JN_NodeItemBook : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_item_suit1.ccbi";
    /// Tag of the suit effect inside the frame.
    static constexpr int kSuitEffectTag = 10;

    /// Autoreleased; null when the layout cannot be read.
    static JN_NodeItemBook* create(unsigned short itemId, unsigned int count);
    ~JN_NodeItemBook() override;

    /// Reads the class's layout and adds it, stores id and count and fills
    /// the cell; false when the layout cannot be read.
    using QD_LayerWindow::init;
    virtual bool init(unsigned short itemId, unsigned int count);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Adds the suit effect ("ccbfiles/efc_taozhuang_01.ccbi", its "Default
    /// Timeline" running) at the frame's centre, once: nothing when the frame
    /// already carries it.
    void activateSuitEffective();

    engine::CCSprite* getIcon() const { return m_pItemIcon; }
    engine::CCSprite* getFrame() const { return m_pItemFrame; }
    engine::CCLabelTTF* getNameLabel() const { return m_pItemName; }

protected:
    /// The shared init over `layout`.
    bool initWithLayout(const char* layout, unsigned short itemId, unsigned int count);
    /// "%s*%d" of the label's text and the count, when the count is not 0 and
    /// the label has a text.
    void appendCount();

    engine::CCSprite* m_pItemIcon = nullptr;   // retained
    engine::CCSprite* m_pItemFrame = nullptr;  // retained
    engine::CCLabelTTF* m_pItemName = nullptr; // retained
    uint16_t m_nTemplateID = 0;
    uint32_t m_nCount = 0;
};
