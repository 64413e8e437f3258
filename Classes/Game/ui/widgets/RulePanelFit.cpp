#include "ui/widgets/RulePanelFit.h"

#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCSprite.h"
#include "ui/frame/RichBox.h"

namespace rulepanelfit {

namespace {

/// The text needs a little room under its last line.
constexpr float kTextMargin = 12.0f;
/// A node this large is the screen's dimming or backdrop, not the panel.
constexpr float kScreenArea = 640.0f * 960.0f * 0.9f;

engine::CCNode* childAt(engine::CCNode* node, unsigned int i)
{
    return static_cast<engine::CCNode*>(node->getChildren()->objectAtIndex(i));
}

float area(engine::CCNode* node)
{
    const engine::CCRect box = node->boundingBox();
    return box.size.width * box.size.height;
}

bool isFrame(engine::CCNode* node)
{
    return dynamic_cast<engine::extension::CCScale9Sprite*>(node) || dynamic_cast<engine::CCSprite*>(node);
}

/// A node that only groups others in its parent's space.
bool isGroup(engine::CCNode* node)
{
    return !isFrame(node) && node->getPosition().equals(engine::CCPointZero) && node->getScaleX() == 1.0f &&
           node->getScaleY() == 1.0f && node->getChildrenCount() > 0 && area(node) == 0.0f;
}

/// Moves the nodes of `parent` standing above `top` down and those below
/// `bottom` up by `shift`, walking into groups and into nodes as large as the
/// screen that draw nothing of their own (a menu); `panel` and `holder` stay.
void closeIn(engine::CCNode* parent, const engine::CCNode* panel, const engine::CCNode* holder, float bottom,
             float top, float shift)
{
    for (unsigned int i = 0; i < parent->getChildrenCount(); ++i) {
        engine::CCNode* node = childAt(parent, i);
        if (node == panel || node == holder) continue;
        const bool screenWide = area(node) >= kScreenArea;
        if (isGroup(node) || (screenWide && !isFrame(node) && node->getChildrenCount() > 0 &&
                              node->getPosition().equals(engine::CCPointZero))) {
            closeIn(node, panel, holder, bottom, top, shift);
            continue;
        }
        if (screenWide) continue;
        const engine::CCPoint at = node->getPosition();
        if (at.y >= top)
            node->setPosition(engine::CCPoint(at.x, at.y - shift));
        else if (at.y <= bottom)
            node->setPosition(engine::CCPoint(at.x, at.y + shift));
    }
}

}  // namespace

float fit(engine::CCNode* root, engine::CCNode* holder, float textHeight)
{
    if (!root || !holder || holder->getParent() != root) return 0.0f;
    const engine::CCRect text = holder->boundingBox();
    const float saved = text.size.height - (textHeight + kTextMargin);
    if (textHeight <= 0.0f || saved <= 0.0f) return 0.0f;

    engine::CCNode* panel = nullptr;
    for (unsigned int i = 0; i < root->getChildrenCount(); ++i) {
        engine::CCNode* node = childAt(root, i);
        if (!isFrame(node) || area(node) >= kScreenArea) continue;
        const engine::CCRect box = node->boundingBox();
        if (box.getMinY() > text.getMinY() || box.getMaxY() < text.getMaxY()) continue;
        if (!panel || area(node) > area(panel)) panel = node;
    }
    if (!panel) return 0.0f;

    const float half = saved / 2.0f;
    closeIn(root, panel, holder, text.getMinY(), text.getMaxY(), half);
    // The text area keeps its top where the title's shift leaves it.
    holder->setContentSize(engine::CCSize(holder->getContentSize().width, holder->getContentSize().height - saved));
    holder->setPosition(engine::CCPoint(holder->getPositionX(), holder->getPositionY() + half));

    // The frame keeps its centre and loses the height saved.
    if (auto* nine = dynamic_cast<engine::extension::CCScale9Sprite*>(panel)) {
        const engine::CCSize size = nine->getPreferredSize();
        nine->setPreferredSize(engine::CCSize(size.width, size.height - saved / nine->getScaleY()));
    } else {
        const float height = panel->getContentSize().height * panel->getScaleY();
        if (height > 0.0f) panel->setScaleY(panel->getScaleY() * (height - saved) / height);
    }
    return saved;
}

float fitBox(RichBox* box)
{
    engine::CCNode* holder = box ? box->getParent() : nullptr;
    if (!holder) return 0.0f;
    const float saved = fit(holder->getParent(), holder, box->calculateRealHeight());
    if (saved <= 0.0f) return 0.0f;
    sRbfContent* content = box->getRbContent();
    content->height -= saved;
    box->reparse();
    box->setPosition(
        engine::CCPoint(box->getPositionX(), holder->getContentSize().height - box->getContentSize().height));
    return saved;
}

}  // namespace rulepanelfit
