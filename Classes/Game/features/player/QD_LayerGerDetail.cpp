/*
 * Shows one general, either owned (by uid) or a bare template in a given form, on four tabbed
 * pages: skills, destinies, attributes and description. Both init overloads find the template and
 * rank and hand over to setUp, which loads the layout and fills the pages. The attribute page of a
 * general in the team may lack its figures; tapping its tab then asks the server, and the reply
 * stores them in the shared GerData, rewrites the labels and only then turns the page. Tabs, pages
 * and click handlers share the indices 0 to 3.
 */
#include "features/player/QD_LayerGerDetail.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "misc_nodes/CCProgressTimer.h"
#include "platform/CCCommon.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_DestinyAttribute.h"
#include "model/player/QD_DestinyData.h"
#include "model/player/QD_DestinyManager.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "features/player/QD_NodeGerSkillDetail.h"
#include "model/player/detail/Request.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/LieutenantData.h"
#include "model/player/QD_TeamData.h"
#include "ui/widgets/NodeText.h"

namespace {

// Attribute types of the detail reply, in wire order.
constexpr int kDetailTypes[] = {11, 12, 7, 8, 9, 10, 13, 14, 15, 16, 3, 4, 5, 6};
constexpr const char* kFormTitles[3] = {"第一形态     ", "第二形态     ", "第三形态     "};
// Parallel to the handler table in onResolveCCBCCMenuItemSelector: the same position must mean the
// same button in both.
constexpr const char* kMenuSelectors[] = {"onNodeSkillClick", "onNodeDestinyClick", "onNodeAttributeClick",
                                          "onNodeDiscribeClick", "onCloseClick"};

const engine::ccColor3B kDestinyOff = {200, 200, 200};
const engine::ccColor3B kDestinyOn = {255, 156, 0};
const engine::ccColor3B kDestinyByLieutenant = {67, 248, 255};

// Values of these types are held in hundredths of a percent, so callers divide by 100 before
// printing: 1300 becomes 13%.
bool isPercent(int type) { return type == 13 || type == 14; }

// The format must take a string and then a double, in that order; text past 511 bytes is cut off.
std::string formatGerValue(const char* fmt, const char* text, double value)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, text, value);
    return buf;
}

// The number is passed as long long, so the format must use %lld for it.
std::string formatInt(const char* fmt, const char* text, long long value)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, text, value);
    return buf;
}

/// First entry of `type` in a list of QD_DestinyAttribute; null when none.
QD_DestinyAttribute* firstOfType(engine::CCArray* list, int type)
{
    // A null list counts as empty. Of several entries with the same type only the first is found;
    // they are not added up.
    for (unsigned int i = 0; list && i < list->count(); ++i) {
        auto* attribute = static_cast<QD_DestinyAttribute*>(list->objectAtIndex(i));
        if (attribute->getType() == type) return attribute;
    }
    return nullptr;
}

