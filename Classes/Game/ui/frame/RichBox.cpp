/*
 * Lays out parsed rich text as labels and lets the player scroll it when the content asks for it.
 * reparse() refreshes the parser's rows, resetUi() derives the box size and scroll range from
 * them, and generateUi() rebuilds the labels under one content node. Dragging and the glide after
 * it both move that node through contentMove(), which keeps it within the range. Drawing and touch
 * tests share worldRect(), so the clipped area is also the area that takes touches.
 */
#include "ui/frame/RichBox.h"

#include <algorithm>

#include "CCDirector.h"
#include "ui/frame/ScissorClip.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using engine::CCPoint;
using engine::CCSize;

RichBox* RichBox::create()
{
    auto* box = new RichBox();
    if (!box->init()) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

RichBox::~RichBox()
{
    // Null when init() failed early, since create() releases a half-built box too.
    if (m_pContentNode) m_pContentNode->release();
}

bool RichBox::init()
{
    if (!engine::CCLayer::init()) return false;
    m_pContentNode = engine::CCNode::create();
    if (!m_pContentNode) return false;
    // The box holds its own reference besides the one it has as parent.
    m_pContentNode->retain();
    m_pContentNode->setPosition(CCPoint(0, 0));
    m_pContentNode->setAnchorPoint(CCPoint(0, 0));
    addChild(m_pContentNode);
    return true;
}

void RichBox::reparse()
{
    m_parser.reParse();
    resetUi();
}

float RichBox::calculateRealWidth(int row) const
{
    const auto& rows = m_parser.getRowElement();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return 0;
    float width = 0;
    for (const auto& run : rows[static_cast<std::size_t>(row)]->elements) width += run->size.width;
    return width;
}

// Line spacing is counted after the last row as well, matching the steps in generateUi(): two rows
// of 20 with a spacing of 4 give 48.
float RichBox::calculateRealHeight() const
{
    const sRbfContent& content = *m_parser.getRbfContent();
    float height = 0;
    for (const auto& row : m_parser.getRowElement()) height += static_cast<float>(row->height + content.lineSpace);
    return height;
}

void RichBox::resetUi()
{
    const sRbfContent& content = *m_parser.getRbfContent();
    m_maxScroll = 0;
    const float realHeight = calculateRealHeight();
    if (content.scrollable) {
        setContentSize(CCSize(content.width, content.height));
        // The range is the part that does not fit: 500 of text in a box of 300 gives 200, and text
        // that fits gives 0. It must not go negative, because it is the upper bound of the clamp
        // in contentMove().
        m_maxScroll = std::max(realHeight - content.height, 0.0f);
        setTouchEnabled(true);
    } else {
        setContentSize(CCSize(content.width, realHeight));
        setTouchEnabled(false);
    }
    // A new text starts at its top. The content size has to be set before generateUi(), which
    // places the first row from it.
    m_pContentNode->setPosition(CCPoint(0, 0));
    generateUi();
}

void RichBox::generateUi()
{
    m_pContentNode->removeAllChildrenWithCleanup(true);
    const sRbfContent& content = *m_parser.getRbfContent();
    const auto& rows = m_parser.getRowElement();
    // Rows are laid from the top edge downwards; those that do not fit get negative y and come
    // into view as the content node moves up.
    float y = getContentSize().height;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const srbRowElement& row = *rows[r];
        const float rowWidth = calculateRealWidth(static_cast<int>(r));
        float x = 0;
        // Horizontal alignment uses the space left over: for a width of 300 and a row of 100,
        // align 1 starts at x = 100, align 2 at 200, and other values at 0.
        if (row.align == 1) x = (content.width - rowWidth) / 2;
        else if (row.align == 2) x = content.width - rowWidth;
        for (const auto& run : row.elements) {
            if (run->type != sRbText::kText) continue;
            if (!run->text.empty()) {
                engine::CCLabelTTF* label =
                    engine::CCLabelTTF::create(run->text.c_str(), run->fontName.c_str(), run->fontSize,
                                               CCSize(0, 0), engine::kCCTextAlignmentLeft,
                                               engine::kCCVerticalTextAlignmentTop);
                if (!label) {
                    engine::CCLog("Rich text: a run of %zu bytes cannot be drawn; skipped", run->text.size());
                } else {
                    // The colour is packed as alpha, red, green, blue from the high byte down:
                    // 0x80FF0000 is pure red at opacity 128.
                    const std::uint32_t c = run->color;
                    label->setColor(engine::ccColor3B{static_cast<std::uint8_t>((c >> 16) & 0xFF),
                                                      static_cast<std::uint8_t>((c >> 8) & 0xFF),
                                                      static_cast<std::uint8_t>(c & 0xFF)});
                    label->setOpacity(static_cast<std::uint8_t>((c >> 24) & 0xFF));
                    label->setAnchorPoint(CCPoint(0, 1));
                    // Room left above or below a run that is lower than its row. With a row of 30
                    // and a run of 20 it is 10: vAlign 0 stays at the top, 1 drops by 5, other
                    // values drop by 10. The result is cut to a whole number before it is used.
                    const float free = static_cast<float>(row.height) - run->size.height;
                    float top = y;
                    if (run->vAlign == 1) top = y - free / 2;
                    else if (run->vAlign != 0) top = y - free;
                    label->setPosition(CCPoint(x, static_cast<float>(static_cast<int>(top))));
                    m_pContentNode->addChild(label);
                }
            }
            // Advances even when the text is empty or its label failed, so the runs after it keep
            // their places.
            x += run->size.width;
        }
        y -= static_cast<float>(row.height + content.lineSpace);
    }
}

