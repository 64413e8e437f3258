/*
 * Decides whether a tutorial step may start and moves the tutorial along when one is completed. A
 * window asks canTriggerByTagID with an anchor's tag; a yes makes that step current, and
 * triggerComplete later marks it passed and selects its successor. The two share m_nStatusID and
 * the open and dialog flags, and the steps are linked through their previous ids.
 */
#include "campaign/QD_TutorialManager.h"

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "campaign/QD_TutorialTemplete.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

QD_TutorialManager* QD_TutorialManager::s_pInstance = nullptr;

QD_TutorialManager* QD_TutorialManager::getInstance()
{
    if (!s_pInstance) s_pInstance = new QD_TutorialManager();
    return s_pInstance;
}

void QD_TutorialManager::destroyInstance()
{
    if (!s_pInstance) return;
    QD_TutorialManager* instance = s_pInstance;
    // Cleared before the release, so the static pointer does not name an object under destruction.
    s_pInstance = nullptr;
    instance->release();
}

engine::CCNode* QD_TutorialManager::tutorialHost()
{
    // Asking first avoids creating a director just to look for the host.
    if (!engine::CCDirector::hasSharedDirector()) return nullptr;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    return scene ? scene->getChildByTag(kHostTag) : nullptr;
}

QD_TutorialManager::~QD_TutorialManager()
{
    for (QD_TutorialTemplete* step : m_steps) step->release();
}

bool QD_TutorialManager::isBlockedByPopup() const
{
    for (const auto& [name, shown] : m_popupFlags)
        if (shown) return true;
    return false;
}

void QD_TutorialManager::addTemplete(QD_TutorialTemplete* step)
{
    if (!step) return;
    // Retained before the old entry is released, so adding the same object again cannot destroy
    // it.
    step->retain();
    for (QD_TutorialTemplete*& existing : m_steps) {
        if (existing->getID() == step->getID()) {
            existing->release();
            existing = step;
            return;
        }
    }
    m_steps.push_back(step);
}

QD_TutorialTemplete* QD_TutorialManager::getTempleteByID(int id) const
{
    for (QD_TutorialTemplete* step : m_steps)
        if (step->getID() == id) return step;
    return nullptr;
}

QD_TutorialTemplete* QD_TutorialManager::templeteForTag(int tag) const
{
    // The first step added with this tag wins, even if it has already passed.
    for (QD_TutorialTemplete* step : m_steps)
        if (step->getTagID() == tag) return step;
    return nullptr;
}

void QD_TutorialManager::removeFromHost(int tag)
{
    if (engine::CCNode* host = tutorialHost()) host->removeChildByTag(tag, true);
}

int QD_TutorialManager::canTriggerByTagID(int tag)
{
    if (m_bIsPause || isBlockedByPopup()) {
        removeFromHost(tag);
        m_bIsOpen = false;
        return 0;
    }
    if (tag < kFirstAnchorTag || m_bIsOpen || m_bHasDialog) return 0;
    QD_TutorialTemplete* step = templeteForTag(tag);
    if (!step || step->isPassed()) return 0;
    // Previous id 0 means no condition. With step 2 following step 1, step 2 gets 0 until step 1
    // is passed, and also when step 1 was not added.
    if (step->getPreviousID() != 0) {
        const QD_TutorialTemplete* previous = getTempleteByID(step->getPreviousID());
        if (!previous || !previous->isPassed()) return 0;
    }
    // The open flag is not set here; that is left to the caller.
    m_nStatusID = step->getID();
    return 1;
}

void QD_TutorialManager::triggerComplete(bool save)
{
    (void)save;  // saving the guide state on completion nodes belongs to the guide's server side
    QD_TutorialTemplete* step = getTempleteByID(m_nStatusID);
    if (step) {
        step->setPassed(true);
        removeFromHost(step->getTagID());
    }
    // The flags are cleared even when the current id matches no step.
    m_bIsOpen = false;
    m_bHasDialog = false;
    if (!step) return;
    for (QD_TutorialTemplete* next : m_steps) {
        // If several steps name this one as previous, the first added is taken; if none does, the
        // completed step stays current.
        if (next->getPreviousID() == step->getID()) {
            m_nStatusID = next->getID();
            break;
        }
    }
}

void QD_TutorialManager::cs_role_get_guide_state()
{
    auto* request = new SocketRequest();
    SerBuffer* data = request->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(kGuideStateRequest);
    data->WriteEnd();
    request->setReplyId(kGuideStateReply);
    SocketClient::getInstance()->Send(request);
    request->release();
}
