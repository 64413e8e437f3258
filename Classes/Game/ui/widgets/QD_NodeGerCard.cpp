/*
 * Draws the large card of a general. The three factories go through buildGerCard into init or
 * initWithType, while initWithFirstType is a separate way in that reads the layout with the name.
 * Each path runs readCard, which binds the nodes through onAssignCCBMemberVariable, then
 * showTemplate if there is a general to show, and last takeFrameSize. That order matters because
 * the card's size is measured from the star frame that showTemplate may have replaced.
 */
#include "ui/widgets/QD_NodeGerCard.h"

#include <cstdio>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

// Takes any callable that initialises the card and returns a bool, so the factories share one
// handling of the reference: released on failure, given to the autorelease pool on success.
template <typename Init>
QD_NodeGerCard* buildGerCard(Init init)
{
    auto* card = new QD_NodeGerCard();
    if (!init(card)) {
        card->release();
        return nullptr;
    }
    card->autorelease();
    return card;
}

/// "ico_camp_0.png" with its tenth character replaced by the character 47 +
/// kingdom (kingdom 1 gives "ico_camp_0.png").
std::string kingdomFrame(int kingdom)
{
    std::string name = "ico_camp_0.png";
    // Index 9 is the digit after "ico_camp_". Kingdom 3 gives character 50, '2', and so
    // "ico_camp_2.png"; only kingdoms 1 to 10 give a digit.
    name[9] = static_cast<char>(47 + kingdom);
    return name;
}

}  // namespace

QD_NodeGerCard* QD_NodeGerCard::create(long long uid)
{
    return buildGerCard([uid](QD_NodeGerCard* card) { return card->init(uid); });
}

QD_NodeGerCard* QD_NodeGerCard::create(short type, int rank)
{
    return buildGerCard([type, rank](QD_NodeGerCard* card) {
        // The cast restores ids above 32767 that arrive as negative shorts: -25536 becomes 40000
        // again.
        return card->initWithType(static_cast<unsigned short>(type), rank);
    });
}

QD_NodeGerCard* QD_NodeGerCard::createWithType(unsigned short type)
{
    return buildGerCard([type](QD_NodeGerCard* card) { return card->initWithType(type, 0); });
}

QD_NodeGerCard::~QD_NodeGerCard()
{
    releaseMember(m_pCardFace);
    releaseMember(m_pCountry);
    releaseMember(m_pQuallity);
    releaseMember(m_pElite);
    releaseMember(m_pGerName);
    for (engine::CCSprite*& star : m_pStars) releaseMember(star);
    releaseMember(m_pSpriteRank);
    // The manager comes from readLayout's out parameter and not from bindMember, so it is released
    // by hand.
    if (m_pAnimationManager) m_pAnimationManager->release();
}

bool QD_NodeGerCard::readCard(const char* layout)
{
    if (!engine::CCLayer::init()) return false;
    // The old manager is released and the pointer cleared before readLayout may overwrite it;
    // otherwise its reference would be lost, or the destructor would release it again.
    if (m_pAnimationManager) m_pAnimationManager->release();
    m_pAnimationManager = nullptr;
    if (engine::CCNode* root = readLayout(layout, this, &m_pAnimationManager)) addChild(root);
    return true;
}

bool QD_NodeGerCard::init(long long uid)
{
    if (!readCard(kLayout)) return false;
    m_nUID = uid;
    // An unknown uid still succeeds: m_nTypeID stays 0 and the layout's pictures remain, yet the
    // card gets its size below.
    if (GerData* ger = QD_GerManager::getInstance()->getGerDataByUID(static_cast<unsigned long long>(uid))) {
        m_nTypeID = ger->getGerTypeID();
        showTemplate(ger->getGerTypeID(), ger->getGerQuallity());
    }
    takeFrameSize(0);
    return true;
}

bool QD_NodeGerCard::initWithType(unsigned short type) { return initWithType(type, 0); }

