/*
 * Shows the login notice as a scene of its own and leads from there to the main scene. Two
 * rich-text boxes are made once the layout is bound, and each reset fills them from the shared
 * notice data. The layout must therefore be bound before onInitDidFinish, and onInitDidFinish must
 * run before onResetWnd, or a reset has no boxes to fill.
 */
#include "features/login/QD_LoginNotice.h"

#include <cstring>

#include "CCDirector.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/RichBox.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/login/QD_PublicNoticeData.h"
#include "ui/frame/MainSceneNavigator.h"
#include "platform/CCCommon.h"

engine::CCScene* QD_LoginNotice::scene()
{
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return nullptr;
    QD_LoginNotice* notice = create();
    if (!notice) return nullptr;
    scene->addChild(notice);
    return scene;
}

QD_LoginNotice* QD_LoginNotice::create()
{
    auto* window = new QD_LoginNotice();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    // The reference from new passes to the autorelease pool, so a caller keeps the window by
    // adding it to a parent, as scene() does.
    window->autorelease();
    return window;
}

QD_LoginNotice::QD_LoginNotice() { setWndccb("ccbfiles/gui_warning_login.ccbi"); }

// Releases the six bound nodes only. The two boxes belong to their containers as children and must
// not be released here.
QD_LoginNotice::~QD_LoginNotice()
{
    releaseMember(m_pTitle);
    releaseMember(m_pContent);
    releaseMember(m_pTopUp);
    releaseMember(m_pTopDown);
    releaseMember(m_pNoticeUp);
    releaseMember(m_pNoticeDown);
}

bool QD_LoginNotice::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "Content", node, m_pContent) || bindMember(name, "Title", node, m_pTitle) ||
           bindMember(name, "m_pTopUp", node, m_pTopUp) || bindMember(name, "m_pTopDown", node, m_pTopDown) ||
           bindMember(name, "m_pNoticeUp", node, m_pNoticeUp) ||
           bindMember(name, "m_pNoticeDown", node, m_pNoticeDown);
}

void QD_LoginNotice::onInitDidFinish()
{
    m_pTitleBox = RichBox::create();
    m_pContentBox = RichBox::create();
    // From here on the container owns its box; the class adds no reference of its own.
    if (m_pContent && m_pContentBox) m_pContent->addChild(m_pContentBox);
    if (m_pTitle && m_pTitleBox) m_pTitle->addChild(m_pTitleBox);
    // Boxes without a container are not kept: nothing would show them.
    if (!m_pContent) m_pContentBox = nullptr;
    if (!m_pTitle) m_pTitleBox = nullptr;
    QD_LayerWindowEx::onInitDidFinish();
}

engine::ControlSelector QD_LoginNotice::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name || std::strcmp(name, "onClickEnterGame") != 0) return nullptr;
    return static_cast<engine::ControlSelector>(&QD_LoginNotice::onClickEnterGame);
}

void QD_LoginNotice::showNotice(RichBox* box, engine::CCNode* container, const std::string& text,
                                engine::CCNode* up, engine::CCNode* down)
{
    if (!box || !container) return;
    sRbfContent* content = box->getRbContent();
    content->text = text;
    content->width = container->getContentSize().width;
    content->height = container->getContentSize().height;
    content->scrollable = 1;
    // The text and sizes must be set before this call, and the height is measured after it.
    box->reparse();
    engine::CCLog("login notice: %s", text.c_str());
    // With a container 300 high, a laid-out text of 420 shows both arrows, while one of exactly
    // 300 hides them.
    const bool taller = box->calculateRealHeight() > container->getContentSize().height;
    if (up) up->setVisible(taller);
    if (down) down->setVisible(taller);
}

void QD_LoginNotice::onResetWnd()
{
    QD_PublicNoticeData* notices = QD_PublicNoticeData::getInstance();
    showNotice(m_pContentBox, m_pContent, notices->getContentNotice(), m_pNoticeUp, m_pNoticeDown);
    showNotice(m_pTitleBox, m_pTitle, notices->getTopNotice(), m_pTopUp, m_pTopDown);
}

void QD_LoginNotice::onClickEnterGame(engine::CCObject*, unsigned int)
{
    // If no main scene can be made, the notice simply stays and the button can be pressed again.
    if (engine::CCScene* main = MainSceneNavigator::newMainScene()) engine::CCDirector::sharedDirector()->replaceScene(main);
}
