/*
 * Creates the entrance and the command page of the feature, and opens the page on a tap. The page
 * type is what ties the methods together: onEntryClicked sets it and createFunctionDialog reads
 * it, so it has to be set before the dialog is made.
 */
#include "features/team/JN_CommandFormation.h"

#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCString.h"
#include "model/base/QD_Message.h"
#include "features/team/JN_NodeFormationEntry.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "features/team/QD_LayerGerCommand.h"

QD_LayerWindow* JN_CommandFormation::createEntryDialog()
{
    auto* entry = new JN_NodeFormationEntry();
    // The data source is set before init, and init is not run if the source is refused.
    if (!entry->setDataSource(this) || !entry->init()) {
        entry->release();
        return nullptr;
    }
    entry->autorelease();
    return entry;
}

QD_LayerWindow* JN_CommandFormation::createFunctionDialog() { return QD_LayerGerCommand::create(m_nPageType); }

void JN_CommandFormation::onEntryClicked(engine::CCObject*)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    m_nPageType = QD_LayerGerCommand::kEquipPage;
    if (QD_LayerWindow* dialog = createFunctionDialog()) {
        replaceMainSceneSubLayer(dialog);
        return;
    }
    const JN_FunctionItem* item = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(kType);
    // A function item that is not configured shows level 0.
    engine::CCString* text = engine::CCString::createWithFormat("训练师，此功能%d级开放", item ? item->getNeedLevel() : 0);
    QD_Message::sharedQD_Message()->showMessage(text->getCString());
}
