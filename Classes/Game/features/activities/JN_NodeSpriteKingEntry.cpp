/*
 * Marks the sign-in entrance while the sign-in is still to be done. The mark is worked out anew on
 * each onResetWnd(), and only once a source has been accepted.
 */
#include "features/activities/JN_NodeSpriteKingEntry.h"

#include "features/activities/JN_SpriteKingInterface.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneySignEmperor.h"

bool JN_NodeSpriteKingEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_SpriteKingInterface*>(source)) return false;
    m_pDataSource = source;
    holdDataSource(source);
    return true;
}

void JN_NodeSpriteKingEntry::onResetWnd()
{
    JN_FunctionEntranceWnd::onResetWnd();
    // Asking hasInstance() first keeps a refresh from creating the events manager; the mark then
    // stays as it was.
    if (!m_pDataSource || !QD_MoneyEevntManager::hasInstance()) return;
    if (engine::CCNode* mark = getEventNode())
        mark->setVisible(QD_MoneyEevntManager::getInstance()->getSignEmperor()->getIsSign() != 1);
}