/// The label's text up to and including its first colon, half-width ':' or
/// full-width "：" (all of it without one).
std::string caption(engine::CCLabelTTF* label)
{
    if (!label) return {};
    std::string text = label->getString();
    std::size_t end = std::string::npos;
    // Both colons are searched and the earlier one wins. Adding the colon's own byte length keeps
    // the multi-byte full-width one whole: "X:12" gives "X:".
    for (const std::string colon : {":", "："}) {
        const std::size_t at = text.find(colon);
        if (at != std::string::npos && (end == std::string::npos || at + colon.size() < end)) end = at + colon.size();
    }
    return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

QD_LayerGerDetail* QD_LayerGerDetail::create(int typeID, unsigned short form)
{
    auto* window = new QD_LayerGerDetail();
    // A failed init releases the window at once, which runs the destructor on members that may
    // still be null.
    if (!window->init(typeID, form)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerGerDetail* QD_LayerGerDetail::createWithGerID(long long uid)
{
    auto* window = new QD_LayerGerDetail();
    if (!window->init(uid)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerGerDetail::~QD_LayerGerDetail()
{
    // The registration was made with this window as its target, so a window closed before the
    // reply must withdraw it, or the client would call a destroyed object.
    if (m_bWaitingDetail && SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(kDetailReply, this);
    releaseMember(m_pGerName);
    releaseMember(m_pExpBar);
    releaseMember(m_pSkillScoller);
    for (auto*& star : m_pStar) releaseMember(star);
    for (int i = 0; i < kDestinySlots; ++i) {
        releaseMember(m_pDestinyName[i]);
        releaseMember(m_pDestinyNeed[i]);
        releaseMember(m_pDestinyDetail[i]);
    }
    for (auto*& item : m_pItem) releaseMember(item);
    releaseMember(m_pGerCard);
    releaseMember(m_pTextLevel);
    releaseMember(m_pTextLife);
    releaseMember(m_pTextAttack);
    releaseMember(m_pdiscribe);
    releaseMember(m_pTalent);
    for (auto*& attribute : m_pAttribute) releaseMember(attribute);
    releaseMember(m_pNodeDiscribe);
    releaseMember(m_pNodeAttruite);
    releaseMember(m_pNodeDestiny);
    releaseMember(m_pNodeSkill);
    for (auto*& shape : m_pShape) releaseMember(shape);
}

bool QD_LayerGerDetail::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Only nodes meant for this window are taken; those of another target are left to others.
    if (target != this || !name) return false;
    char expected[32];
    for (int k = 0; k < kStars; ++k) {
        std::snprintf(expected, sizeof expected, "m_pStar%d", k + 1);
        if (bindMember(name, expected, node, m_pStar[k])) return true;
    }
    for (int i = 0; i < kDestinySlots; ++i) {
        std::snprintf(expected, sizeof expected, "destiny_name%d", i + 1);
        if (bindMember(name, expected, node, m_pDestinyName[i])) return true;
        std::snprintf(expected, sizeof expected, "destiny_need%d", i + 1);
        if (bindMember(name, expected, node, m_pDestinyNeed[i])) return true;
        std::snprintf(expected, sizeof expected, "destiny_detail%d", i + 1);
        if (bindMember(name, expected, node, m_pDestinyDetail[i])) return true;
    }
    for (int i = 0; i < kPages; ++i) {
        // Tabs are numbered from 0 in the layout, while stars, destinies, attributes and shapes
        // are numbered from 1.
        std::snprintf(expected, sizeof expected, "m_pItem%d", i);
        if (bindMember(name, expected, node, m_pItem[i])) return true;
    }
    for (int i = 0; i < kAttributes; ++i) {
        std::snprintf(expected, sizeof expected, "attribute%d", i + 1);
        if (bindMember(name, expected, node, m_pAttribute[i])) return true;
    }
    for (int i = 0; i < 3; ++i) {
        std::snprintf(expected, sizeof expected, "m_pShape%d", i + 1);
        if (bindMember(name, expected, node, m_pShape[i])) return true;
    }
    return bindMember(name, "m_pGerName", node, m_pGerName) || bindMember(name, "m_pExpBar", node, m_pExpBar) ||
           bindMember(name, "m_pSkillScoller", node, m_pSkillScoller) ||
           bindMember(name, "gerCard", node, m_pGerCard) || bindMember(name, "m_pTextLevel", node, m_pTextLevel) ||
           bindMember(name, "m_pTextLife", node, m_pTextLife) ||
           bindMember(name, "m_pTextAttack", node, m_pTextAttack) ||
           bindMember(name, "m_pdiscribe", node, m_pdiscribe) || bindMember(name, "m_pTalent", node, m_pTalent) ||
           bindMember(name, "m_pNodeDiscribe", node, m_pNodeDiscribe) ||
           bindMember(name, "m_pNodeAttruite", node, m_pNodeAttruite) ||
           bindMember(name, "m_pNodeDestiny", node, m_pNodeDestiny) ||
           bindMember(name, "m_pNodeSkill", node, m_pNodeSkill);
}

bool QD_LayerGerDetail::init(int typeID, unsigned short form)
{
    GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(static_cast<unsigned short>(typeID));
    if (!templ) return false;
    // A negative uid marks a window without an owned general; onNodeAttributeClick checks it and
    // then never asks the server.
    m_nGerUID = -1;
    // Each form stands for a step of ten ranks: form 1 gives rank 0, form 2 gives 10 and form 3
    // gives 20.
    return setUp(templ, nullptr, form * 10 - 10, form);
}

bool QD_LayerGerDetail::init(long long uid)
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    GerData* ger = gers->getGerDataByUID(static_cast<unsigned long long>(uid));
    // A uid that is not owned leaves the template null as well, so one check covers both failures.
    GerTemplete* templ = ger ? gers->getGerTempleteByID(ger->getGerTypeID()) : nullptr;
    if (!templ) return false;
    m_nGerUID = uid;
    QD_TeamData* team = QD_TeamData::getInstance();
    // The general is looked for in position and lieutenant slots together, and the search ends at
    // the first hit, so at most one of the two indices is set. If both stay negative the general
    // is outside the team. setUp depends on this result for the destiny colours and the attribute
    // page, so the search has to come first.
    for (int i = 0; i < QD_TeamData::kPositions && m_nInPosition < 0 && m_nInLieutenant < 0; ++i) {
        if (TeamDataStruct* position = team->getTeamData(i))
            if (position->ger && position->ger->getGerID() == ger->getGerID()) {
                m_nInPosition = i;
                break;
            }
        if (LieutenantData* lieutenant = team->getLieutenant(i))
            if (lieutenant->getGer() && lieutenant->getGer()->getGerID() == ger->getGerID()) m_nInLieutenant = i;
    }
    const int rank = ger->getGerQuallity();
    return setUp(templ, ger, rank, static_cast<unsigned short>(NSGameHelper::getShapeTypeByRank(rank)));
}

bool QD_LayerGerDetail::setUp(GerTemplete* templ, GerData* ger, int rank, unsigned short form)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    // Reading the layout is what binds the members, so nothing below may move ahead of this.
    // Single nodes may still be missing, hence the null checks that follow.
    if (!root) return false;
    addChild(root);

    // This order fixes the page index used by changeByIndex, the tabs and the click handlers. The
    // attribute page must stay at 2, which the request path uses as a literal.
    m_pages[0] = m_pNodeSkill;
    m_pages[1] = m_pNodeDestiny;
    m_pages[2] = m_pNodeAttruite;
    m_pages[3] = m_pNodeDiscribe;
    for (int i = 0; i < kPages; ++i)
        if (m_pages[i]) m_pages[i]->setVisible(i == 0);
    m_nCurrentIndex = 0;

    if (m_pItem[0]) {
        auto* normal = dynamic_cast<engine::CCSprite*>(m_pItem[0]->getNormalImage());
        auto* selected = dynamic_cast<engine::CCSprite*>(m_pItem[0]->getSelectedImage());
        engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        // The first tab's two looks are saved under shared names and later used for all tabs. Both
        // must be saved before the first tab is given its chosen look, or "normalItem" would hold
        // the wrong picture.
        if (normal && normal->displayFrame()) frames->addSpriteFrame(normal->displayFrame(), "normalItem");
        if (selected && selected->displayFrame()) frames->addSpriteFrame(selected->displayFrame(), "selectItem");
        if (normal)
            if (engine::CCSpriteFrame* frame = frames->spriteFrameByName("selectItem")) normal->setDisplayFrame(frame);
    }
    disableChosenTab();

    NSGameHelper::setQualityColor(m_pGerName, templ->getGerStar());
    nodetext::setText(m_pGerName, ger ? QD_GerManager::getInstance()->getGerRealName(m_nGerUID) : templ->getGerName(form));

    if (m_pGerCard && m_pGerCard->getParent()) {
        m_pCard = QD_NodeGerCard::create(static_cast<short>(templ->getGerTypeID()), rank);
        if (m_pCard) {
            // The layout's node serves as a placeholder: the card is added beside it with its
            // position and z-order.
            m_pCard->setPosition(m_pGerCard->getPosition());
            m_pGerCard->getParent()->addChild(m_pCard, m_pGerCard->getZOrder());
        }
    }

    // With 3 stars the sprites at k 0 to 2 stay visible and the rest are hidden.
    for (int k = 0; k < kStars; ++k)
        if (m_pStar[k]) m_pStar[k]->setVisible(k + 1 <= templ->getGerStar());

    for (int i = 0; i < 3; ++i) {
        if (!m_pShape[i]) continue;
        // All three forms are listed whichever one is shown; the current form's line is picked out
        // by colour alone.
        const char* name = templ->getGerName(static_cast<unsigned short>(i + 1));
        nodetext::setText(m_pShape[i], std::string(kFormTitles[i]) + (name ? name : ""));
        m_pShape[i]->setColor(NSGameHelper::getCorlorByShape(form == i + 1 ? 1 : 0));
    }

    showDestinies(templ, ger);

    char line[64];
    // A template has no level of its own and is shown at level 1.
    std::snprintf(line, sizeof line, "等级 : %d", ger ? ger->getGerLevel() : 1);
    nodetext::setText(m_pTextLevel, line);
    const long long attack = ger ? ger->getGerAttack() : templ->getGerAttack();
    const long long hp = ger ? ger->getGerHpMax() : templ->getGerHpMax();
    std::snprintf(line, sizeof line, "攻击 : %lld", attack);
    nodetext::setText(m_pTextAttack, line);
    std::snprintf(line, sizeof line, "生命 : %lld", hp);
    nodetext::setText(m_pTextLife, line);

    if (m_pdiscribe) {
        m_pdiscribe->setString(templ->getGerDescription());
        m_pdiscribe->setVisible(true);
    }

    // A template's skills are drawn with rank 0, even when its card above was made with the rank
    // of a higher form.
    showSkills(templ, ger ? rank : 0);
    showTalents(templ);

    // The figure is appended to the caption already in the label. Running this a second time would
    // append a second figure, so setUp is meant to run once per window.
    if (m_pAttribute[0]) nodetext::setText(m_pAttribute[0], formatInt("%s%lld", m_pAttribute[0]->getString(), attack));
    if (m_pAttribute[1]) nodetext::setText(m_pAttribute[1], formatInt("%s%lld", m_pAttribute[1]->getString(), hp));
    // Outside the team the page shows the template's talents. In the team it shows the list kept
    // on the GerData, where a missing entry appears as 0; an empty list is what later makes the
    // tab ask the server.
    if (!ger || (m_nInPosition < 0 && m_nInLieutenant < 0)) {
        showTalentAttributes(templ);
    } else {
        for (int type = 3; type <= kAttributes; ++type) {
            QD_DestinyAttribute* entry = firstOfType(ger->getAttributeList(), type);
            rewriteAttribute(type, entry ? entry->getValue() : 0.0f, false);
        }
    }

    float percent = 0;
    if (ger) {
        QD_GerManager* gers = QD_GerManager::getInstance();
        const int level = ger->getGerLevel();
        // Level 0 and equal table entries have no span to fill: the bar stays empty.
        if (level > 0) {
            const auto lower = static_cast<long long>(gers->getExpByLevel(level - 1));
            const auto upper = static_cast<long long>(gers->getExpByLevel(level));
            // The bar shows progress between two neighbouring table entries: with 100 and 300 as
            // the bounds, 150 experience gives 50 * 100 / 200 = 25 percent.
            if (upper != lower)
                percent = static_cast<float>(static_cast<long long>(ger->getGerExp()) - lower) * 100.0f /
                          static_cast<float>(upper - lower);
        }
    }
    showExpBar(percent);
    return true;
}

void QD_LayerGerDetail::showDestinies(GerTemplete* templ, GerData* ger)
{
    QD_DestinyManager* destinies = QD_DestinyManager::getInstance();
    QD_GerManager* gers = QD_GerManager::getInstance();
    ItemManager* items = ItemManager::getInstance();
    QD_TeamData* team = QD_TeamData::getInstance();
    for (int i = 0; i < kDestinySlots; ++i) {
        QD_DestinyData* destiny = destinies->getDestinyDataByID(templ->getDestinyByIndex(i));
        // An unused slot is blanked in all three labels, so no sample text from the layout shows
        // through.
        if (!destiny) {
            nodetext::setText(m_pDestinyName[i], "  ");
            nodetext::setText(m_pDestinyNeed[i], "  ");
            nodetext::setText(m_pDestinyDetail[i], "  ");
            continue;
        }
        nodetext::setText(m_pDestinyName[i], destiny->getDestinyName());

        // Type 1 needs other generals, so its ids are looked up as generals; the ids of other
        // types are looked up as items.
        const bool general = destiny->getDestinyType() == 1;
        std::string need = general ? "同" : "装备";
        const int needs[] = {destiny->getDestinyNeed1(), destiny->getDestinyNeed2(), destiny->getDestinyNeed3(),
                             destiny->getDestinyNeed4()};
        for (int n = 0; n < 4; ++n) {
            const char* name = nullptr;
            if (general) {
                if (GerTemplete* partner = gers->getGerTempleteByID(static_cast<unsigned short>(needs[n])))
                    name = partner->getGerName();
            } else if (ItemTemplete* item = items->getItemTempleteByID(static_cast<uint16_t>(needs[n]))) {
                name = item->getName().c_str();
            }
            // An id without a template adds nothing to the text, which is how unused needs drop
            // out.
            if (!name) continue;
            if (n > 0) need += ",";
            need += name;
        }
        if (general) need += "组队";
        nodetext::setText(m_pDestinyNeed[i], need);

        std::string detail;
        engine::CCArray* attributes = destiny->getDestinyAttributeArray();
        for (unsigned int a = 0; attributes && a < attributes->count(); ++a) {
            auto* attribute = static_cast<QD_DestinyAttribute*>(attributes->objectAtIndex(a));
            // Written as a negated comparison, this leaves out zero and negative values and also
            // NaN.
            if (!(attribute->getValue() > 0)) continue;
            const int type = attribute->getType();
            // Here 17 and 18 are percentages too, beyond the two types isPercent knows. A value of
            // 1300 prints as +13%.
            if (type == 17 || type == 18 || type == 13 || type == 14)
                detail += formatGerValue("%s +%.0f%%", attribute->getName().c_str(), attribute->getValue() / 100);
            else
                detail += formatGerValue("%s +%.0f ", attribute->getName().c_str(), attribute->getValue());
        }
        nodetext::setText(m_pDestinyDetail[i], detail);

        engine::ccColor3B colour = kDestinyOff;
        if (ger) {
            // The unlock state is asked only for the slot the general stands in; a template, or a
            // general outside the team, keeps the grey colour.
            const int byPosition = m_nInPosition >= 0 ? team->IsUnLockDestiny(destiny, team->getTeamData(m_nInPosition)) : 0;
            const int byLieutenant =
                m_nInLieutenant >= 0 ? team->IsUnLockDestiny(destiny, team->getLieutenant(m_nInLieutenant)) : 0;
            // Result 1 from either lookup takes precedence over result 2, so the two tests must
            // stay in this order.
            if (byPosition == 1 || byLieutenant == 1)
                colour = kDestinyOn;
            else if (byPosition == 2 || byLieutenant == 2)
                colour = kDestinyByLieutenant;
        }
        for (engine::CCLabelTTF* label : {m_pDestinyName[i], m_pDestinyNeed[i], m_pDestinyDetail[i]})
            if (label) label->setColor(colour);
    }
}

void QD_LayerGerDetail::showSkills(GerTemplete* templ, int rank)
{
    if (!m_pSkillScoller) return;
    const engine::CCSize viewSize = m_pSkillScoller->getContentSize();
    m_pSkillScroll = engine::extension::CCScrollView::create(viewSize);
    if (!m_pSkillScroll) return;
    m_pSkillScroll->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pSkillScroll->setPosition(engine::CCPoint(0, 0));
    m_pSkillScoller->addChild(m_pSkillScroll);

    auto* container = engine::CCNode::create();
    engine::CCSize unit(0, 0);
    int made = 0;
    // Cells are stacked upwards from y 0, so going from the last slot down puts the lowest used
    // slot at the top. Slots with skill id 0 take no space.
    for (int slot = QD_NodeGerSkillDetail::kSlotCount - 1; slot >= 0; --slot) {
        const int skillID = templ->getSkillIDByIndex(slot);
        if (skillID == 0) continue;
        QD_NodeGerSkillDetail* cell =
            QD_NodeGerSkillDetail::create(static_cast<unsigned char>(slot), skillID, static_cast<unsigned char>(rank));
        if (made == 0) {
            // The first cell made sets the size for all, cut to whole units so that the cells sit
            // on whole-number steps.
            const engine::CCSize size = cell->getUnitSize();
            unit = engine::CCSize(std::trunc(size.width), std::trunc(size.height));
        }
        // Positions are cell centres: at a unit height of 100, three cells sit at y 50, 150 and
        // 250 and the container is 300 high.
        cell->setPosition(engine::CCPoint(unit.width * 0.5f, (static_cast<float>(made) + 0.5f) * unit.height));
        container->addChild(cell);
        ++made;
    }
    container->setContentSize(engine::CCSize(viewSize.width, unit.height * static_cast<float>(made)));
    m_pSkillScroll->setContainer(container);
    // This lines the container's top up with the view's top: a view of 200 over a container of 300
    // gives -100. It has to follow setContainer, since it moves the container just installed.
    m_pSkillScroll->setContentOffset(engine::CCPoint(0, viewSize.height - container->getContentSize().height), false);
}

void QD_LayerGerDetail::showTalents(GerTemplete* templ)
{
    std::string text = "天赋：";
    engine::CCArray* talents = templ->getTalentList();
    for (unsigned int i = 0; talents && i < talents->count(); ++i) {
        auto* talent = static_cast<QD_DestinyAttribute*>(talents->objectAtIndex(i));
        const int type = talent->getType();
        // These four types are left out of the talent line.
        if (type == 1 || type == 2 || type == 11 || type == 12) continue;
        if (isPercent(type))
            text += formatGerValue("%s +%.0f%% ", talent->getName().c_str(), talent->getValue() / 100);
        else
            text += formatGerValue("%s +%.0f ", talent->getName().c_str(), talent->getValue());
    }
    nodetext::setText(m_pTalent, text);
}

void QD_LayerGerDetail::showTalentAttributes(GerTemplete* templ)
{
    // Attribute type and label number agree, so type 3 uses index 2. Labels 1 and 2 are skipped
    // because setUp has already written attack and life there.
    for (int type = 3; type <= kAttributes; ++type) {
        engine::CCLabelTTF* label = m_pAttribute[type - 1];
        if (!label) continue;
        QD_DestinyAttribute* talent = firstOfType(templ->getTalentList(), type);
        // The fraction is cut off before formatting, and a type without a talent shows 0.
        const int value = talent ? static_cast<int>(talent->getValue()) : 0;
        if (isPercent(type))
            nodetext::setText(label, formatGerValue("%s%.0f%%", label->getString(), static_cast<double>(value) / 100));
        else
            nodetext::setText(label, formatInt("%s%lld", label->getString(), value));
    }
}

// Writes one figure behind a label's caption. While the window is being filled (fromList false)
// the label holds only its caption, so all of its text is kept. For a server reply (fromList true)
// it already ends in a figure, so the text is cut after the colon first: "X:0" with the value 35
// becomes "X:35". Since type - 1 is the index, type must lie between 1 and kAttributes.
void QD_LayerGerDetail::rewriteAttribute(int type, float value, bool fromList)
{
    engine::CCLabelTTF* label = m_pAttribute[type - 1];
    if (!label) return;
    const std::string head = fromList ? caption(label) : std::string(label->getString());
    if (isPercent(type))
        nodetext::setText(label, formatGerValue("%s%.0f%%", head.c_str(), value / 100));
    else
        nodetext::setText(label, formatGerValue("%s%.0f", head.c_str(), value));
}

void QD_LayerGerDetail::showExpBar(float percent)
{
    if (!m_pExpBar || !m_pExpBar->getParent()) return;
    // Parent and z-order are read before the removal, as the sprite has no parent afterwards. The
    // reference held by the member keeps the sprite alive until the timer takes it over.
    engine::CCNode* parent = m_pExpBar->getParent();
    const int z = m_pExpBar->getZOrder();
    m_pExpBar->removeFromParentAndCleanup(false);
    m_pExpTimer = engine::CCProgressTimer::create(m_pExpBar);
    if (!m_pExpTimer) return;
    m_pExpTimer->setType(engine::kCCProgressTimerTypeBar);
    // A midpoint at x 0 with a change rate along x only makes the bar grow from left to right.
    m_pExpTimer->setMidpoint(engine::CCPoint(0, 1));
    m_pExpTimer->setBarChangeRate(engine::CCPoint(1, 0));
    m_pExpTimer->setPosition(m_pExpBar->getPosition());
    m_pExpTimer->setScaleX(m_pExpBar->getScaleX());
    m_pExpTimer->setPercentage(percent);
    parent->addChild(m_pExpTimer, z);
}

engine::CallFuncOSelector QD_LayerGerDetail::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    // Entry i answers to kMenuSelectors[i]; a new button needs an entry at the same position in
    // both tables.
    static const engine::CallFuncOSelector handlers[] = {
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerDetail::onNodeSkillClick),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerDetail::onNodeDestinyClick),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerDetail::onNodeAttributeClick),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerDetail::onNodeDiscribeClick),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerDetail::onCloseClick),
    };
    for (std::size_t i = 0; i < sizeof handlers / sizeof handlers[0]; ++i)
        if (std::strcmp(name, kMenuSelectors[i]) == 0) return handlers[i];
    return nullptr;
}

