/*
 * Shows one activation step of a suit as a row of up to four attribute texts that can be lit or
 * greyed. init picks the layout by the number of parts the step needs, retains the step and fills
 * the labels through onResetWnd. activate is separate: the owner calls it once it knows how many
 * parts are worn, and it changes only marks and colours, not texts.
 */
#include "features/player/JN_NodeSuitProperty.h"

#include <cstdio>

#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/JN_SuitActivateData.h"
#include "model/player/JN_SuitAttribute.h"

namespace {

const engine::ccColor3B kSuitGrey{127, 127, 127};

}  // namespace

JN_NodeSuitProperty* JN_NodeSuitProperty::create(JN_SuitActivateData* step, uint8_t star)
{
    auto* row = new JN_NodeSuitProperty();
    if (!row->init(step, star)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

JN_NodeSuitProperty::~JN_NodeSuitProperty()
{
    // The step is null when init failed before retaining it, as create then releases the half-made
    // row.
    if (m_pStep) m_pStep->release();
    releaseMember(m_pNodeSize);
    releaseMember(m_pSpActivated);
    releaseMember(m_pSpUnActivated);
    for (engine::CCLabelTTF*& label : m_pLabels) releaseMember(label);
}

bool JN_NodeSuitProperty::init(JN_SuitActivateData* step, uint8_t star)
{
    // The need becomes part of the layout's file name, so it must stay within 2 to 6; the name
    // with 7 belongs to the row of part cells.
    if (step == nullptr || step->getNeedAmount() < kMinNeed || step->getNeedAmount() > kMaxNeed) return false;
    if (!QD_LayerWindow::init()) return false;
    setContentSize(engine::CCSize());
    char layout[64];
    // A step needing 3 parts loads "ccbfiles/obj_item_suit3.ccbi".
    std::snprintf(layout, sizeof layout, "ccbfiles/obj_item_suit%d.ccbi", step->getNeedAmount());
    engine::CCNode* root = loadResource(layout);
    if (root == nullptr) return false;
    addChild(root);
    step->retain();
    // Step and star must be stored before onResetWnd, which fills nothing while the step is null.
    m_pStep = step;
    m_nStar = star;
    onResetWnd();
    return true;
}

void JN_NodeSuitProperty::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    if (m_pStep == nullptr) return;
    auto* attributes = engine::CCArray::create();
    m_pStep->getActivateAttr(attributes);
    for (int i = 0; i < kLabels; ++i) {
        engine::CCLabelTTF* label = m_pLabels[i];
        if (label == nullptr) continue;
        // With two attributes the first two labels show and the other two are hidden; attributes
        // past the fourth are not shown.
        const bool used = static_cast<unsigned int>(i) < attributes->count();
        label->setVisible(used);
        if (used) label->setString(static_cast<JN_SuitAttribute*>(attributes->objectAtIndex(i))->getAttrDescribe().c_str());
    }
}

void JN_NodeSuitProperty::activate(bool on)
{
    m_bActivated = on;
    if (m_pSpUnActivated) m_pSpUnActivated->setVisible(!on);
    if (m_pSpActivated) m_pSpActivated->setVisible(on);
    if (on) {
        // The first label is the colour source for the others, so without it no label is
        // recoloured.
        if (m_pLabels[0] == nullptr) return;
        NSGameHelper::setColorByStar(m_pLabels[0], m_nStar);
        for (int i = 1; i < kLabels; ++i)
            if (m_pLabels[i]) m_pLabels[i]->setColor(m_pLabels[0]->getColor());
        return;
    }
    for (engine::CCLabelTTF* label : m_pLabels)
        if (label) label->setColor(kSuitGrey);
}

engine::CCSize JN_NodeSuitProperty::getNodeSize() const
{
    return m_pNodeSize ? m_pNodeSize->getContentSize() : engine::CCSize();
}

bool JN_NodeSuitProperty::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || name == nullptr) return false;
    // The label array follows the fill order, not the layout's numbers: the second attribute goes
    // to "m_pTTFProperty3".
    return bindMember(name, "m_pNodeSize", node, m_pNodeSize) ||
           bindMember(name, "m_pSpActivated", node, m_pSpActivated) ||
           bindMember(name, "m_pSpUnActivated", node, m_pSpUnActivated) ||
           bindMember(name, "m_pTTFProperty1", node, m_pLabels[0]) ||
           bindMember(name, "m_pTTFProperty3", node, m_pLabels[1]) ||
           bindMember(name, "m_pTTFProperty2", node, m_pLabels[2]) ||
           bindMember(name, "m_pTTFProperty4", node, m_pLabels[3]);
}