bool RichBox::contentMove(float dy)
{
    // Positive y shows text further down. With a range of 200, moving from 190 by 30 stops at 200.
    // The result is true only strictly between the two ends.
    const float y = std::clamp(m_pContentNode->getPosition().y + dy, 0.0f, m_maxScroll);
    m_pContentNode->setPosition(CCPoint(m_pContentNode->getPosition().x, y));
    return y > 0 && y < m_maxScroll;
}

void RichBox::onTick(float)
{
    // The speed is a distance per tick and shrinks by the ratio each time, regardless of the time
    // passed. The tick unschedules itself once the speed falls within the stop limit in either
    // direction.
    m_scrollSpeed *= m_scrollDecayRatio;
    contentMove(m_scrollSpeed);
    if (m_scrollSpeed > -kGlideStopSpeed && m_scrollSpeed < kGlideStopSpeed) stopGlide();
}

void RichBox::stopGlide() { unschedule(static_cast<engine::ScheduleSelector>(&RichBox::onTick)); }

engine::CCRect RichBox::worldRect()
{
    const CCPoint origin = convertToWorldSpace(CCPoint(0, 0));
    float scaleX = 1, scaleY = 1;
    // Multiplies the scales of the box and its ancestors: a 300 wide box under a parent scaled by
    // 0.5 covers 150. Rotation does not enter into the rectangle.
    for (engine::CCNode* node = this; node; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    const CCSize& size = getContentSize();
    return engine::CCRect(origin.x, origin.y, size.width * scaleX, size.height * scaleY);
}

bool RichBox::canScrollWith(engine::CCTouch* touch)
{
    // Only touch 0 scrolls, so a second finger cannot pull the text elsewhere, and text that fits
    // entirely takes no touch.
    return m_maxScroll > 0 && m_parser.getRbfContent()->scrollable && touch->getID() == 0;
}

void RichBox::registerWithTouchDispatcher()
{
    // Registered without swallowing, so a touch claimed here still reaches the delegates served
    // later.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool RichBox::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!isVisible() || !canScrollWith(touch)) return false;
    if (!worldRect().containsPoint(touch->getLocation())) return false;
    // Putting a finger down halts a running glide, so the two do not move the text together.
    stopGlide();
    return true;
}

void RichBox::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!canScrollWith(touch)) return;
    const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    contentMove(dy);
    // Half of the latest finger step becomes the glide's starting speed: a step of 20 leaves 10,
    // which the first tick reduces further.
    m_scrollSpeed = dy * 0.5f;
}

void RichBox::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!canScrollWith(touch)) return;
    schedule(static_cast<engine::ScheduleSelector>(&RichBox::onTick));
}

void RichBox::visit()
{
    if (!isVisible()) return;
    if (!m_parser.getRbfContent()->scrollable) {
        engine::CCLayer::visit();
        return;
    }
    // The clip object lives until the function ends and so covers the drawing of all children.
    // Text that does not scroll makes the box as high as its rows and is drawn without it.
    ScissorClip clip(worldRect());
    engine::CCLayer::visit();
}