engine::ControlSelector QD_LayerGerDetail::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

bool QD_LayerGerDetail::changeByIndex(int index)
{
    // Tapping the open page or passing an index out of range changes nothing and returns false.
    if (index == m_nCurrentIndex || index < 0 || index >= kPages) return false;
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // The old tab and page are reset while m_nCurrentIndex still names them; only then does the
    // index move on.
    if (m_pItem[m_nCurrentIndex])
        if (auto* normal = dynamic_cast<engine::CCSprite*>(m_pItem[m_nCurrentIndex]->getNormalImage()))
            if (engine::CCSpriteFrame* frame = frames->spriteFrameByName("normalItem")) normal->setDisplayFrame(frame);
    if (m_pages[m_nCurrentIndex]) m_pages[m_nCurrentIndex]->setVisible(false);
    m_nCurrentIndex = index;
    if (m_pItem[index])
        if (auto* normal = dynamic_cast<engine::CCSprite*>(m_pItem[index]->getNormalImage()))
            if (engine::CCSpriteFrame* frame = frames->spriteFrameByName("selectItem")) normal->setDisplayFrame(frame);
    if (m_pages[index]) m_pages[index]->setVisible(true);
    // Must follow the index change, as it decides by m_nCurrentIndex which tab to lock.
    disableChosenTab();
    return true;
}

