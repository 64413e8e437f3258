/*
 * Draws one candidate of the support list and sends the player's vote for that candidate. init()
 * reads the layout, which binds the nodes, and setData() then fills them and decides from the
 * shared QD_OnesData whether the champion mark and the bet node appear. The row keeps its own
 * reference to the candidate, because a later click on the bet button needs the candidate's role
 * id for the request.
 */
#include "features/championship/QD_NodeOnesSupport.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/championship/QD_OnesData.h"
#include "features/championship/detail/OnesUi.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/widgets/NodeText.h"

namespace {

constexpr uint64_t kHundredMillion = 100000000ull;
/// Records a state holds once the final was fought.
constexpr unsigned int kFinalRecords = 7;

}  // namespace

QD_NodeOnesSupport* QD_NodeOnesSupport::create() { return createWithInit<QD_NodeOnesSupport>(); }

QD_NodeOnesSupport::~QD_NodeOnesSupport()
{
    // The candidate stays null until setData() is given one, so a row that was never filled has
    // nothing to release here.
    if (m_pCandidate) m_pCandidate->release();
    releaseMember(m_pRoleName);
    releaseMember(m_pRoleIcon);
    releaseMember(m_pCellSize);
    releaseMember(m_pFightPower);
    releaseMember(m_pMoney);
    releaseMember(m_pServerName);
    releaseMember(m_pRoleLevel);
    releaseMember(m_pNodeBet);
    releaseMember(m_pNodeChampion);
}

bool QD_NodeOnesSupport::init()
{
    if (!engine::CCNode::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    addChild(root);
    // Hidden only after readLayout(), which is what binds the node; setData() shows it again for
    // the winner of the final.
    nodetext::show(m_pNodeChampion, false);
    return true;
}

std::string QD_NodeOnesSupport::moneyText(uint64_t amount)
{
    char text[48];
    // The comparison is strict: 100000000 itself prints as plain digits, while 250000000 is
    // divided to 2.5 and prints as "2.50亿". The largest 64-bit amount has 20 digits, so the buffer
    // holds either form.
    if (amount > kHundredMillion)
        std::snprintf(text, sizeof text, "%0.2f亿", static_cast<double>(static_cast<float>(amount) / kHundredMillion));
    else
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(amount));
    return text;
}

void QD_NodeOnesSupport::setData(QD_OnesSupport* candidate, bool supporting)
{
    if (!candidate) return;
    // Retained before the old one is released, so that setting the same candidate again cannot
    // destroy it in between.
    candidate->retain();
    if (m_pCandidate) m_pCandidate->release();
    m_pCandidate = candidate;
    nodetext::setText(m_pRoleName, candidate->name);
    nodetext::setText(m_pServerName, onesui::bracketed(candidate->getServerId()));
    nodetext::setText(m_pRoleLevel, "Lv." + std::to_string(candidate->getLevel()));
    nodetext::setText(m_pMoney, moneyText(candidate->getPrice()));
    nodetext::setText(m_pFightPower, std::to_string(candidate->getFightPower()));

    QD_OnesData* ones = QD_OnesData::getInstance();
    const uint8_t status = ones->getStatus();
    engine::CCArray* records = ones->getArray();
    // The champion is searched for only in status 0 or 3 and with at least seven records; with six
    // the loop is skipped and the mark is left as it is.
    if ((status == 0 || status == 3) && records->count() >= kFinalRecords) {
        for (unsigned int i = 0; i < records->count(); ++i) {
            auto* rec = static_cast<QD_OnesRec*>(records->objectAtIndex(i));
            // Only records of round 1 can crown a candidate. One without a winner is passed over,
            // and the search goes on until a winner's role id matches this candidate's.
            if (rec->getRound() != 1) continue;
            QD_OnesRole* winner = rec->getWinner();
            if (winner && winner->getRoleID() == candidate->getRoleID()) {
                nodetext::show(m_pNodeChampion, true);
                break;
            }
        }
    }
    // Both conditions must hold: in status 5 a player who already supports someone sees no bet
    // node, and in another status nobody does.
    nodetext::show(m_pNodeBet, !supporting && status == kSupportStatus);
}

engine::CCSize QD_NodeOnesSupport::getNodeSize() const
{
    return m_pCellSize ? m_pCellSize->getContentSize() : engine::CCSize();
}

void QD_NodeOnesSupport::onBetClicked(engine::CCObject*)
{
    // The click needs the role id of the candidate, so a row without one sends nothing and raises
    // no waiting indicator.
    if (!m_pCandidate) return;
    onesui::showWaiting(kSupportWait);
    QD_OnesData::getInstance()->cs_cross_support(m_pCandidate->getRoleID());
}

bool QD_NodeOnesSupport::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pRoleName", node, m_pRoleName) || bindMember(name, "roleIcon", node, m_pRoleIcon)
           || bindMember(name, "cellSize", node, m_pCellSize) || bindMember(name, "fightPower", node, m_pFightPower)
           || bindMember(name, "m_pMoney", node, m_pMoney) || bindMember(name, "m_pServerName", node, m_pServerName)
           || bindMember(name, "m_pRoleLevel", node, m_pRoleLevel) || bindMember(name, "m_pNodeBet", node, m_pNodeBet)
           || bindMember(name, "m_pNodeChampion", node, m_pNodeChampion);
}

engine::CallFuncOSelector QD_NodeOnesSupport::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBetClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeOnesSupport::onBetClicked);
    return nullptr;
}
