/*
 * Holds a title and a detail text and turns them into a layer with two labels on request. The
 * texts and the colour are read at the moment getDetailLayer() runs, so setters called later
 * affect only layers built afterwards.
 */
#include "ui/frame/QD_MessageTitleWithDetail.h"

#include "label_nodes/CCLabelTTF.h"

QD_MessageTitleWithDetail* QD_MessageTitleWithDetail::create(const std::string& title, const std::string& detail)
{
    auto* row = new QD_MessageTitleWithDetail();
    if (!row->init()) {
        delete row;
        return nullptr;
    }
    // The texts are stored after init(), so init() cannot rely on them.
    row->m_title = title;
    row->m_detail = detail;
    row->autorelease();
    return row;
}

bool QD_MessageTitleWithDetail::init()
{
    if (!QD_MessageDetail::init()) return false;
    m_detailColor = engine::ccColor3B{255, 255, 255};
    return true;
}

engine::CCLayer* QD_MessageTitleWithDetail::getDetailLayer()
{
    engine::CCLayer* layer = engine::CCLayer::create();
    if (!layer) return nullptr;
    layer->setAnchorPoint(engine::CCPoint(0, 0));
    engine::CCLabelTTF* title = engine::CCLabelTTF::create(m_title.c_str(), "Helvetica", 12);
    engine::CCLabelTTF* detail = engine::CCLabelTTF::create(m_detail.c_str(), "Helvetica", 12);
    if (title) {
        // Centring the title at half its size puts its lower-left corner on the origin: an 80 x 16
        // title sits at (40, 8), and the detail then starts at x = 80.
        const engine::CCSize size = title->getContentSize();
        title->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        title->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
        layer->addChild(title);
    }
    if (detail) {
        // Without a title label the detail moves to the left edge.
        const float x = title ? title->getContentSize().width : 0;
        detail->setColor(m_detailColor);
        detail->setAnchorPoint(engine::CCPoint(0, 0));
        detail->setPosition(engine::CCPoint(x, 0));
        layer->addChild(detail);
    }
    return layer;
}
