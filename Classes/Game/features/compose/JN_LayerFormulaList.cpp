/*
 * Fills a scrolling grid from the formula array of ItemManager, sorted by star, level, rank and
 * uid, each from high to low. init turns down a missing or empty array and then goes through
 * onResetWnd, which builds the container and the scroll view on its first call and merely refills
 * them on later ones. resetList does the filling: it reads the array afresh, sizes the container
 * and places the cells row by row from the top.
 */
#include "features/compose/JN_LayerFormulaList.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "features/compose/JN_NodeFormulaUnit.h"

JN_LayerFormulaList* JN_LayerFormulaList::create(const engine::CCSize& size)
{
    auto* list = new JN_LayerFormulaList();
    if (!list->init(size)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

JN_LayerFormulaList::~JN_LayerFormulaList() { releaseMember(m_pContainer); }

bool JN_LayerFormulaList::init(const engine::CCSize& size)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCArray* formulas = ItemManager::getInstance()->m_pFormulaArray;
    if (formulas == nullptr || formulas->count() == 0) return false;
    // Stored before onResetWnd, which takes the scroll view's size and the column width from it.
    m_size = size;
    setContentSize(size);
    onResetWnd();
    return true;
}

void JN_LayerFormulaList::onResetWnd()
{
    if (m_pContainer == nullptr) {
        m_pContainer = engine::CCLayer::create();
        m_pContainer->retain();
        m_pScroll = engine::extension::CCScrollView::create(m_size, m_pContainer);
        m_pScroll->setDirection(engine::extension::kCCScrollViewDirectionVertical);
        resetList();
        addChild(m_pScroll);
        return;
    }
    resetList();
}

void JN_LayerFormulaList::resetList()
{
    if (m_pContainer == nullptr) return;
    m_pContainer->removeAllChildrenWithCleanup(true);
    engine::CCArray* formulas = ItemManager::getInstance()->m_pFormulaArray;
    m_nCount = formulas ? formulas->count() : 0;
    // The old cells are already gone here, so an emptied store leaves an empty grid.
    if (m_nCount == 0) return;
    std::vector<ItemData*> items;
    items.reserve(m_nCount);
    for (engine::CCObject* object : *formulas) items.push_back(static_cast<ItemData*>(object));
    std::sort(items.begin(), items.end(), [](ItemData* a, ItemData* b) {
        // The uid comes last, so items equal in star, level and rank keep the same order from one
        // rebuild to the next.
        return std::make_tuple(a->getTemplateStar(), a->getItemLevel(), a->getItemRank(), a->getItemUID()) >
               std::make_tuple(b->getTemplateStar(), b->getItemLevel(), b->getItemRank(), b->getItemUID());
    });
    const float c = m_size.width / kColumns;
    const float h = c * 1.2f;
    float height = h * static_cast<float>(m_nCount / kColumns + 1);
    if (m_nCount % kColumns == 0) height -= c;
    m_pContainer->setContentSize(engine::CCSize(m_size.width, height));
    int index = 0;
    for (ItemData* item : items) {
        JN_NodeFormulaUnit* cell = JN_NodeFormulaUnit::create(item->getItemID());
        // A skipped cell does not advance index, so the next one takes its place and no gap
        // appears.
        if (cell == nullptr) continue;
        // Replaces the compose id that the cell's init put in the tag.
        cell->setTag(index);
        // With a width of 400, c is 100 and h is 120; five items need a height of 240, and index 5
        // / 4 logic puts index 4 at x 50, y 60, as y grows upwards.
        cell->setPosition(engine::CCPoint(c / 2 + c * static_cast<float>(index % kColumns),
                                          height - (h / 2 + h * static_cast<float>(index / kColumns))));
        m_pContainer->addChild(cell);
        ++index;
    }
    // Lines up the container's top with the view's top: a height of 240 in a view of 200 gives
    // -40.
    m_pContainer->setPositionY(m_size.height - height);
}
