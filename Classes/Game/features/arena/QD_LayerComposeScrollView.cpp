#include "features/arena/QD_LayerComposeScrollView.h"

#include "CCDirector.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "features/arena/QD_LayerComposeShow.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"

namespace {

/// The design height the layouts are made for; taller screens (a design of
/// 1136) show more of the page.
constexpr float kDesignHeight = 960.0f;

}  // namespace

QD_LayerComposeScrollView* QD_LayerComposeScrollView::create()
{
    return createWithInit<QD_LayerComposeScrollView>();
}

QD_LayerComposeScrollView::~QD_LayerComposeScrollView() { releaseMember(m_pScrollView); }

bool QD_LayerComposeScrollView::init()
{
    if (!QD_LayerWindow::init()) return false;
    m_pShow = QD_LayerComposeShow::create();
    if (!m_pShow) return false;
    m_pScrollView = engine::extension::CCScrollView::create(m_pShow->getContentSize(), m_pShow);
    if (!m_pScrollView) return false;
    m_pScrollView->retain();
    m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    addChild(m_pScrollView);

    // A screen taller than the design shows more of the list: the view grows
    // by the extra height and moves down by half of it, scrolled to the top.
    const float windowHeight = engine::CCDirector::sharedDirector()->getWinSize().height;
    const float extra = convertToNodeSpace(engine::CCPoint(0, windowHeight - kDesignHeight)).y;
    const float scaled = extra * m_pScrollView->getScaleY();
    const engine::CCSize size = m_pScrollView->getViewSize();
    m_pScrollView->setViewSize(engine::CCSize(size.width, size.height + scaled));
    m_pScrollView->setPosition(m_pScrollView->getPosition() - engine::CCPoint(0, 0.5f * scaled));
    m_pScrollView->setContentOffset(engine::CCPoint(0, scaled), false);
    return true;
}
