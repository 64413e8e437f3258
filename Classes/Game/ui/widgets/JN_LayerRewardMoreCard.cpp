/*
 * Shows a row of reward cards inside a horizontal scroll view that takes the place of the
 * container node's own children. create runs init first, which loads the layout, binds the member
 * nodes and builds the scroll view; only then can setRewardData put a card row into it. Without
 * the container node or the scroll view, init still succeeds and setRewardData does nothing, so
 * the pop-up opens without cards.
 */
#include "ui/widgets/JN_LayerRewardMoreCard.h"

#include <cstring>

#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/widgets/JN_LayerRewardCardContainer.h"

JN_LayerRewardMoreCard* JN_LayerRewardMoreCard::create(engine::CCArray* details)
{
    auto* popup = new JN_LayerRewardMoreCard();
    if (!popup->init()) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    // Its outcome is not reported: an empty list gives a pop-up without cards, not null.
    popup->setRewardData(details);
    return popup;
}

JN_LayerRewardMoreCard::~JN_LayerRewardMoreCard()
{
    releaseMember(m_pRewardContainer);
    releaseMember(m_pNodeCrit);
    releaseMember(m_pScrollView);
}

bool JN_LayerRewardMoreCard::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    // The shield first, so the role header and the command bar stay usable.
    if (JN_LayerShielding* shield = NSGameHelper::createDisableTouchLayer12()) addChild(shield);
    addChild(root);
    if (!m_pRewardContainer) return true;  // logged by the binder; nothing to scroll in
    m_pScrollView = engine::extension::CCScrollView::create(m_pRewardContainer->getContentSize());
    if (!m_pScrollView) return true;
    // This reference belongs to the member and is given back in the destructor, apart from the one
    // the parent node takes in addChild.
    m_pScrollView->retain();
    m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
    m_pRewardContainer->removeAllChildrenWithCleanup(true);
    m_pRewardContainer->addChild(m_pScrollView);
    return true;
}

void JN_LayerRewardMoreCard::setRewardData(engine::CCArray* details)
{
    if (!details || details->count() == 0 || !m_pScrollView || !m_pRewardContainer) return;
    JN_LayerRewardCardContainer* row = JN_LayerRewardCardContainer::create(details);
    if (!row) return;
    // Asks for the view's width: in a view of 500, three cards of 100 start at x = 100, while
    // seven keep their 700 and can be scrolled.
    row->setContentSize(m_pRewardContainer->getContentSize());
    m_pScrollView->setContainer(row);
}

void JN_LayerRewardMoreCard::setCritVisable(bool visible)
{
    if (m_pNodeCrit) m_pNodeCrit->setVisible(visible);
}

bool JN_LayerRewardMoreCard::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pRewardContainer", node, m_pRewardContainer) ||
           bindMember(name, "m_pNodeCrit", node, m_pNodeCrit);
}

engine::CallFuncOSelector JN_LayerRewardMoreCard::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector JN_LayerRewardMoreCard::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerRewardMoreCard::onCommitClicked);
    return nullptr;
}

void JN_LayerRewardMoreCard::onCommitClicked(engine::CCObject*, unsigned int)
{
    // The parent may hold the last reference, so this window can be destroyed by the call and no
    // member may be touched after it.
    if (getParent()) removeFromParentAndCleanup(true);
}