void QD_LayerGerDetail::disableChosenTab()
{
    // The chosen tab takes no tap; disabled, it shows its chosen look all the same.
    engine::CCSpriteFrame* chosen = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("selectItem");
    for (int i = 0; i < kPages; ++i) {
        if (!m_pItem[i]) continue;
        m_pItem[i]->setEnabled(i != m_nCurrentIndex);
        // Only the chosen tab is ever disabled, so only its disabled picture needs replacing.
        if (auto* disabled = dynamic_cast<engine::CCSprite*>(m_pItem[i]->getDisabledImage()))
            if (i == m_nCurrentIndex && chosen) disabled->setDisplayFrame(chosen);
    }
}

void QD_LayerGerDetail::onNodeSkillClick(engine::CCObject*) { changeByIndex(0); }
void QD_LayerGerDetail::onNodeDestinyClick(engine::CCObject*) { changeByIndex(1); }
void QD_LayerGerDetail::onNodeDiscribeClick(engine::CCObject*) { changeByIndex(3); }

// Opens the attribute page, first fetching its figures when they are needed: the general is owned,
// is in the team and has an empty attribute list. In that case the page does not turn here;
// sc_ger_detail turns it when the reply arrives. The figures stay on the GerData, so later taps
// open the page directly.
void QD_LayerGerDetail::onNodeAttributeClick(engine::CCObject*)
{
    if (m_nCurrentIndex == 2) return;
    GerData* ger = m_nGerUID >= 0
                       ? QD_GerManager::getInstance()->getGerDataByUID(static_cast<unsigned long long>(m_nGerUID))
                       : nullptr;
    if (ger && ger->getAttributeList()->count() == 0 && QD_TeamData::getInstance()->checkInTeam(ger)) {
        QD_Message::sharedQD_Message()->showMessage("读取精灵详细信息", 600);
        cs_ger_detail(m_nGerUID);
        return;
    }
    changeByIndex(2);
}

