/*
 * Draws one row of the system mail list and opens the full mail when it is tapped. The row keeps
 * just the mail's uid and looks the mail up at each refresh. Its title comes from the mail's
 * template with the parameters filled in, or from a fixed text chosen by type. A static helper
 * measures the layout, so the list can size its cells without a mail.
 */
#include "features/mail/JN_NodeMailSystem.h"

#include <cstring>

#include "Common/ParamTypeCellParser.h"
#include "model/base/LayoutReading.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/RichBox.h"
#include "features/mail/JN_LayerMailView.h"
#include "features/mail/JN_LayerSystemMailDetail.h"
#include "model/mail/QD_MailData.h"
#include "model/mail/sMailCell.h"
#include "model/social/JN_SystemDataManager.h"

namespace {

/// The template with each "@(n)@" replaced by parameter n: texts escaped,
/// numbers as they are. An empty list leaves the markers.
std::string fillParameters(const std::string& pattern, ParamListParser& params)
{
    if (params.getParamCount() == 0) return pattern;
    std::string out;
    out.reserve(pattern.size());
    for (size_t at = 0; at < pattern.size(); ++at) {
        int index = 0;
        // A negative result means that no marker starts here, and the character is copied. In "Hi
        // @(0)@!" the marker starts at 3 and ends at 7; the loop continues at 8, and the parameter
        // "Bob" gives "Hi Bob!".
        const int end = params.parseParamSign(pattern.c_str(), static_cast<int>(at), index);
        if (end < 0) {
            out += pattern[at];
            continue;
        }
        std::string value = params.convertParamToRbfString(index);
        // A marker can name a number outside the list, so the range is checked before the type is
        // read. Strings are escaped so that their characters are not taken for rich-text tags.
        if (index >= 0 && index < params.getParamCount() && params.getParam(index).type == kmParamTypeString)
            value = NSGameHelper::escapeRichText(value);
        out += value;
        at = static_cast<size_t>(end);
    }
    return out;
}

}  // namespace

JN_NodeMailSystem* JN_NodeMailSystem::create(uint64_t uid)
{
    auto* row = new JN_NodeMailSystem();
    if (!row->init(uid)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool JN_NodeMailSystem::init(uint64_t uid)
{
    // An unknown uid fails before the layout is loaded; create then returns null and the list
    // leaves that cell empty.
    if (!QD_MailData::getInstance()->queryMail(uid)) return false;
    if (!QD_LayerWindow::init()) return false;
    m_nUid = uid;
    if (!initWithLayout(kLayout, {{"onViewEmailClicked",
                                   static_cast<engine::ControlSelector>(&JN_NodeMailSystem::onViewEmailClicked)}}))
        return false;
    onResetWnd();
    return true;
}

engine::CCSize JN_NodeMailSystem::getNodeSize()
{
    auto* probe = new JN_NodeMailSystem();
    engine::CCSize size;
    // The base init is called directly because this class's own init needs an existing mail. The
    // size is copied out before the probe is released, since the node belongs to it; if loading
    // fails, the default size is returned.
    if (probe->QD_LayerWindow::init() && probe->initWithLayout(kLayout, {}))
        if (engine::CCNode* node = probe->member("m_pNodeSize")) size = node->getContentSize();
    probe->release();
    return size;
}

std::string JN_NodeMailSystem::titleText(const sMailCell& mail)
{
    const JN_SystemMailData* templ = JN_SystemDataManager::getInstance()->queryMailDataByMailTid(mail.templateId);
    if (!templ) return mail.type == 2 ? "<prop fffff00f-26>系统奖励" : "<prop fffff00f-26>系统信息";
    // The template is converted first and the parameters go in afterwards, already in rich-text
    // form.
    return fillParameters(QD_MailData::convertToRbfString(templ->getTitle()), const_cast<ParamListParser&>(mail.params));
}

void JN_NodeMailSystem::onResetWnd()
{
    const sMailCell* mail = QD_MailData::getInstance()->queryMail(m_nUid);
    // If the mail has gone since the last refresh, the row keeps what it showed.
    if (!mail) return;
    setLabel("m_pSourceText", "系统");
    setLabel("m_pTimeText", NSGameHelper::getDataTimeByUnixStamp(mail->time));
    engine::CCNode* area = member("m_pMailTitle");
    if (!area) return;
    // The old title box is removed first, or each refresh would put another one on top.
    area->removeAllChildrenWithCleanup(true);
    RichBox* box = RichBox::create();
    if (!box) return;
    m_title = titleText(*mail);
    sRbfContent* content = box->getRbContent();
    content->text = m_title;
    content->scrollable = 0;
    content->width = area->getContentSize().width;
    content->height = area->getContentSize().height;
    box->reparse();
    area->addChild(box);
    // Aligns the title with the top of its area, using the height known after reparse: 40 minus 30
    // gives y 10.
    box->setPositionY(area->getContentSize().height - box->getContentSize().height);
}

void JN_NodeMailSystem::onViewEmailClicked(engine::CCObject*, unsigned int)
{
    // The row sits inside a table cell, so the mailbox window is found by climbing the parents.
    // Without such a window the tap does nothing.
    for (engine::CCNode* node = getParent(); node; node = node->getParent()) {
        auto* view = dynamic_cast<JN_LayerMailView*>(node);
        if (!view) continue;
        // A second tap (a double click) while a letter is open opens no second window over it.
        if (dynamic_cast<JN_LayerSystemMailDetail*>(view->getSubLayer())) return;
        if (JN_LayerSystemMailDetail* detail = JN_LayerSystemMailDetail::create(m_nUid)) view->pushLayer(detail, false);
        return;
    }
}
