/*
 * Reads a text from an XML file and shows it as rich text inside a node of the layout. init() does
 * the work in one pass: the layout supplies m_pNodeDetail, loadDetail() fetches the text, braces
 * become angle brackets, and the box parses the result. If the file or its attribute is missing,
 * the text stays empty and the window still opens.
 */
#include "features/arena/QD_LayerKingHelp.h"

#include <algorithm>
#include <cstring>

#include "Common/QD_XmlReader.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/RichBox.h"
#include "ui/widgets/RulePanelFit.h"

namespace {

constexpr const char* kKingHelpLayout = "ccbfiles/gui_king_help.ccbi";

}  // namespace

QD_LayerKingHelp* QD_LayerKingHelp::create() { return createWithInit<QD_LayerKingHelp>(); }

QD_LayerKingHelp::~QD_LayerKingHelp() { releaseMember(m_pNodeDetail); }

bool QD_LayerKingHelp::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kKingHelpLayout);
    // Loading the layout is what binds m_pNodeDetail, which is both the box's parent and the
    // source of its size.
    if (!root || !m_pNodeDetail) return false;
    addChild(root);
    m_pRichBox = RichBox::create();
    if (!m_pRichBox) return false;
    m_pNodeDetail->addChild(m_pRichBox);

    std::string text;
    loadDetail(text);
    // The swap is one for one, so "{b}" becomes "<b>". A brace meant to be read as a brace cannot
    // be written in the file.
    std::replace(text.begin(), text.end(), '{', '<');
    std::replace(text.begin(), text.end(), '}', '>');
    const engine::CCSize area = m_pNodeDetail->getContentSize();
    sRbfContent* content = m_pRichBox->getRbContent();
    // Text and size are filled in before reparse(), so that it works on the final values.
    content->text = text;
    content->width = area.width;
    content->height = area.height;
    content->scrollable = 1;
    m_pRichBox->reparse();
    // A short text gets a panel its size.
    rulepanelfit::fitBox(m_pRichBox);
    return true;
}

void QD_LayerKingHelp::loadDetail(std::string& text)
{
    xmlDoc* doc = QD_XmlReader::readXml(kHelpFile);
    if (!doc) return;
    if (const xmlNode* root = xmlDocGetRootElement(doc)) {
        // xmlGetProp returns a copy that the caller owns, so it is freed once the string has taken
        // its characters.
        if (xmlChar* des = xmlGetProp(root, reinterpret_cast<const xmlChar*>("des"))) {
            text = reinterpret_cast<const char*>(des);
            xmlFree(des);
        }
    }
    xmlFreeDoc(doc);
}

bool QD_LayerKingHelp::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNodeDetail", node, m_pNodeDetail);
}

engine::CallFuncOSelector QD_LayerKingHelp::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onTodayClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerKingHelp::onTodayClick);
    return nullptr;
}

void QD_LayerKingHelp::onTodayClick(engine::CCObject*) { popLayer(false); }