void QD_LayerGerDetail::onEnter()
{
    QD_LayerWindow::onEnter();
    // The pause lasts as long as the window is on stage: onExit resumes, undoing the steps of
    // onEnter in reverse order.
    m_touchesBelow.pauseOutside(this);
}

void QD_LayerGerDetail::onExit()
{
    m_touchesBelow.resume();
    QD_LayerWindow::onExit();
}

void QD_LayerGerDetail::onCloseClick(engine::CCObject*)
{
    // Removal may drop the last reference to the window, so nothing may touch its members after
    // this call.
    if (getParent()) removeFromParentAndCleanup(true);
}

void QD_LayerGerDetail::cs_ger_detail(long long uid)
{
    // The handler is registered before the request goes out, so the reply cannot arrive without
    // one.
    SocketClient::getInstance()->registerResponseObject(
        kDetailReply, static_cast<engine::NodeDataSelector>(&QD_LayerGerDetail::onServerMsgRecv), this);
    // Tells the destructor that a registration is still open.
    m_bWaitingDetail = true;
    playermsg::send(kDetailRequest, kDetailReply,
                    [uid](SerBuffer& data) { data.WriteUINT64(static_cast<uint64_t>(uid)); });
}

void QD_LayerGerDetail::onServerMsgRecv(engine::CCNode*, void* data)
{
    auto* response = static_cast<SocketResponse*>(data);
    if (!response) return;
    SerBuffer* buf = response->getData();
    // Another reply returns early and leaves the registration in place, so the window goes on
    // waiting for its own.
    if (playermsg::openReply(buf) != kDetailReply) return;
    retain();  // the reply may close pop-ups that hold the last reference to a parent
    sc_ger_detail(buf);
    // One reply ends the wait, even when sc_ger_detail ignored its content; a new tap registers
    // again.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kDetailReply, this);
    m_bWaitingDetail = false;
    release();
}

