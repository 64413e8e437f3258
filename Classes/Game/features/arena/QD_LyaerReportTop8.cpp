/*
 * Turns a server reply into a vertical list of fight reports. setData reads the row count, has
 * initScrollView build that many hidden rows, then lets installSingleData fill them one by one
 * from the same buffer. The row's tag is the link between the two steps. Each rebuild discards the
 * previous scroll view and container.
 */
#include "features/arena/QD_LyaerReportTop8.h"

#include <algorithm>

#include "Common/SerBuffer.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "features/arena/QD_NodeReportBox.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "model/player/detail/WireReader.h"

namespace {

constexpr const char* kReportTop8Layout = "ccbfiles/gui_main_pvprc_1.ccbi";

}  // namespace

QD_LyaerReportTop8* QD_LyaerReportTop8::create() { return createWithInit<QD_LyaerReportTop8>(); }

QD_LyaerReportTop8::~QD_LyaerReportTop8()
{
    releaseMember(m_pLayout);
    releaseMember(m_pContainer);
}

bool QD_LyaerReportTop8::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kReportTop8Layout);
    if (!root) return false;
    addChild(root);
    return true;
}

bool QD_LyaerReportTop8::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return target == this && bindMember(name, "layout", node, m_pLayout);
}

void QD_LyaerReportTop8::setData(SerBuffer* buffer)
{
    uint16_t count = 0;
    playermsg::WireReader(buffer).u16(count);
    // A count of 25 is cut to 10, and the other 15 rows stay unread in the buffer.
    const auto n = static_cast<unsigned short>(std::min<unsigned>(count, kMaxRows));
    initScrollView(n);
    for (unsigned short i = 0; i < n; ++i) installSingleData(buffer, i);
}

void QD_LyaerReportTop8::initScrollView(unsigned short n)
{
    if (!m_pLayout) return;
    if (m_pLayout->getChildrenCount() > 0) m_pLayout->removeAllChildrenWithCleanup(true);
    // The old scroll view was a child of the layout and is not retained here, so its pointer is
    // dropped together with the children.
    m_pScrollView = nullptr;
    releaseMember(m_pContainer);
    m_pContainer = engine::CCLayer::create();
    m_pContainer->retain();
    const engine::CCSize view = m_pLayout->getContentSize();
    m_pScrollView = engine::extension::CCScrollView::create(view);
    m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    for (unsigned short i = 0; i < n; ++i) {
        QD_NodeReportBox* row = QD_NodeReportBox::create();
        engine::CCSize size;
        if (!row || !row->getNodeSize(size)) continue;
        // The first usable row sets the content size. With n = 3 and rows 100 high the content is
        // 300 high and the row centres lie at 250, 150 and 50, because y grows upwards.
        if (m_pContainer->getChildrenCount() == 0)
            m_pContainer->setContentSize(engine::CCSize(size.width, n * size.height));
        row->setTag(i);
        row->setPosition(engine::CCPoint(size.width / 2, size.height * (n - i - 1 + 0.5f)));
        row->visableBeatBackMenu(false);
        row->setVisible(false);
        m_pContainer->addChild(row);
    }
    m_pScrollView->setContainer(m_pContainer);
    m_pLayout->addChild(m_pScrollView);
    // View height minus content height lines up the two top edges: a view of 400 over content of
    // 1000 gives an offset of -600.
    m_pScrollView->setContentOffset(engine::CCPoint(0, view.height - m_pContainer->getContentSize().height));
}

// The buffer is read sequentially, so calls must follow in ascending i, after initScrollView has
// tagged the rows.
void QD_LyaerReportTop8::installSingleData(SerBuffer* buffer, unsigned short i)
{
    if (!m_pContainer) return;
    auto* row = dynamic_cast<QD_NodeReportBox*>(m_pContainer->getChildByTag(i));
    if (!row) return;
    p_pvp_replay_info info;
    // A row the reply does not carry stays hidden.
    if (!info.read(buffer)) return;
    row->setReportInfo(info);
}

void QD_LyaerReportTop8::setScrollSize(const engine::CCSize& size)
{
    // Before the first initScrollView there is no view to resize, and the call has no effect.
    if (!m_pScrollView || !m_pContainer) return;
    m_pScrollView->setViewSize(size);
    m_pScrollView->setContentOffset(engine::CCPoint(0, size.height - m_pContainer->getContentSize().height));
}
