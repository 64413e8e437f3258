/*
 * Builds one list row that shows a log entry's rich text in a box inside the layout. Loading the
 * layout calls back into onAssignCCBMemberVariable, which binds node_attach; init then creates the
 * box, places it there and has onResetWnd fill it. The row keeps its own copy of the text, so a
 * later refill does not need the entry.
 */
#include "features/home/JN_NodeLogInformation.h"

#include "CCBReader/CCBReader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/RichBox.h"
#include "model/home/JN_HomeSteadLog.h"
#include "platform/CCCommon.h"

namespace {

constexpr const char* kLogRowLayout = "ccbfiles/obj_homeland_information.ccbi";

}  // namespace

JN_NodeLogInformation* JN_NodeLogInformation::create(JN_HomeSteadLog* log)
{
    if (!log) return nullptr;
    auto* row = new JN_NodeLogInformation();
    if (!row->init(log)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

JN_NodeLogInformation::~JN_NodeLogInformation()
{
    releaseMember(m_pRichBox);
    releaseMember(node_attach);
}

bool JN_NodeLogInformation::init(JN_HomeSteadLog* log)
{
    if (!log || !QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLogRowLayout);
    if (!root) return false;
    addChild(root);
    setContentSize(root->getContentSize());
    // Binding happens inside loadResource, so a null here means the layout names no such member.
    if (!node_attach) {
        engine::CCLog("%s has no node_attach", kLogRowLayout);
        return false;
    }
    RichBox* box = RichBox::create();
    if (!box) return false;
    // The row holds its own reference, which the destructor gives back, besides the one
    // node_attach takes in addChild.
    box->retain();
    releaseMember(m_pRichBox);
    m_pRichBox = box;
    // Half the width difference: a root 600 wide with a node_attach 560 wide gives 20, so
    // node_attach moves 20 to the left.
    const float shift = (root->getContentSize().width - node_attach->getContentSize().width) / 2;
    node_attach->setPositionX(node_attach->getPosition().x - shift);
    node_attach->addChild(m_pRichBox);
    m_sText = log->getRichText();
    onResetWnd();
    return true;
}

void JN_NodeLogInformation::onResetWnd()
{
    if (!m_pRichBox || !node_attach) return;
    sRbfContent* content = m_pRichBox->getRbContent();
    content->text = m_sText;
    // Leaves a margin: a node_attach of 524 by 110 gives the text 500 by 100.
    content->width = node_attach->getContentSize().width - 24;
    content->height = node_attach->getContentSize().height - 10;
    content->scrollable = 0;
    m_pRichBox->reparse();
}

bool JN_NodeLogInformation::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target == this && bindMember(name, "node_attach", node, node_attach)) return true;
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CCSize JN_NodeLogInformation::getNodeSize()
{
    auto* reader = new engine::extension::CCBReader(engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    engine::CCNode* root = reader->readNodeGraphFromFile(kLogRowLayout);
    reader->release();
    return root ? root->getContentSize() : engine::CCSize(0, 0);
}