void QD_LayerGerDetail::sc_ger_detail(SerBuffer* buf)
{
    uint64_t uid = 0;
    if (!buf || !buf->ReadUINT64(&uid)) return;
    GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(uid);
    if (!ger) return;  // not owned: the waiting indicator runs to its limit
    // A reply cut short is not cached as zeros: the next look asks again.
    if (buf->remaining() < sizeof(kDetailTypes) / sizeof(kDetailTypes[0]) * sizeof(uint16_t)) {
        engine::CCLog("general detail: reply for %llu is cut short (%u bytes of values); ignored",
                      static_cast<unsigned long long>(uid), buf->remaining());
        return;
    }
    // The values carry no type of their own; their place in the reply decides it, so the table's
    // order must match the message.
    for (int type : kDetailTypes) readValue(type, buf, ger);
    // setUp has already put figures into these labels, so they are rewritten from the caption on.
    for (int type = 3; type <= kAttributes; ++type) {
        QD_DestinyAttribute* entry = firstOfType(ger->getAttributeList(), type);
        rewriteAttribute(type, entry ? entry->getValue() : 0.0f, true);
    }
    QD_Message::sharedQD_Message()->removeALLMessage();
    // The turn that the tap on the attribute tab put off happens here, once the labels are right.
    changeByIndex(2);
}

