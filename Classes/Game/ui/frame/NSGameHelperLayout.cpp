// Shared UI operations: touch shields, layout, text boxes and effects.

#include <cstring>
#include <string>

#include "CCBReader/CCBReader.h"
#include "CCDirector.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/RichBox.h"
#include "label_nodes/CCLabelTTF.h"
#include "particle_nodes/CCParticleSystem.h"

using engine::CCPoint;
using engine::CCSize;

namespace {

/// The height the layouts are designed for, points.
constexpr float kDesignHeight = 960;

CCSize layoutWindowSize() { return engine::CCDirector::sharedDirector()->getWinSize(); }

}  // namespace

namespace NSGameHelper {

// A blocker with nothing to see: its children are removed, leaving the bare layer to take touches.
// It is not added to a scene here; null when creation fails.
QD_MessageBox3* createDisableTouchLayer()
{
    QD_MessageBox3* blocker = QD_MessageBox3::create();
    if (!blocker) return nullptr;
    blocker->removeAllChildrenWithCleanup(true);
    blocker->setTouchPriority(0);
    blocker->setTouchEnabled(true);
    blocker->setAnchorPoint(CCPoint(0.5f, 0.5f));
    return blocker;
}

JN_LayerShielding* createDisableTouchLayer1()
{
    const CCSize size = layoutWindowSize();
    // The shield is 90 points shorter than the window: 870 on a 960-point one.
    return JN_LayerShielding::create(size.width, size.height - 90);
}

JN_LayerShielding* createDisableTouchLayer12()
{
    const CCSize size = layoutWindowSize();
    return JN_LayerShielding::createExceptRoleInfoAndCommand(size.width, size.height - 220);
}

// Adds the window's height beyond the design's: on a 1136-point window a height of 500 becomes 500
// + 1136 - 960 = 676, while a window below 960 shrinks the node. Each call adds the difference
// again, so run it once per node.
bool adjustScrollNode(engine::CCNode* node)
{
    if (!node) return false;
    const CCSize size = node->getContentSize();
    node->setContentSize(CCSize(size.width, size.height + layoutWindowSize().height - kDesignHeight));
    return true;
}

void PreProcessNode(engine::CCNode* node, const char* memberName)
{
    // Compares 12 characters, the whole prefix, so a member named scale9sprite2 matches too; case
    // matters.
    if (!node || !memberName || std::strncmp(memberName, "scale9sprite", 12) != 0) return;
    if (dynamic_cast<engine::extension::CCScale9Sprite*>(node)) adjustScrollNode(node);
}

int PreReadScale9Sprite(engine::CCNode* node, const char* memberName)
{
    PreProcessNode(node, memberName);
    return 0;
}

void installLayoutHook() { engine::extension::CCBReader::setMemberLayoutHook(&PreReadScale9Sprite); }

RichBox* createRichBox(const char* text, const CCSize& size, int scrollable)
{
    RichBox* box = RichBox::create();
    if (!box) return nullptr;
    sRbfContent* content = box->getRbContent();
    // The content is edited in place through the box's own pointer, so reparse() has to come after
    // the last field is set.
    content->text = text ? text : "";
    convertToRbfString(content->text);
    content->width = size.width;
    content->height = size.height;
    content->scrollable = scrollable;
    box->reparse();
    return box;
}

engine::CCLabelTTF* createLabelText(const char* text, const CCSize& size)
{
    engine::CCLabelTTF* label = engine::CCLabelTTF::create(text ? text : "", "Helvetica", 26);
    if (!label) return nullptr;
    label->setDimensions(size);
    label->setContentSize(size);
    return label;
}

void stopAllParticle(engine::CCParticleSystem* system)
{
    if (system) system->stopSystem();
}

void BeginAllParticle(engine::CCParticleSystem* system)
{
    if (system) system->resetSystem();
}

// Reads the offset before reloadData(), which may move the table, then puts it back without
// animation, clamped to the new content's range.
void reloadDataWithNoMove(engine::extension::CCTableView* table)
{
    if (!table) return;
    CCPoint offset = table->getContentOffset();
    table->reloadData();
    engine::CCNode* container = table->getContainer();
    const float contentHeight = container ? container->getContentSize().height : 0;
    const float viewHeight = table->getViewSize().height;
    // Content that fits the view has nothing to scroll, so the position reloadData() left stands.
    if (contentHeight <= viewHeight) return;
    // The lowest offset, with the content's top at the view's top: view 400 and content 1000 give
    // -600. An old offset of -750, from longer content, becomes -600; -600.5 stays, being within
    // the one-point tolerance.
    const float minY = viewHeight - contentHeight;
    if (offset.y < minY - 1) offset.y = minY;
    if (offset.y > 0) offset.y = 0;
    table->setContentOffset(offset, false);
}

}  // namespace NSGameHelper
