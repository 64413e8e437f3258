/*
 * Shows a separator row whose text is looked up by round number. init checks the round, loads the
 * layout and stores the number, and onResetWnd turns it into the heading. A text set through
 * forceSetShowString lasts until the next onResetWnd.
 */
#include "features/race/JN_NodePerfectRaceRround.h"

#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"

namespace {
// The index is the round. From round 2 on, round n starts with 2^n players: 4 goes from 16 to 8,
// and 9 from 512 to 256.
const char* const kRoundTexts[10] = {
        "---------------未知赛----------------", "----------------决赛----------------",
        "---------------半决赛----------------", "---------------八强赛----------------",
        "---------------16进8----------------",  "---------------32进16---------------",
        "---------------64进32---------------",  "--------------128进64---------------",
        "--------------256进128--------------",  "--------------512进256--------------",
};
}  // namespace

const char* JN_NodePerfectRaceRround::roundText(unsigned int round)
{
    // The parameter is unsigned, so a negative number converts to a huge one and also gives null.
    return round < 10 ? kRoundTexts[round] : nullptr;
}

JN_NodePerfectRaceRround* JN_NodePerfectRaceRround::create(uint8_t round)
{
    auto* row = new JN_NodePerfectRaceRround();
    if (!row->init(round)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

JN_NodePerfectRaceRround::~JN_NodePerfectRaceRround() { releaseMember(m_pRound); }

bool JN_NodePerfectRaceRround::init(uint8_t round)
{
    // The limit has to match the last index of kRoundTexts.
    if (round > 9 || !QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    m_nRound = round;
    onResetWnd();
    return true;
}

void JN_NodePerfectRaceRround::onResetWnd() { forceSetShowString(roundText(m_nRound)); }

void JN_NodePerfectRaceRround::forceSetShowString(const char* text)
{
    if (m_pRound && text) m_pRound->setString(text);
}

bool JN_NodePerfectRaceRround::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return target == this && bindMember(name, "ttf_round", node, m_pRound);
}