bool QD_NodeGerCard::initWithType(unsigned short type, int rank)
{
    if (!readCard(kLayout)) return false;
    m_nTypeID = type;
    showTemplate(type, rank);
    takeFrameSize(0);
    return true;
}

bool QD_NodeGerCard::initWithFirstType(unsigned short type, int rank)
{
    if (!readCard(kLayoutWithName)) return false;
    m_nTypeID = type;
    if (GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(type)) {
        if (m_pGerName) {
            // A negative rank is raised to 0 before the cast, since -1 as an unsigned short would
            // be 65535.
            const std::string name =
                QD_GerManager::getInstance()->getGerRealName(type, static_cast<unsigned short>(rank < 0 ? 0 : rank));
            m_pGerName->setString(name.c_str());
        }
        showTemplate(type, rank);
        NSGameHelper::setColorByStar(m_pGerName, templ->getGerStar());
        // A star of 3 shows marks 0 to 2 and hides 3 to 6. Marks absent from the layout are
        // skipped.
        for (int k = 0; k < kStarCount; ++k)
            if (m_pStars[k]) m_pStars[k]->setVisible(k + 1 <= templ->getGerStar());
    }
    // Read after setString, so the height is that of the name actually shown.
    takeFrameSize(m_pGerName ? m_pGerName->getContentSize().height : 0);
    return true;
}

void QD_NodeGerCard::showTemplate(unsigned short type, int rank)
{
    GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(type);
    if (!templ) return;
    const auto form = static_cast<unsigned short>(NSGameHelper::getShapeTypeByRank(rank < 0 ? 0 : rank));
    const char* file = templ->getGerCard(form);
    if (m_pCardFace && file) {
        // m_cardFile is recorded only once the frame is in place, so getCardFile names a picture
        // that was really applied.
        if (engine::CCSpriteFrame* frame = NSGameHelper::createSpriteFrame(file)) {
            m_pCardFace->setDisplayFrame(frame);
            m_cardFile = file;
        }
    }
    if (m_pCountry) {
        engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        // The kingdom icon is looked up by name in the frame cache, so its sheet has to be loaded
        // first.
        cache->addSpriteFramesWithFile("pic_1.plist");
        NSGameHelper::setSpriteFrameWithFrameCache(m_pCountry, kingdomFrame(templ->getGerKingdom()).c_str());
    }
    NSGameHelper::setQualityFrameByStar(m_pQuallity, templ->getGerStar());
    NSGameHelper::setRankFrame(m_pSpriteRank, templ->getGerStar(), rank);
    if (m_pElite) m_pElite->setVisible(false);
}

void QD_NodeGerCard::takeFrameSize(float extraHeight)
{
    // Repeated from showTemplate, which is not reached or returns early when there is no general
    // or template.
    if (m_pElite) m_pElite->setVisible(false);
    if (!m_pQuallity) return;
    // A star frame of 200 by 300 with a name 24 high makes the card 200 by 324. Without a star
    // frame the layer keeps the size it already had.
    const engine::CCSize& frame = m_pQuallity->getContentSize();
    setContentSize(engine::CCSize(frame.width, frame.height + extraHeight));
}

engine::CallFuncOSelector QD_NodeGerCard::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector QD_NodeGerCard::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

bool QD_NodeGerCard::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    if (bindMember(name, "m_pCardFace", node, m_pCardFace) || bindMember(name, "m_pCountry", node, m_pCountry) ||
        bindMember(name, "m_pQuallity", node, m_pQuallity) || bindMember(name, "m_pElite", node, m_pElite) ||
        bindMember(name, "m_pGerName", node, m_pGerName) || bindMember(name, "SpriteRank", node, m_pSpriteRank))
        return true;
    // The seven star marks are matched by built names, "star1" filling m_pStars[0] and "star7"
    // m_pStars[6].
    char starName[16];
    for (int k = 0; k < kStarCount; ++k) {
        std::snprintf(starName, sizeof starName, "star%d", k + 1);
        if (bindMember(name, starName, node, m_pStars[k])) return true;
    }
    return false;
}
