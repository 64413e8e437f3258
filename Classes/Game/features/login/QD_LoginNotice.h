#pragma once

#include "ui/frame/QD_LayerWindowEx.h"

namespace engine {
class CCScene;
}
class RichBox;

/// The login notice ("ccbfiles/gui_warning_login.ccbi"): the title notice in
/// "Title" and the content notice in "Content" as rich-text boxes of their
/// containers' sizes (a longer text scrolls, and the container's two arrows
/// show), and the button that enters the game. Shown as its own scene when
/// the loading barrier completes.
class QD_LoginNotice : public QD_LayerWindowEx {
public:
    /// A new scene holding one notice window; autoreleased; null on failure.
    static engine::CCScene* scene();
    /// Autoreleased; null when the layout cannot be read.
    static QD_LoginNotice* create();
    ~QD_LoginNotice() override;

    /// Both boxes from the notice data (server markup, shown as markup).
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Makes the two boxes and puts them into their containers.
    void onInitDidFinish() override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Replaces the running scene with the main scene.
    void onClickEnterGame(engine::CCObject* sender, unsigned int event);

    RichBox* getTitleBox() const { return m_pTitleBox; }
    RichBox* getContentBox() const { return m_pContentBox; }
    engine::CCNode* getTopUp() const { return m_pTopUp; }
    engine::CCNode* getTopDown() const { return m_pTopDown; }
    engine::CCNode* getNoticeUp() const { return m_pNoticeUp; }
    engine::CCNode* getNoticeDown() const { return m_pNoticeDown; }

private:
    QD_LoginNotice();
    /// Fills `box` with `text` at the container's size; the arrows show when
    /// the laid-out text is taller than the container.
    static void showNotice(RichBox* box, engine::CCNode* container, const std::string& text, engine::CCNode* up,
                           engine::CCNode* down);

    engine::CCNode* m_pTitle = nullptr;        // retained
    engine::CCNode* m_pContent = nullptr;      // retained
    engine::CCNode* m_pTopUp = nullptr;        // retained
    engine::CCNode* m_pTopDown = nullptr;      // retained
    engine::CCNode* m_pNoticeUp = nullptr;     // retained
    engine::CCNode* m_pNoticeDown = nullptr;   // retained
    RichBox* m_pTitleBox = nullptr;            // child of m_pTitle
    RichBox* m_pContentBox = nullptr;          // child of m_pContent
};
