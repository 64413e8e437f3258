/*
 * Reveals a batch of rewards one after another inside a vertical scroll view. init has to come
 * first, because it loads the layout and makes the scroll view; setRewardContainer then stores the
 * array and starts onResetWnd, which builds the rows hidden and gives them delayed actions. Those
 * actions end in onMoveEnd, which scrolls the list and counts the landed rows until the closing
 * button may appear. The two share m_fOffset: onResetWnd sets it to the top of the list and
 * onMoveEnd moves it on from there.
 */
#include "features/activities/QD_LayerBlessTenTimes.h"

#include <cstring>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCDelayTime.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RewardData.h"
#include "features/activities/QD_NodeBlessOnce.h"

QD_LayerBlessTenTimes* QD_LayerBlessTenTimes::create() { return createWithInit<QD_LayerBlessTenTimes>(); }

QD_LayerBlessTenTimes::~QD_LayerBlessTenTimes()
{
    // The array and the two layout nodes are released here; m_pScroll and m_pContainer belong to
    // the node tree and are not.
    if (m_pRewards) m_pRewards->release();
    releaseMember(m_pNodeScrollView);
    releaseMember(m_pNodeClickOk);
}

bool QD_LayerBlessTenTimes::init()
{
    if (!QD_LayerWindow::init()) return false;
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) {
        const engine::CCSize size = getContentSize();
        shield->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
        addChild(shield);
    }
    if (engine::CCNode* root = loadResource(kLayout)) addChild(root);
    else engine::CCLog("[ccb load failed]:%s", kLayout);
    // The layout's node gives the visible area. Without it there is no scroll view, and onResetWnd
    // skips the rows and just shows the button.
    if (m_pNodeScrollView) {
        m_pScroll = engine::extension::CCScrollView::create(m_pNodeScrollView->getContentSize());
        if (m_pScroll) {
            m_pScroll->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pNodeScrollView->addChild(m_pScroll);
        }
    }
    if (m_pNodeClickOk) m_pNodeClickOk->setVisible(false);
    return true;
}

bool QD_LayerBlessTenTimes::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return bindMember(name, "node_scrollview", node, m_pNodeScrollView) ||
           bindMember(name, "NodeClickOk", node, m_pNodeClickOk);
}

engine::ControlSelector QD_LayerBlessTenTimes::onResolveCCBCCControlSelector(engine::CCObject*, const char* name)
{
    if (name && std::strcmp(name, "onOverClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerBlessTenTimes::onOverClick);
    return nullptr;
}

void QD_LayerBlessTenTimes::setRewardContainer(engine::CCArray* rewards)
{
    // Retaining before releasing keeps the array alive when the same one is passed again. Null is
    // accepted and counts as no rewards.
    if (rewards) rewards->retain();
    if (m_pRewards) m_pRewards->release();
    m_pRewards = rewards;
    m_nCount = rewards ? rewards->count() : 0;
    onResetWnd();
}

void QD_LayerBlessTenTimes::onResetWnd()
{
    m_nLanded = 0;
    // Without draws there is nothing to wait for: the window can close at once.
    if (m_nCount == 0 || !m_pScroll) {
        if (m_pNodeClickOk) m_pNodeClickOk->setVisible(true);
        return;
    }
    const unsigned int n = m_nCount;
    QD_NodeBlessOnce* sample = QD_NodeBlessOnce::create();
    const engine::CCSize row = sample ? sample->getNodeSize() : engine::CCSize(0, 0);
    const float w = row.width, h = row.height;
    m_pContainer = engine::CCLayer::create();
    m_pContainer->setContentSize(engine::CCSize(w, h * static_cast<float>(n)));
    // Tags run against the blessing numbers: with n = 10, blessing 10 gets tag 0 and blessing 1
    // gets tag 9. The loop below relies on this to turn a tag back into a place.
    for (unsigned int a = n; a >= 1; --a) {
        QD_NodeBlessOnce* bless = QD_NodeBlessOnce::create();
        if (!bless) continue;
        bless->setRewardData(dynamic_cast<QD_RewardData*>(m_pRewards->objectAtIndex(a - 1)),
                             static_cast<unsigned short>(a));
        m_pContainer->addChild(bless, 0, static_cast<int>(n - a));
    }
    m_pScroll->setContainer(m_pContainer);
    const float view = m_pScroll->getViewSize().height;
    // This offset puts the container's top edge at the view's top. With a view of 400 and ten rows
    // of 100 it is 400 - 1000 = -600.
    m_fOffset = view - m_pContainer->getContentSize().height;
    m_pScroll->setContentOffset(engine::CCPoint(0, m_fOffset), false);

    const float top = m_pContainer->getContentSize().height;
    for (unsigned int t = 0; t < n; ++t) {
        engine::CCNode* bless = m_pContainer->getChildByTag(static_cast<int>(t));
        if (!bless) continue;
        const float place = static_cast<float>(n - 1 - t);
        bless->setPosition(engine::CCPoint(w / 2, -2 * h));
        bless->setVisible(false);
        // With n = 10, tag 9 has place 0 and starts at once towards the top slot; tag 0 has place
        // 9, waits 4.5 s and lands in the bottom slot. A move takes 0.7 s, longer than the gap, so
        // neighbouring rows overlap in flight.
        bless->runAction(engine::CCSequence::create(
            engine::CCDelayTime::create(place * kRowGap), engine::CCShow::create(),
            engine::CCMoveTo::create(kMoveSeconds, engine::CCPoint(w / 2, top - place * h - h / 2)),
            engine::CCCallFuncN::create(this, static_cast<engine::CallFuncNSelector>(&QD_LayerBlessTenTimes::onMoveEnd))));
    }
}

void QD_LayerBlessTenTimes::onMoveEnd(engine::CCNode* row)
{
    auto* bless = dynamic_cast<QD_NodeBlessOnce*>(row);
    if (!bless || !m_pScroll) return;
    const unsigned int a = bless->getBlessTimes();
    const float h = bless->getNodeSize().height;
    // Scrolling starts with the first row that would end below the view. For a view of 400 and
    // rows of 100 that is row 5, and rows 5 to 10 bring the offset from -600 to 0. A row landing
    // during a drag leaves both the list and m_fOffset alone, so the player's finger wins.
    if (!m_pScroll->isDragging() && static_cast<float>(a) * h > m_pScroll->getViewSize().height) {
        m_fOffset += h;
        m_pScroll->setContentOffset(engine::CCPoint(0, m_fOffset), false);
    }
    // The OK button shows with the last row, however many there are.
    if (++m_nLanded >= m_nCount && m_pNodeClickOk) m_pNodeClickOk->setVisible(true);
}

void QD_LayerBlessTenTimes::onOverClick(engine::CCObject*, unsigned int) { popLayer(false); }
