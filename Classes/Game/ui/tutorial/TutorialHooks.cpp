#include "ui/tutorial/TutorialHooks.h"

#include "cocoa/CCArray.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/frame/WindowTutorial.h"
#include "ui/tutorial/QD_LayerTutorial.h"
#include "ui/tutorial/QD_LayerTutorialDialog.h"
#include "ui/tutorial/QD_TutorialManager.h"

namespace tutorialhooks {

namespace {

using engine::CCNode;

void checkAnchors(QD_LayerWindow*, engine::CCArray* anchors)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The count is read again after each anchor: completing steps may change it.
    for (unsigned int i = 0; i < anchors->count(); ++i) {
        auto* anchor = static_cast<CCNode*>(anchors->objectAtIndex(i));
        const int tag = anchor->getTag();
        if (!tutorial->canTriggerByTagID(tag)) {
            anchor->removeAllChildrenWithCleanup(true);
            continue;
        }
        const int skip = tutorial->GataOpenSkip();
        if (skip > 0) {
            for (int k = 0; k < skip; ++k) {
                anchor->removeAllChildrenWithCleanup(true);
                tutorial->triggerComplete(false);
            }
            continue;
        }
        CCNode* host = QD_TutorialManager::tutorialHost();
        if (!host) continue;  // nothing to point with; the step stays available
        // An anchor not yet on the scene is pointed at once it is (its
        // window's tick checks again while no step is open).
        if (tag < QD_LayerWindow::kFirstDialogTag && !anchor->isRunning()) continue;
        CCNode* shown = nullptr;
        if (tag < QD_LayerWindow::kFirstDialogTag) {
            shown = QD_LayerTutorial::create(anchor);
            CCNode* anchorParent = anchor->getParent();
            if (shown)
                shown->setPosition(anchorParent ? anchorParent->convertToWorldSpace(anchor->getPosition())
                                                : anchor->getPosition());
        } else {
            shown = QD_LayerTutorialDialog::create();
        }
        if (!shown) continue;  // its layout is missing (logged by the reader); nothing points
        host->addChild(shown, QD_LayerWindow::kTutorialZOrder, tag);
        tutorial->setHasTutorialDilog(true);
        tutorial->setIsOpen(true);
    }
}

/// The tutorial host's step when the tutorial waits on a pop-up or pause.
void dropDialogWhileBlocked()
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (!tutorial->getHasTutorialDilog() || !(tutorial->isBlockedByPopup() || tutorial->getIsPause())) return;
    tutorial->withdrawShownStep();
}

void tick(QD_LayerWindow* window)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (!tutorial->getIsOpen() && !tutorial->isBlockedByPopup() && !tutorial->getIsPause()) window->onCheckTutorial();
    dropDialogWhileBlocked();
}

void completeOpenStep()
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

}  // namespace

void install()
{
    windowtutorial::Hooks& hooks = windowtutorial::hooks();
    hooks.checkAnchors = &checkAnchors;
    hooks.tick = &tick;
    hooks.completeOpenStep = &completeOpenStep;
}

}  // namespace tutorialhooks
