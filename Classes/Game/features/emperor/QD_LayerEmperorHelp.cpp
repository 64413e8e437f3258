/*
 * Shows a scrolling help text read from an XML file. init loads the layout, which binds the detail
 * node through onAssignCCBMemberVariable, and only then can addDetailBox size a rich-text box to
 * that node. The text comes from loadDetail, which copies it out of the parsed document and turns
 * its braces into markup.
 */
#include "features/emperor/QD_LayerEmperorHelp.h"

#include <cstring>

#include <libxml/tree.h>

#include "Common/QD_XmlReader.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/RichBox.h"

QD_LayerEmperorHelp* QD_LayerEmperorHelp::create() { return createWithInit<QD_LayerEmperorHelp>(); }

QD_LayerEmperorHelp::~QD_LayerEmperorHelp() { releaseMember(m_pNodeDetail); }

bool QD_LayerEmperorHelp::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // A layout without the detail node still opens the window: addDetailBox returns null for a
    // null holder, and m_pBox stays null.
    m_pBox = addDetailBox(m_pNodeDetail, kContent);
    return true;
}

RichBox* QD_LayerEmperorHelp::addDetailBox(engine::CCNode* holder, const char* path)
{
    if (!holder) return nullptr;
    RichBox* box = RichBox::create();
    if (!box) return nullptr;
    holder->addChild(box);
    sRbfContent* content = box->getRbContent();
    content->text = loadDetail(path);
    const engine::CCSize size = holder->getContentSize();
    content->width = size.width;
    content->height = size.height;
    content->scrollable = 1;
    // Text, size and scrolling are written straight into the content struct, so the box has to
    // parse again after the last of them is set.
    box->reparse();
    return box;
}

std::string QD_LayerEmperorHelp::loadDetail(const char* path)
{
    std::string text;
    xmlDoc* doc = QD_XmlReader::readXml(path);
    if (!doc) return text;
    if (xmlNode* root = xmlDocGetRootElement(doc)) {
        for (xmlAttr* attribute = root->properties; attribute; attribute = attribute->next) {
            if (std::strcmp(reinterpret_cast<const char*>(attribute->name), "des") != 0) continue;
            // xmlNodeListGetString returns a separate allocation that xmlFree must release. It may
            // be null for an empty attribute, in which case the text stays empty.
            if (xmlChar* value = xmlNodeListGetString(doc, attribute->children, 1)) {
                text = reinterpret_cast<const char*>(value);
                xmlFree(value);
            }
            break;
        }
    }
    xmlFreeDoc(doc);
    // XML forbids a raw '<' inside an attribute value, so the file writes tags in braces: "{x}"
    // becomes "<x>". Every brace is converted, so the text cannot show a literal one.
    for (char& c : text) {
        if (c == '{') c = '<';
        else if (c == '}') c = '>';
    }
    return text;
}

bool QD_LayerEmperorHelp::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNodeDetail", node, m_pNodeDetail);
}

engine::CallFuncOSelector QD_LayerEmperorHelp::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerEmperorHelp::onCloseClick);
    return nullptr;
}

void QD_LayerEmperorHelp::onCloseClick(engine::CCObject*) { popLayer(false); }
