/*
 * Fills a vertical scroll view with formula rows in sale mode. create() stores the delegate,
 * init() stores the view size and runs resetList(), which makes the container once and refills it
 * on every call: rows are created in bag order, then sorted and placed from the top down. The
 * vector keeps the order of the rows, while the container, as their parent, keeps them alive.
 */
#include "features/bag/JN_LayerSaleList.h"

#include <algorithm>

#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "features/bag/JN_NodeSaleUnit.h"

namespace {

// Each key counts only when all earlier ones tie, so a 5-star item of level 1 comes before a
// 4-star item of level 60. Comparing strictly keeps it a valid order for the sort.
bool unitBefore(JN_NodeSaleUnit* a, JN_NodeSaleUnit* b)
{
    ItemData* x = a->getItemData();
    ItemData* y = b->getItemData();
    if (x->getTemplateStar() != y->getTemplateStar()) return x->getTemplateStar() > y->getTemplateStar();
    if (x->getItemLevel() != y->getItemLevel()) return x->getItemLevel() > y->getItemLevel();
    if (x->getItemRank() != y->getItemRank()) return x->getItemRank() > y->getItemRank();
    return x->getItemUID() > y->getItemUID();
}

}  // namespace

JN_LayerSaleList* JN_LayerSaleList::create(const engine::CCSize& size, SaleUnitDelegate* delegate, int showType)
{
    auto* list = new JN_LayerSaleList();
    // Set before init(), which already builds rows and hands each one this pointer.
    list->m_pDelegate = delegate;
    if (!list->init(size)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    list->setShowType(showType);
    return list;
}

JN_LayerSaleList::~JN_LayerSaleList()
{
    if (m_pContainer) m_pContainer->release();
}

bool JN_LayerSaleList::init(const engine::CCSize& size)
{
    if (!QD_LayerWindow::init()) return false;
    m_size = size;
    resetList();
    return true;
}

void JN_LayerSaleList::resetList()
{
    if (m_pContainer == nullptr) {
        m_pContainer = engine::CCLayer::create();
        m_pContainer->retain();
        m_pScroll = engine::extension::CCScrollView::create(m_size, m_pContainer);
        if (m_pScroll == nullptr) return;
        m_pScroll->setDirection(engine::extension::kCCScrollViewDirectionVertical);
        addChild(m_pScroll);
    }
    // The vector holds no reference of its own, so it must be emptied together with the container,
    // or it would keep dangling rows.
    for (JN_NodeSaleUnit* unit : m_units) unit->removeFromParentAndCleanup(true);
    m_units.clear();
    if ((m_nShowType & kShowFormulas) != 0) {
        engine::CCArray* formulas = ItemManager::getInstance()->m_pFormulaArray;
        int index = 0;
        if (formulas) {
            for (engine::CCObject* object : *formulas) {
                JN_NodeSaleUnit* unit = JN_NodeSaleUnit::createFormula(static_cast<ItemData*>(object), true);
                if (unit == nullptr) continue;
                unit->setSaleDelegate(m_pDelegate);
                // The tag becomes the place in the bag, replacing the item id set by the row's
                // init(); sorting does not change it.
                m_pContainer->addChild(unit, 0, index++);
                m_units.push_back(unit);
            }
        }
    }
    // With no row the container keeps its size.
    if (m_units.empty()) return;
    const engine::CCSize row = JN_NodeSaleUnit::getCellSize();
    const float height = row.height * static_cast<float>(m_units.size());
    m_pContainer->setContentSize(engine::CCSize(m_size.width, height));
    std::stable_sort(m_units.begin(), m_units.end(), unitBefore);
    // Points are row centres measured from the container's bottom: three rows 100 high give a
    // height of 300 and centres at 250, 150 and 50.
    for (size_t k = 0; k < m_units.size(); ++k)
        m_units[k]->setPosition(engine::CCPoint(row.width / 2, height - row.height * static_cast<float>(k) - row.height / 2));
    // Brings the top row to the top of the view: 300 of rows in a view 250 high start at -50.
    m_pContainer->setPositionY(m_size.height - height);
}
