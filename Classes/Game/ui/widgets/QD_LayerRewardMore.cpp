/*
 * Shows a set of rewards as a horizontally scrolling row in a pop-up. The row comes either from an
 * array of values, through init and onResetWnd, or ready-made through initWithRewardLayer. Both
 * paths put up a touch shield, load the layout and place a scroll view inside the node the layout
 * binds. The confirm button is wired by name while the layout loads and ends in onCommitClicked.
 */
#include "ui/widgets/QD_LayerRewardMore.h"

#include <cstring>

#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "ui/widgets/JN_LayerRewardContainer.h"

QD_LayerRewardMore* QD_LayerRewardMore::create(engine::CCArray* values)
{
    auto* popup = new QD_LayerRewardMore();
    if (!popup->init(values)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

QD_LayerRewardMore::~QD_LayerRewardMore()
{
    releaseMember(m_pValues);
    releaseMember(m_pNodeScroll);
}

bool QD_LayerRewardMore::init(engine::CCArray* values)
{
    if (!QD_LayerWindow::init()) return false;
    // Added before the layout root, so it lies beneath the pop-up's own nodes.
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    m_pValues = engine::CCArray::create();
    // create returns an autoreleased array; this reference keeps it alive until the destructor.
    m_pValues->retain();
    // Copies the entries, so later additions to the caller's array do not show here.
    if (values) m_pValues->addObjectsFromArray(values);
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    onResetWnd();
    return true;
}

bool QD_LayerRewardMore::initWithRewardLayer(JN_LayerRewardContainer* container)
{
    if (!container || !QD_LayerWindow::init()) return false;
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    // The array may exist from an earlier init. While it is empty, onResetWnd returns at once and
    // leaves the ready-made row in place.
    if (!m_pValues) {
        m_pValues = engine::CCArray::create();
        m_pValues->retain();
    }
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // A layout without the scroll node still counts as success; the container is then not shown.
    if (!m_pNodeScroll) return true;
    m_pNodeScroll->removeAllChildrenWithCleanup(true);
    const engine::CCSize& frame = m_pNodeScroll->getContentSize();
    m_pScrollView = engine::extension::CCScrollView::create(frame);
    if (!m_pScrollView) return true;
    m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
    m_pNodeScroll->addChild(m_pScrollView);
    container->setContentSize(frame);
    m_pScrollView->setContainer(container);
    return true;
}

void QD_LayerRewardMore::onResetWnd()
{
    if (!m_pValues || m_pValues->count() == 0 || !m_pNodeScroll) return;
    if (m_pScrollView) {
        m_pScrollView->removeFromParentAndCleanup(true);
        // The pointer is not retained, so it is cleared at once; the early returns below would
        // otherwise leave it pointing at a removed view.
        m_pScrollView = nullptr;
    }
    JN_LayerRewardContainer* row = JN_LayerRewardContainer::create(m_pValues);
    if (!row) return;
    const engine::CCSize& frame = m_pNodeScroll->getContentSize();
    m_pScrollView = engine::extension::CCScrollView::create(frame);
    if (!m_pScrollView) return;
    m_pNodeScroll->addChild(m_pScrollView);
    m_pScrollView->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    // In a frame 600 wide, a row of 450 is widened to 600, while a row of 900 keeps its width and
    // scrolls.
    if (row->getContentSize().width < frame.width)
        row->setContentSize(engine::CCSize(frame.width, row->getContentSize().height));
    m_pScrollView->setContainer(row);
    m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
}

void QD_LayerRewardMore::setCallBack(engine::CCObject* target, engine::CallFuncOSelector selector)
{
    // Both values are stored as given; a null in either one means no call on confirm.
    m_pTarget = target;
    m_pSelector = selector;
}

bool QD_LayerRewardMore::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNodeScroll", node, m_pNodeScroll);
}

engine::CallFuncOSelector QD_LayerRewardMore::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector QD_LayerRewardMore::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // The string has to match the control's selector name in the layout, or the button does
    // nothing.
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerRewardMore::onCommitClicked);
    return nullptr;
}

void QD_LayerRewardMore::onCommitClicked(engine::CCObject* sender, unsigned int)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The tutorial step is completed before the callback runs.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    // Called before popLayer, while the pop-up is still in place.
    if (m_pTarget && m_pSelector) (m_pTarget->*m_pSelector)(sender);
    popLayer(false);
}
