/*
 * Reads the action templates from XML into a map keyed by id and hands out plain pointers to them.
 * The map owns every template, so a pointer from getActionByID stays good only until the table is
 * reloaded or destroyed. The shared table is made on first use and stays in place, empty, if its
 * file cannot be read.
 */
#include "model/battle/QD_ActionData.h"

#include <cstdlib>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "model/battle/QD_Action.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"

namespace {

QD_ActionData* g_actionData = nullptr;

/// The document's root element: the first top-level node that is an element.
QD_XmlNode* rootElement(QD_XmlFile* file)
{
    // Text and comment nodes can stand before the root at the top level, so they are passed over
    // by name.
    engine::CCArray* top = file->getChilden();
    for (unsigned int i = 0; top && i < top->count(); ++i) {
        auto* node = static_cast<QD_XmlNode*>(top->objectAtIndex(i));
        const std::string& name = node->getName()->getString();
        if (name != "text" && name != "comment") return node;
    }
    return nullptr;
}

}  // namespace

QD_ActionData* QD_ActionData::getInstance()
{
    if (!g_actionData) {
        g_actionData = new QD_ActionData();
        g_actionData->loadFile("xml/action/action.xml");
    }
    return g_actionData;
}

void QD_ActionData::destroyInstance()
{
    delete g_actionData;
    g_actionData = nullptr;
}

// Defined here because destroying the unique_ptr members needs the full QD_Action type, which the
// header only declares.
QD_ActionData::~QD_ActionData() = default;

const QD_Action* QD_ActionData::getActionByID(unsigned char id) const
{
    auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second.get();
}

bool QD_ActionData::loadFile(const char* name)
{
    // Frees all templates before the new file is even opened, so no pointer to an old one may
    // still be in use, and a failed load leaves the table empty.
    m_actions.clear();
    QD_XmlFile* file = QD_XmlFile::create(name);
    QD_XmlNode* root = file ? rootElement(file) : nullptr;
    if (!root) {
        engine::CCLog("[Error]:action table %s cannot be read", name ? name : "(null)");
        return false;
    }
    engine::CCArray* rows = root->getChilden();
    for (unsigned int i = 0; rows && i < rows->count(); ++i) {
        auto* row = static_cast<QD_XmlNode*>(rows->objectAtIndex(i));
        if (row->getName()->getString() != "action") continue;
        const long id = std::strtol(row->queryAttributeByName("actionID")->getCString(), nullptr, 10);
        // Checked while still a long, because narrowing would turn 256 into 0 and let the row take
        // another action's id.
        if (id < 0 || id > 255) {
            engine::CCLog("[Error]:action table %s: actionID %ld is not a byte, row ignored", name, id);
            continue;
        }
        const auto key = static_cast<uint8_t>(id);
        // Tested before the template is built, so a repeated id costs no parsing and leaves the
        // first row in place.
        if (m_actions.count(key)) continue;  // the first row with an id serves
        m_actions.emplace(key, std::make_unique<QD_Action>(row));
    }
    return true;
}
