/*
 * Shows pop-ups by clearing the old one from the running scene and then calling an installed
 * builder function. Boxes, indicators and blockers share one tag, so a new one replaces the last;
 * toasts have a tag of their own. The builders must be installed beforehand: without one, the old
 * pop-up is still removed but nothing new appears. The overloads for message boxes fill in nulls
 * and end in the longest one, which does the work.
 */
#include "model/base/QD_Message.h"

#include "CCDirector.h"
#include "model/base/PopupTags.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"

namespace {

QD_Message* g_message = nullptr;
QD_Message::BoxBuilders g_builders;

/// The running scene, or null with a log line naming what was not shown.
engine::CCScene* sceneFor(const char* what)
{
    // Checks that a director exists first, so that asking for a pop-up never creates one.
    engine::CCScene* scene = engine::CCDirector::hasSharedDirector()
                                 ? engine::CCDirector::sharedDirector()->getRunningScene()
                                 : nullptr;
    if (!scene) engine::CCLog("QD_Message: no running scene; the %s is not shown", what);
    return scene;
}

void removeBox(engine::CCScene* scene)
{
    if (engine::CCNode* box = scene->getChildByTag(popup::kBoxTag)) box->removeFromParentAndCleanup(true);
}

/// A blocker or indicator that goes after `seconds` (with a fade for the indicator).
void showTimedBox(float seconds, bool indicator)
{
    engine::CCScene* scene = sceneFor(indicator ? "waiting indicator" : "touch blocker");
    if (!scene) return;
    // Removed before building, since the new node gets the same tag and a lookup by tag could
    // otherwise find the old one.
    removeBox(scene);
    if (g_builders.timedBox) g_builders.timedBox(scene, popup::kZOrder, popup::kBoxTag, seconds, indicator);
}

}  // namespace

void QD_Message::setBoxBuilders(const BoxBuilders& builders) { g_builders = builders; }

const QD_Message::BoxBuilders& QD_Message::boxBuilders() { return g_builders; }

QD_Message* QD_Message::sharedQD_Message()
{
    if (!g_message) g_message = new QD_Message();
    return g_message;
}

void QD_Message::purgeSharedQD_Message()
{
    // The pointer is not cleared here: the destructor does it once the last reference is gone. If
    // someone else still holds the object, sharedQD_Message() keeps returning it.
    if (g_message) g_message->release();
}

QD_Message::~QD_Message()
{
    // The comparison keeps the destruction of any other instance from clearing the shared pointer.
    if (g_message == this) g_message = nullptr;
}

void QD_Message::showMessage(const char* text)
{
    engine::CCScene* scene = sceneFor("toast");
    if (!scene) return;
    // A toast also closes the open box or waiting indicator. The loop below then clears everything
    // under the toast tag, including a box placed there by showMessageAsToast.
    removeBox(scene);
    while (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
    if (g_builders.toast) g_builders.toast(scene, popup::kZOrder, popup::kToastTag, text);
}

// Without a text this is the plain touch blocker; the overloads with a text and seconds show the
// waiting indicator.
void QD_Message::showMessage(float seconds) { showTimedBox(seconds, false); }

void QD_Message::showMessage(const char* text, float seconds) { showMessage(text, seconds, nullptr); }

// Text and position are accepted but not used; only the duration reaches the builder.
void QD_Message::showMessage(const char*, float seconds, engine::CCPoint*) { showTimedBox(seconds, true); }

void QD_Message::showMessage(const char* title, const char* text, const char* buttonText)
{
    showMessage(title, text, buttonText, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void QD_Message::showMessage(const char* title, const char* text, const char* buttonText, engine::CCObject* target,
                             engine::CallFuncOSelector selector)
{
    showMessage(title, text, buttonText, nullptr, target, selector, nullptr, nullptr);
}

void QD_Message::showMessage(const char* title, const char* text, const char* okText, const char* cancelText,
                             engine::CCObject* target, engine::CallFuncOSelector okSelector,
                             engine::CallFuncOSelector cancelSelector)
{
    // The null at the end is the position.
    showMessage(title, text, okText, cancelText, target, okSelector, cancelSelector, nullptr);
}

void QD_Message::showMessage(const char* title, const char* text, const char* okText, const char* cancelText,
                             engine::CCObject* target, engine::CallFuncOSelector okSelector,
                             engine::CallFuncOSelector cancelSelector, engine::CCPoint* position)
{
    engine::CCScene* scene = sceneFor("message box");
    if (!scene) return;
    removeBox(scene);
    if (g_builders.messageBox)
        g_builders.messageBox(scene, popup::kZOrder, popup::kBoxTag, title, text, okText, cancelText, target,
                              okSelector, cancelSelector, position);
}

QD_LayerWindow* QD_Message::createMessageBox1(const char* title, const char* text, const char* buttonText,
                                              engine::CCObject* target, engine::CallFuncOSelector selector)
{
    return createMessageBox2(title, text, buttonText, nullptr, target, selector, nullptr);
}

QD_LayerWindow* QD_Message::createMessageBox2(const char* title, const char* text, const char* okText,
                                              const char* cancelText, engine::CCObject* target,
                                              engine::CallFuncOSelector okSelector,
                                              engine::CallFuncOSelector cancelSelector)
{
    // Unlike showMessage, this works without a running scene: a scene is needed only to remove the
    // box already open, and its absence is not logged.
    if (engine::CCDirector::hasSharedDirector()) {
        if (engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene()) removeBox(scene);
    }
    if (!g_builders.messageBox) return nullptr;
    // With a null scene the builder is given no parent, so placing the returned window is up to
    // the caller. The result is null when no builder is installed.
    return g_builders.messageBox(nullptr, popup::kZOrder, popup::kBoxTag, title, text, okText, cancelText, target,
                                 okSelector, cancelSelector, nullptr);
}

void QD_Message::showMessageAsToast(const char* title, const char* text, const char* buttonText, int zOrder)
{
    engine::CCScene* scene = sceneFor("message box");
    if (!scene) return;
    removeBox(scene);
    // The box built next takes the toast tag, so the previous holder goes first. As a result a
    // later toast removes this box, while removeBox and removeALLMessage leave it alone.
    scene->removeChildByTag(popup::kToastTag, true);
    if (g_builders.messageBox)
        g_builders.messageBox(scene, zOrder, popup::kToastTag, title, text, buttonText, nullptr, nullptr, nullptr,
                              nullptr, nullptr);
}

void QD_Message::showEditBox(const char* title, const char* placeholder, const char* buttonText,
                             QD_MessageEditDeleate* receiver)
{
    engine::CCScene* scene = sceneFor("input box");
    if (!scene) return;
    // No tag is passed and removeBox is not called, so an open message box or indicator stays
    // where it is.
    if (g_builders.editBox) g_builders.editBox(scene, popup::kZOrder, title, placeholder, buttonText, receiver);
}

void QD_Message::removeALLMessage()
{
    if (!engine::CCDirector::hasSharedDirector()) return;
    // Only the node under the box tag goes; toasts remain. Having no scene is normal here and is
    // not logged.
    if (engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene()) removeBox(scene);
}