void QD_LayerGerDetail::readValue(int type, SerBuffer* buf, GerData* ger)
{
    uint16_t raw = 0;
    if (!buf || !ger) return;
    buf->ReadUINT16(&raw);
    auto* attribute = new QD_DestinyAttribute();
    attribute->setType(type);
    // The 16 bits are read as a signed number: 0xFFFF becomes -1, not 65535.
    attribute->setValue(static_cast<float>(static_cast<int16_t>(raw)));
    ger->getAttributeList()->addObject(attribute);
    // The list keeps its own reference, so the one from new is given up here.
    attribute->release();
}

engine::CCNode* QD_LayerGerDetail::getPage(int index) const
{
    return index >= 0 && index < kPages ? m_pages[index] : nullptr;
}

engine::CCLabelTTF* QD_LayerGerDetail::getShapeLabel(int index) const
{
    return index >= 0 && index < 3 ? m_pShape[index] : nullptr;
}

// kind selects the name (0), the need (1) or the detail text (2) of a slot counted from 0;
// anything else gives null.
engine::CCLabelTTF* QD_LayerGerDetail::getDestinyLabel(int kind, int slot) const
{
    if (slot < 0 || slot >= kDestinySlots) return nullptr;
    switch (kind) {
    case 0: return m_pDestinyName[slot];
    case 1: return m_pDestinyNeed[slot];
    case 2: return m_pDestinyDetail[slot];
    default: return nullptr;
    }
}

// Numbers run from 1 like the attribute types, so attack is 1 and life is 2.
engine::CCLabelTTF* QD_LayerGerDetail::getAttributeLabel(int number) const
{
    return number >= 1 && number <= kAttributes ? m_pAttribute[number - 1] : nullptr;
}

// Counts stars from 1, unlike the page, shape and tab getters, which count from 0.
engine::CCSprite* QD_LayerGerDetail::getStar(int k) const { return k >= 1 && k <= kStars ? m_pStar[k - 1] : nullptr; }

engine::CCMenuItemImage* QD_LayerGerDetail::getTab(int index) const
{
    return index >= 0 && index < kPages ? m_pItem[index] : nullptr;
}
