/*
 * Builds a text cell for the tournament lists, choosing the layout by kind. create() runs init(),
 * which reads the layout; that read binds the labels through onAssignCCBMemberVariable(), and only
 * then can the texts be set.
 */
#include "features/championship/QD_NodeUnitOnesShow.h"

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"

namespace {

constexpr const char* kOneLineLayout = "ccbfiles/obj_king_rp_unit5.ccbi";
constexpr const char* kTwoLineLayout = "ccbfiles/obj_king_rp_unit6.ccbi";

}  // namespace

QD_NodeUnitOnesShow* QD_NodeUnitOnesShow::create(int kind, const char* text)
{
    return create(kind, text, nullptr);
}

QD_NodeUnitOnesShow* QD_NodeUnitOnesShow::create(int kind, const char* text1, const char* text2)
{
    auto* cell = new QD_NodeUnitOnesShow();
    if (!cell->init(kind, text1, text2)) {
        // The cell has not been handed to the autorelease pool yet, so it is deleted directly; the
        // destructor drops whatever the layout had already bound.
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

QD_NodeUnitOnesShow::~QD_NodeUnitOnesShow()
{
    releaseMember(m_pCellSize);
    releaseMember(m_pLabelDes);
    releaseMember(m_pLabelDes2);
}

bool QD_NodeUnitOnesShow::init(int kind, const char* text1, const char* text2)
{
    if (!engine::CCNode::init()) return false;
    const char* layout = kind == kTwoLines ? kTwoLineLayout : kind == kOneLine ? kOneLineLayout : nullptr;
    // An unknown kind, such as 2, counts as success: create() returns a cell without children or
    // labels, and getNodeSize() gives zero.
    if (!layout) return true;
    engine::CCNode* root = readLayout(layout, this);
    if (!root) return false;
    addChild(root);
    // A null text leaves the label with the string the layout gave it.
    if (m_pLabelDes && text1) m_pLabelDes->setString(text1);
    if (kind == kTwoLines && m_pLabelDes2 && text2) m_pLabelDes2->setString(text2);
    return true;
}

bool QD_NodeUnitOnesShow::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                     engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "cellSize", node, m_pCellSize) || bindMember(name, "m_pLabelDes", node, m_pLabelDes)
           || bindMember(name, "m_pLabelDes2", node, m_pLabelDes2);
}

engine::CCSize QD_NodeUnitOnesShow::getNodeSize() const
{
    return m_pCellSize ? m_pCellSize->getContentSize() : engine::CCSize();
}
