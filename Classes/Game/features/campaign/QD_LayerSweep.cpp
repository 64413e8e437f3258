/*
 * Plays back the rewards of a finished sweep as a timed list. init takes the records, builds a
 * hidden row for each run inside a scroll view and gives it a delayed action that shows it and
 * calls showOver. showOver scrolls to the new row and, at the last one, calls showEnd, which
 * enables the menu disabled until then. Row tags carry the run index between init and showOver, so
 * they must stay equal to it.
 */
#include "features/campaign/QD_LayerSweep.h"

#include <cstring>

#include "actions/CCCallFuncN.h"
#include "actions/CCDelayTime.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "features/campaign/QD_NodeSweepUnit.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/QD_RoleData.h"

namespace {
// Lower values receive touches first: with a shielding priority of p, the blocker takes p - 1 and
// this window's own controls p - 2.
constexpr int kBlockerTouchPriority = JN_LayerShielding::kTouchPriority - 1;
constexpr int kOwnTouchPriority = kBlockerTouchPriority - 1;
}  // namespace

QD_LayerSweep* QD_LayerSweep::create(p_reward* rewards, uint16_t count)
{
    auto* window = new QD_LayerSweep();
    if (!window->init(rewards, count)) {
        // This release runs the destructor, which frees the records init had already taken over.
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerSweep::~QD_LayerSweep()
{
    releaseMember(m_pScrollView);
    releaseMember(m_pEnergyLow);
    releaseMember(m_pOver);
    releaseMember(m_pNodeMenu);
    releaseMember(m_pNodeEnd);
    releaseMember(node_container);
    // Needs the same count the array came with; init stores 0 when the array is null.
    freeRewardRecords(m_pRewards, m_nCount);
}

bool QD_LayerSweep::init(p_reward* rewards, uint16_t count)
{
    // Owned from here, so a failed init frees them in the destructor.
    m_pRewards = rewards;
    m_nCount = rewards ? count : 0;
    if (!QD_LayerWindow::init()) return false;
    // It covers the chapter window, whose buttons and list take the finger
    // at that window's shield's priority: its blocker comes before them, its
    // own buttons and rows before its blocker.
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) {
        shield->setTouchPriority(kBlockerTouchPriority);
        addChild(shield);
    }
    // A row without a record, never added to the tree, serves only to learn the row size that the
    // layout arithmetic below depends on.
    if (QD_NodeSweepUnit* measure = QD_NodeSweepUnit::create(nullptr, 0)) m_rowSize = measure->getUnitSize();

    engine::CCNode* root = loadResource("ccbfiles/gui_main_sweep.ccbi");
    // node_container is bound while the layout loads; without it there is nowhere to put the list,
    // so the window fails.
    if (!root || !node_container) return false;
    addChild(root);
    NSGameHelper::adjustScrollNode(node_container);

    // Read after adjustScrollNode, so the view takes the container's adjusted size.
    const engine::CCSize viewSize = node_container->getContentSize();
    engine::CCLayer* content = engine::CCLayer::create();
    content->setContentSize(engine::CCSize(m_rowSize.width, m_rowSize.height * m_nCount));
    m_pScrollView = engine::extension::CCScrollView::create(viewSize, content);
    // The member keeps its own reference, which the destructor gives back.
    m_pScrollView->retain();
    m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pScrollView->setDelegate(this);
    for (uint16_t i = 0; i < m_nCount; ++i) {
        QD_NodeSweepUnit* row = QD_NodeSweepUnit::create(&m_pRewards[i], i);
        if (!row) continue;
        // Rows are placed by their centres, counted from the bottom of the content: with three
        // rows 100 high, runs 0, 1 and 2 sit at 250, 150 and 50.
        row->setPosition(engine::CCPoint(m_rowSize.width * 0.5f, m_rowSize.height * (m_nCount - i - 0.5f)));
        row->setVisible(false);
        row->setTag(i);
        content->addChild(row);
        // All rows start their actions together, so the growing delay makes the sequence: run 0
        // appears after 0 s, run 3 after 6 s. The closing nullptr ends the argument list.
        row->runAction(engine::CCSequence::create(
            engine::CCDelayTime::create(kRowInterval * i), engine::CCShow::create(),
            engine::CCCallFuncN::create(this, static_cast<engine::CallFuncNSelector>(&QD_LayerSweep::showOver)),
            nullptr));
    }
    // Lines the top of the content up with the top of the view: a view 300 high over five rows of
    // 100 starts at -200, and over two rows at 100.
    m_pScrollView->setContentOffset(engine::CCPoint(0, viewSize.height - m_rowSize.height * m_nCount));
    if (m_pOver) m_pOver->setVisible(false);
    if (m_pEnergyLow) m_pEnergyLow->setVisible(false);
    if (m_pNodeEnd) m_pNodeEnd->setVisible(false);
    if (m_pNodeMenu) m_pNodeMenu->setEnabled(false);
    node_container->addChild(m_pScrollView);
    // Comes after the scroll view is attached, so that the rows get the priority along with the
    // layout's buttons.
    JN_LayerShielding::setTouchPriorityOfTree(root, kOwnTouchPriority);
    // No run means no last row to wait for: the end shows at once.
    if (m_nCount == 0) showEnd();
    return true;
}

void QD_LayerSweep::showOver(engine::CCNode* row)
{
    if (!row || !m_pScrollView) return;
    const int tag = row->getTag();
    // A list the player is dragging is left alone. Otherwise the new row's lower edge is put at
    // the bottom of the view: in a view 250 high with six rows of 100, tag 4 gives the offset 100
    // * (4 - 6 + 1) = -100, and that row's lower edge lies at 100 in the content.
    if (!m_pScrollView->isDragging() && m_pScrollView->getViewSize().height < m_rowSize.height * tag)
        m_pScrollView->setContentOffset(engine::CCPoint(0, m_rowSize.height * (tag - m_nCount + 1)));
    if (tag == m_nCount - 1) showEnd();
}

void QD_LayerSweep::showEnd()
{
    if (m_pOver) m_pOver->setVisible(true);
    if (m_pNodeEnd) m_pNodeEnd->setVisible(true);
    if (m_pNodeMenu) m_pNodeMenu->setEnabled(true);
    if (!m_pEnergyLow) return;
    // With no energy left the note appears with the layout's own text. With energy left, ten or
    // more runs show no note, while nine or fewer replace the text first: energy 5 after 4 runs
    // shows the new wording, after 10 runs nothing.
    if (QD_RoleData::getInstance()->getEnergy() != 0) {
        if (m_nCount > 9) return;
        m_pEnergyLow->setString("训练师，您的冒险次数不足了！");
    }
    m_pEnergyLow->setVisible(true);
}

bool QD_LayerSweep::onAssignCCBMemberVariable(engine::CCObject* target, const char* member, engine::CCNode* node)
{
    // The base class gets the first chance at the name; the window's own members follow only when
    // it declines.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, member, node)) return true;
    if (target != this) return false;
    return bindMember(member, "m_pEnergyLow", node, m_pEnergyLow) || bindMember(member, "m_pOver", node, m_pOver)
           || bindMember(member, "m_pNodeMenu", node, m_pNodeMenu) || bindMember(member, "m_pNodeEnd", node, m_pNodeEnd)
           || bindMember(member, "node_container", node, node_container);
}

engine::CallFuncOSelector QD_LayerSweep::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target == this && name && std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerSweep::onCloseClick);
    return nullptr;
}

engine::ControlSelector QD_LayerSweep::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target == this && name && std::strcmp(name, "onOverClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerSweep::onOverClick);
    return nullptr;
}

void QD_LayerSweep::onCloseClick(engine::CCObject*) { removeFromParentAndCleanup(true); }

// Same result as onCloseClick, but with the signature control buttons need. Removal may destroy
// the window, so nothing may follow it.
void QD_LayerSweep::onOverClick(engine::CCObject*, unsigned int) { removeFromParentAndCleanup(true); }
