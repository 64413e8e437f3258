/*
 * Assembles the rank window from its layout, a scrolling list of the top ranks and one extra row
 * for the player. Loading the layout binds the two holder nodes through onAssignCCBMemberVariable,
 * so it has to come before either is filled. The list and the own row are optional: the window
 * also opens when they cannot be made.
 */
#include "features/treasurehouse/QD_LayerKingStoreHouseRank.h"

#include <cstring>

#include "GUI/CCScrollView/CCScrollView.h"
#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "features/treasurehouse/QD_LayerKingHouseRankList.h"
#include "features/treasurehouse/QD_NodeKingHouseRankUint.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"

QD_LayerKingStoreHouseRank* QD_LayerKingStoreHouseRank::create()
{
    return createWithInit<QD_LayerKingStoreHouseRank>();
}

QD_LayerKingStoreHouseRank::~QD_LayerKingStoreHouseRank()
{
    // Only the two bound nodes are released here; m_pList is left to the scroll view that contains
    // it.
    releaseMember(m_pScoller);
    releaseMember(selfranknode);
}

bool QD_LayerKingStoreHouseRank::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    m_pList = QD_LayerKingHouseRankList::create();
    // The list is null while the store has no ranks, and then no scroll view is made.
    if (m_pList && m_pScoller) {
        const engine::CCSize view = m_pScoller->getContentSize();
        auto* scroll = engine::extension::CCScrollView::create(view, m_pList);
        if (scroll) {
            scroll->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pScoller->addChild(scroll);
            // Aligns the top of the list with the top of the view. A view 400 high with a list of
            // 1000 gives y = -600, so the first rank shows; a list of 300 gives y = 100.
            m_pList->setPosition(engine::CCPoint(0, view.height - m_pList->getContentSize().height));
        }
    }
    p_treaHouse_ranker self;
    QD_KingTreasuresEventManager::getInstance()->querySelfRankInfo(self);
    if (QD_NodeKingHouseRankUint* row = QD_NodeKingHouseRankUint::create(&self))
        if (selfranknode) selfranknode->addChild(row);
    onResetWnd();
    return true;
}

bool QD_LayerKingStoreHouseRank::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                           engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return bindMember(name, "m_pScoller", node, m_pScoller) || bindMember(name, "selfranknode", node, selfranknode);
}

engine::CallFuncOSelector QD_LayerKingStoreHouseRank::onResolveCCBCCMenuItemSelector(engine::CCObject*,
                                                                                    const char* name)
{
    // The null check has to precede strcmp, which must not get a null pointer.
    if (name && std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerKingStoreHouseRank::onCloseClick);
    return nullptr;
}

void QD_LayerKingStoreHouseRank::onCloseClick(engine::CCObject*) { removeFromParentAndCleanup(true); }
