#include "ui/frame/MessageBoxBuilders.h"

#include "ui/frame/AbovePopupsMark.h"

#include "CCDirector.h"
#include "model/base/QD_Message.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "ui/frame/QD_MessageBox5.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace messageboxbuilders {

namespace {

void timedBox(engine::CCScene* scene, int zOrder, int tag, float seconds, bool indicator)
{
    QD_MessageBox3* box = QD_MessageBox3::create();
    if (!box) return;
    // Over a window that stands ahead of the pop-ups it still holds the screen.
    box->setTouchPriority(AbovePopupsMark::popupPriority());
    scene->addChild(box, zOrder, tag);
    if (!indicator) box->removeAllChildrenWithCleanup(true);
    const engine::CCSize window = engine::CCDirector::sharedDirector()->getWinSize();
    box->ignoreAnchorPointForPosition(false);
    box->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    box->setPosition(engine::CCPoint(window.width / 2, window.height / 2));
    box->closeAfter(seconds, indicator);
}

// A toast rests where its layout puts it: low on the screen, above the
// command bar, whose commands and badges stay in sight; it grows in and
// shrinks away there, never passing over the bar.
void toast(engine::CCScene* scene, int zOrder, int tag, const char* text)
{
    QD_MessageBox4* toast = QD_MessageBox4::create();
    if (!toast) return;
    scene->addChild(toast, zOrder, tag);
    toast->setText(text);
}

QD_LayerWindow* messageBox(engine::CCScene* scene, int zOrder, int tag, const char* title, const char* text,
                           const char* okText, const char* cancelText, engine::CCObject* target,
                           engine::CallFuncOSelector okSelector, engine::CallFuncOSelector cancelSelector,
                           const engine::CCPoint* position)
{
    QD_MessageBox2* box = QD_MessageBox2::create();
    if (!box) return nullptr;
    // Over a window that stands ahead of the pop-ups it is still answered first.
    box->setTouchPriority(AbovePopupsMark::popupPriority());
    if (scene)
        scene->addChild(box, zOrder, tag);
    else
        box->setTag(tag);
    box->set(title, text, okText, cancelText, target, okSelector, cancelSelector);
    if (position) {
        const float height = engine::CCDirector::sharedDirector()->getWinSize().height;
        box->setPosition(engine::CCPoint(0, position->y - height / 2));
    }
    return box;
}

void editBox(engine::CCScene* scene, int zOrder, const char* title, const char* placeholder, const char* buttonText,
             QD_MessageEditDeleate* receiver)
{
    QD_MessageBox5* box = QD_MessageBox5::create();
    if (!box) return;
    scene->addChild(box, zOrder);
    box->set(title, placeholder, buttonText, receiver);
}

}  // namespace

void install()
{
    QD_Message::BoxBuilders builders;
    builders.timedBox = &timedBox;
    builders.toast = &toast;
    builders.messageBox = &messageBox;
    builders.editBox = &editBox;
    QD_Message::setBoxBuilders(builders);
}

}  // namespace messageboxbuilders
