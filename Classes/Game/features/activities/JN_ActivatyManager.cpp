/*
 * Keeps one strip button chosen at a time and scrolls the strip towards it. A tap reaches
 * lockEntry(), which swaps the retained button, flips both looks through setSelect() and ends in
 * updataContentOffset(). The scroll does nothing until setScrollView() has supplied a strip.
 */
#include "features/activities/JN_ActivatyManager.h"

#include "GUI/CCScrollView/CCScrollView.h"
#include "features/activities/JN_NodeSubActivatyEntry.h"

namespace {

JN_ActivatyManager* g_activityManager = nullptr;

}  // namespace

JN_ActivatyManager* JN_ActivatyManager::getInstance()
{
    if (!g_activityManager) g_activityManager = new JN_ActivatyManager();
    return g_activityManager;
}

bool JN_ActivatyManager::hasInstance() { return g_activityManager != nullptr; }

void JN_ActivatyManager::destroyInstance()
{
    JN_ActivatyManager* manager = g_activityManager;
    // Cleared before the delete, so hasInstance() is already false while the destructor unselects
    // the button.
    g_activityManager = nullptr;
    delete manager;
}

JN_ActivatyManager::~JN_ActivatyManager() { unlockEntry(); }

void JN_ActivatyManager::lockEntry(JN_NodeSubActivatyEntry* entry)
{
    if (!entry) return;
    // Retained before the old one is released: when the chosen button is locked again,
    // unlockEntry() could otherwise drop its last reference.
    entry->retain();
    unlockEntry();
    m_pLockedEntry = entry;
    entry->setSelect(true);
    m_nLastLockedTag = entry->getTag();
    updataContentOffset();
}

void JN_ActivatyManager::unlockEntry()
{
    if (!m_pLockedEntry) return;
    JN_NodeSubActivatyEntry* entry = m_pLockedEntry;
    m_pLockedEntry = nullptr;
    entry->setSelect(false);
    entry->release();
}

void JN_ActivatyManager::updataContentOffset()
{
    if (!m_pScrollView || !m_pLockedEntry) return;
    const float view = m_pScrollView->getViewSize().width;
    const float content = m_pScrollView->getContentSize().width;
    if (content <= view) return;
    const float x = m_pLockedEntry->getPositionX();
    float offset = 0;
    // With a view of 400 and a content of 1000, a button at 500 gives -300 (centred), one at 900
    // gives -600 (the right end) and one at 100 keeps 0.
    if (x > view / 2 && x < content - view / 2) offset = view / 2 - x;
    else if (x > content - view / 2) offset = view - content;
    engine::CCPoint target(offset, m_pScrollView->getContentOffset().y);
    m_pScrollView->setContentOffsetInDuration(target, kScrollSeconds);
}
