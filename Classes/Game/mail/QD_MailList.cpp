/*
 * Shows a single caption, which init must create before setScrollSize positions it.
 */
#include "mail/QD_MailList.h"

#include "frame/LayoutReading.h"
#include "label_nodes/CCLabelTTF.h"

QD_MailList* QD_MailList::create() { return createWithInit<QD_MailList>(); }

bool QD_MailList::init()
{
    if (!QD_LayerWindow::init()) return false;
    m_pEmpty = engine::CCLabelTTF::create("暂无战报", "Helvetica", 24);
    if (!m_pEmpty) return false;
    addChild(m_pEmpty);
    setScrollSize(getContentSize());
    return true;
}

void QD_MailList::setScrollSize(const engine::CCSize& size)
{
    setContentSize(size);
    // Y grows upwards, so this is 60 below the top: a height of 400 gives 340.
    m_pEmpty->setPosition(engine::CCPoint(size.width / 2, size.height - 60));
}
