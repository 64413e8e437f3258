#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCMenu;
}
class QD_ChatData;
class RichBox;

// One chat line of the chat window: the message put through its chat
// template into one rich-text line. The emperor's lines use template 2, the
// player's own template 1, everyone else's template 0. The sender's name,
// location and text are other players' words: they are escaped before they
// go into the markup, so they can neither style nor forge a line. Tapping a
// line of another player opens that player's board on the chat window.
class QD_NodeChatInformation : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_chat_information.ccbi";
    /// Where the line sits in the row, and how much narrower than the row it is.
    static constexpr float kTextY = 5;
    static constexpr float kTextMargin = 28;

    /// Autoreleased cell; `message` may be null (the row stays as laid out).
    static QD_NodeChatInformation* create(QD_ChatData* message);
    ~QD_NodeChatInformation() override;

    using QD_LayerWindow::init;
    bool init(QD_ChatData* message);
    /// The row size: the layout root's content size.
    engine::CCSize getNodeSize() const;

    /// The template id for a message: 2 for the emperor, 1 for the player's
    /// own role, else 0.
    static int templeteIdFor(const QD_ChatData& message);
    /// The rich-text line of a message.
    static std::string formatLine(const QD_ChatData& message);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Another player's line opens their board on the chat window.
    void onClickRole(engine::CCObject* sender);

    QD_ChatData* getMessage() const { return m_pMessage; }
    RichBox* getRichBox() const { return m_pRichBox; }
    engine::CCNode* getRoot() const { return m_pRoot; }

private:
    /// Replaces the row's transparent touch images by empty areas of their size.
    void clearTouchArt();

    engine::CCNode* m_pRoot = nullptr;         // child
    QD_ChatData* m_pMessage = nullptr;         // retained
    RichBox* m_pRichBox = nullptr;             // child of the root
    engine::CCMenu* m_pMenu = nullptr;         // not kept
};
