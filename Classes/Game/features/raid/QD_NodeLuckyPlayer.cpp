/*
 * Shows one lucky player's name in a row read from a CCB layout. Reading the layout in init binds
 * the two labels; setLuckyPlayerData only stores the name and marks the row dirty, and onResetWnd
 * writes it to the label.
 */
#include "features/raid/QD_NodeLuckyPlayer.h"

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"

QD_NodeLuckyPlayer* QD_NodeLuckyPlayer::create() { return createWithInit<QD_NodeLuckyPlayer>(); }

QD_NodeLuckyPlayer::~QD_NodeLuckyPlayer()
{
    releaseMember(m_pName);
    releaseMember(m_pHarmInfo);
}

bool QD_NodeLuckyPlayer::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    addChild(root);
    return true;
}

void QD_NodeLuckyPlayer::setLuckyPlayerData(const char* name)
{
    // Null leaves the earlier name in place, while an empty string replaces it and is shown as a
    // blank.
    if (!name) return;
    m_sName = name;
    dirty();
}

void QD_NodeLuckyPlayer::onResetWnd()
{
    if (m_pName) m_pName->setString(m_sName.empty() ? " " : m_sName.c_str());
    if (m_pHarmInfo) m_pHarmInfo->setVisible(false);
}

bool QD_NodeLuckyPlayer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance to bind a member; only names it does not take are
    // matched here.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "name", node, m_pName) || bindMember(name, "harminfo", node, m_pHarmInfo);
}
