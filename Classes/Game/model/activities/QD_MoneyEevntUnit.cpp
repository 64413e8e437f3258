/*
 * Ownership side of an activity entry: it frees its linked item list node by node and releases its
 * cost array on destruction.
 */
#include "model/activities/QD_MoneyEevntUnit.h"

#include "cocoa/CCArray.h"

namespace {

void freeItems(QD_EventUnitItem* head)
{
    while (head) {
        QD_EventUnitItem* next = head->next;
        delete head;
        head = next;
    }
}

}  // namespace

QD_MoneyEevntUnit::QD_MoneyEevntUnit() : m_pCostList(new engine::CCArray())
{
    m_pCostList->init();
}

QD_MoneyEevntUnit::~QD_MoneyEevntUnit()
{
    freeItems(m_pItemList);
    m_pCostList->release();
}

void QD_MoneyEevntUnit::setItemList(QD_EventUnitItem* head)
{
    // Without this check, passing the current head again would free the list still in use.
    if (head == m_pItemList) return;
    freeItems(m_pItemList);
    m_pItemList = head;
}
