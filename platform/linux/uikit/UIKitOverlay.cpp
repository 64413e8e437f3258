#include "UIKitOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "CCDirector.h"
#include "UILabel.h"
#include "UIStyledLabel.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UIScreen.h"
#include "UIScrollView.h"
#include "UIWindow.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "platform/CCImage.h"
#include "platform/CCScissorStack.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace uikit {
namespace {

UIKitOverlay::ImageLoader& imageLoader()
{
    static UIKitOverlay::ImageLoader loader;
    return loader;
}

}  // namespace

// Not file-local: UIKitOverlay::Mirror holds one, and a class seen by other
// files may not hold types of an anonymous namespace.
namespace overlay {

/// A view's container: clips its children to its box when asked.
class ViewNode : public engine::CCNode {
public:
    static ViewNode* create()
    {
        ViewNode* node = new ViewNode();
        node->autorelease();
        return node;
    }
    bool clips = false;
    void visit() override
    {
        if (!isVisible()) return;
        if (!clips) {
            engine::CCNode::visit();
            return;
        }
        const engine::CCPoint a = convertToWorldSpace(engine::CCPoint(0, 0));
        const engine::CCPoint b = convertToWorldSpace(engine::CCPoint(getContentSize().width, getContentSize().height));
        engine::CCScissorStack::push(engine::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                                                    std::fabs(b.y - a.y)));
        engine::CCNode::visit();
        engine::CCScissorStack::pop();
    }
};

}  // namespace overlay

namespace {

engine::ccColor4B colour4(const UIColor& c, float alpha)
{
    auto byte = [](float v) { return static_cast<GLubyte>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

float scaleToDesign()
{
    const engine::CCSize win = engine::CCDirector::sharedDirector()->getWinSize();
    const UIRect screen = UIScreen::bounds();
    return (win.width > 0 && screen.width > 0) ? win.width / screen.width : UIScreen::scale();
}

/// The bundle's images hold this many pixels per point.
constexpr float kImageDensity = 2;

}  // namespace

std::vector<RowBand> roundedRectBands(float width, float height, float radius)
{
    std::vector<RowBand> bands;
    if (width <= 0 || height <= 0) return bands;
    const float r = std::max(0.0f, std::min({radius, width / 2, height / 2}));
    // One band per unit row of each corner zone, inset by where the arc
    // crosses the row's middle; the rows between them are one band.
    const int rows = static_cast<int>(std::ceil(r));
    for (int i = 0; i < rows; ++i) {
        const float dy = std::max(0.0f, r - (i + 0.5f));
        const float inset = r - std::sqrt(std::max(0.0f, r * r - dy * dy));
        bands.push_back({static_cast<float>(i), 1, inset});
    }
    const float middle = height - 2.0f * rows;
    if (middle > 0) bands.push_back({static_cast<float>(rows), middle, 0});
    for (int i = rows - 1; i >= 0; --i) {
        const RowBand& top = bands[static_cast<size_t>(i)];
        bands.push_back({height - top.top - 1, 1, top.inset});
    }
    return bands;
}

namespace {

/// The views touched down on, by touch id, until the touch ends.
std::unordered_map<int, std::weak_ptr<UIView>>& touchTargets()
{
    static std::unordered_map<int, std::weak_ptr<UIView>> targets;
    return targets;
}

/// Where each touch was last seen and how far it has moved, by touch id.
struct TouchTrack {
    UIPoint last;
    float moved = 0;
};
std::unordered_map<int, TouchTrack>& touchTracks()
{
    static std::unordered_map<int, TouchTrack> tracks;
    return tracks;
}

/// A touch that moved this far (points) is a drag, not a tap.
constexpr float kDragSlop = 4;

/// Moves the scroll view nearest above `view` with the finger.
void scrollWithFinger(UIView& view, UIPoint last, UIPoint now)
{
    for (UIView* v = &view; v != nullptr; v = v->superview()) {
        if (auto* scroll = dynamic_cast<UIScrollView*>(v)) {
            scroll->scrollBy(now.y - last.y);
            return;
        }
    }
}

UIPoint pointIn(UIView& view, UIPoint windowPoint)
{
    const UIRect f = view.frameInWindow();
    return {windowPoint.x - f.x, windowPoint.y - f.y};
}

/// The frontmost view under a window point; `covered` tells whether a
/// visible window lies under it at all.
std::shared_ptr<UIView> hitAt(UIPoint point, bool* covered)
{
    *covered = false;
    const std::vector<UIWindow*> windows = UIWindow::visibleWindows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        UIWindow* w = *window;
        if (w->isHidden()) continue;
        const UIPoint local{point.x - w->frame().x, point.y - w->frame().y};
        if (!w->bounds().contains(local)) continue;
        UIView* hit = w->hitTest(local);
        // A window that passes touches through (the toasts' host) covers
        // only its interactive views.
        if (hit == nullptr && w->passesTouchesThrough()) continue;
        *covered = true;
        if (hit != nullptr) return hit->shared_from_this();
        return nullptr;
    }
    return nullptr;
}

}  // namespace

struct UIKitOverlay::Mirror {
    std::weak_ptr<UIView> view;
    overlay::ViewNode* node = nullptr;  // retained
    /// The background: one band for a square box; with rounded corners the
    /// middle band plus one band per row of the top and bottom corners,
    /// each as wide as the corners' arcs leave it (children of node, kept
    /// and reused while the view moves).
    std::vector<engine::CCLayerColor*> bands;
    engine::CCLabelTTF* label = nullptr;
    /// The text drawn again one unit to the right (bold) and in the shadow's
    /// colour behind it, at the shadow's offset; null while not needed.
    engine::CCLabelTTF* boldLabel = nullptr;
    engine::CCLabelTTF* shadowLabel = nullptr;
    /// A styled label's pieces, each with its bold copy (null while not
    /// needed), and its underline strokes; kept and reused while it changes.
    std::vector<std::pair<engine::CCLabelTTF*, engine::CCLabelTTF*>> pieces;
    std::vector<engine::CCLayerColor*> strokes;
    engine::CCSprite* sprite = nullptr;
    /// The nine parts of a stretchable image (children of node); empty
    /// while the image is stretched whole.
    std::vector<engine::CCSprite*> slices;
    unsigned revision = 0;
    unsigned seen = 0;
    std::string imageName;
    /// A button's image over its background image, at its own size.
    engine::CCSprite* foreground = nullptr;
    std::string foregroundName;
};

UIKitOverlay* UIKitOverlay::create()
{
    UIKitOverlay* overlay = new UIKitOverlay();
    overlay->autorelease();
    return overlay;
}

UIKitOverlay::~UIKitOverlay()
{
    for (auto& entry : m_mirrors) {
        entry.second->node->release();
        delete entry.second;
    }
}

void UIKitOverlay::setImageLoader(ImageLoader loader) { imageLoader() = std::move(loader); }

UIKitOverlay::Mirror& UIKitOverlay::mirrorFor(UIView& view)
{
    Mirror*& slot = m_mirrors[&view];
    if (slot != nullptr && slot->view.lock().get() != &view) {
        // An earlier view at the same address: start afresh.
        slot->node->removeFromParent();
        slot->node->release();
        delete slot;
        slot = nullptr;
    }
    if (slot == nullptr) {
        slot = new Mirror();
        slot->view = view.weak_from_this();
        slot->node = overlay::ViewNode::create();
        slot->node->retain();
        slot->node->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    }
    return *slot;
}

void UIKitOverlay::syncView(UIView& view, engine::CCNode* parentNode, float parentHeight, float parentAlpha, int order)
{
    const float s = scaleToDesign();
    Mirror& m = mirrorFor(view);
    m.seen = m_generation;
    const UIRect& f = view.frame();
    const float alpha = parentAlpha * view.alpha();
    overlay::ViewNode* node = m.node;
    if (node->getParent() != parentNode) {
        node->removeFromParent();
        parentNode->addChild(node, order);
    } else if (node->getZOrder() != order) {
        parentNode->reorderChild(node, order);
    }
    node->setVisible(!view.isHidden());
    node->setContentSize(engine::CCSize(f.width * s, f.height * s));
    node->setPosition(engine::CCPoint((f.x + f.width / 2) * s, (parentHeight - f.y - f.height / 2) * s));
    node->setRotation(view.rotation() * 180.0f / 3.14159265f);
    node->clips = view.clipsToBounds();

    if (m.revision != view.revision()) {
        m.revision = view.revision();
        ++m_rebuilt;
        syncBackground(m, view, alpha, s);
        syncImages(m, view, alpha, s);
        if (auto* label = dynamic_cast<UILabel*>(&view)) syncLabel(m, *label, alpha, s);
    }
    const std::vector<std::shared_ptr<UIView>>& children = view.subviews();
    for (size_t i = 0; i < children.size(); ++i) {
        syncView(*children[i], node, f.height, alpha, static_cast<int>(i) + 1);
    }
}

void UIKitOverlay::syncBackground(Mirror& m, UIView& view, float alpha, float s)
{
    const engine::ccColor4B bg = colour4(view.backgroundColor(), alpha);
    const float width = view.frame().width * s, height = view.frame().height * s;
    std::vector<RowBand> bands;
    if (bg.a > 0) bands = roundedRectBands(width, height, view.cornerRadius() * s);
    while (m.bands.size() < bands.size()) {
        engine::CCLayerColor* layer = engine::CCLayerColor::create(bg);
        m.node->addChild(layer, -3);
        m.bands.push_back(layer);
    }
    for (size_t i = 0; i < m.bands.size(); ++i) {
        engine::CCLayerColor* layer = m.bands[i];
        layer->setVisible(i < bands.size());
        if (i >= bands.size()) continue;
        // Bands are given from the top; the node's origin is its bottom left.
        const RowBand& band = bands[i];
        layer->setColor(engine::ccColor3B{bg.r, bg.g, bg.b});
        layer->setOpacity(bg.a);
        layer->setPosition(engine::CCPoint(band.inset, height - band.top - band.height));
        layer->setContentSize(engine::CCSize(width - 2 * band.inset, band.height));
    }
}

/// Loads a named image into a new sprite added to `node`; null when there is
/// no such image.
static engine::CCSprite* spriteForImage(const std::string& name, engine::CCNode* node, int z)
{
    engine::CCImage* picture = (!name.empty() && imageLoader()) ? imageLoader()(name) : nullptr;
    if (picture == nullptr) return nullptr;
    engine::CCSprite* sprite = nullptr;
    engine::CCTexture2D* texture = new engine::CCTexture2D();
    if (texture->initWithImage(picture)) {
        sprite = engine::CCSprite::createWithTexture(texture);
        node->addChild(sprite, z);
    }
    texture->release();
    return sprite;
}

void UIKitOverlay::syncImages(Mirror& m, UIView& view, float alpha, float s)
{
    const UIRect& f = view.frame();
    // The stretched image: an image view's, a button's background image or,
    // without one, its image. A button with both draws its image over the
    // background at the image's own size.
    std::string image, foreground;
    if (auto* imageView = dynamic_cast<UIImageView*>(&view)) image = imageView->imageName();
    if (auto* button = dynamic_cast<UIButton*>(&view)) {
        image = button->currentBackgroundImage();
        if (image.empty()) {
            image = button->currentImage();
        } else {
            foreground = button->currentImage();
        }
    }
    if (image != m.imageName || (m.sprite == nullptr && !image.empty())) {
        if (m.sprite) {
            m.sprite->removeFromParent();
            m.sprite = nullptr;
        }
        m.imageName = image;
        m.sprite = spriteForImage(image, m.node, -1);
    }
    for (engine::CCSprite* slice : m.slices) slice->removeFromParent();
    m.slices.clear();
    if (m.sprite) {
        const engine::CCSize size = m.sprite->getContentSize();
        m.sprite->setAnchorPoint(engine::CCPoint(0, 0));
        m.sprite->setPosition(engine::CCPoint(0, 0));
        m.sprite->setScaleX(size.width > 0 ? f.width * s / size.width : 1);
        m.sprite->setScaleY(size.height > 0 ? f.height * s / size.height : 1);
        m.sprite->setOpacity(static_cast<GLubyte>(std::lround(alpha * 255)));
        UIEdgeInsets caps;
        if (auto* imageView = dynamic_cast<UIImageView*>(&view)) caps = imageView->capInsetsForImage(size.width, size.height);
        auto* button = dynamic_cast<UIButton*>(&view);
        if (button && image == button->currentBackgroundImage()) {
            caps = button->backgroundCapInsetsForImage(size.width, size.height);
        }
        m.sprite->setVisible(caps.isZero());
        if (!caps.isZero()) addSlices(m, caps, f.width * s, f.height * s, s, alpha);
    }

    if (foreground != m.foregroundName || (m.foreground == nullptr && !foreground.empty())) {
        if (m.foreground) {
            m.foreground->removeFromParent();
            m.foreground = nullptr;
        }
        m.foregroundName = foreground;
        m.foreground = spriteForImage(foreground, m.node, -1);
    }
    if (m.foreground) {
        // The bundle's images are made at double density: half their pixels
        // in points, shrunk (never grown) to fit the button, centred.
        const engine::CCSize size = m.foreground->getContentSize();
        const float natural = s / kImageDensity;
        const float fit = std::min({natural, size.width > 0 ? f.width * s / size.width : natural,
                                    size.height > 0 ? f.height * s / size.height : natural});
        m.foreground->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        m.foreground->setPosition(engine::CCPoint(f.width * s / 2, f.height * s / 2));
        m.foreground->setScale(fit);
        m.foreground->setOpacity(static_cast<GLubyte>(std::lround(alpha * 255)));
    }
}

/// Makes or updates one of a label's text nodes: its string, font size,
/// box, alignment and colour, placed `offset` design units from the box.
static engine::CCLabelTTF* textNode(engine::CCLabelTTF* node, engine::CCNode* parent, int z, const UILabel& label,
                                    float s, const UIColor& colour, float alpha, engine::CCPoint offset)
{
    const UIRect& f = label.frame();
    const engine::CCTextAlignment align = label.textAlignment() == UITextAlignment::Center ? engine::kCCTextAlignmentCenter
                                          : label.textAlignment() == UITextAlignment::Right
                                              ? engine::kCCTextAlignmentRight
                                              : engine::kCCTextAlignmentLeft;
    if (node == nullptr) {
        node = engine::CCLabelTTF::create("", "", label.fontSize() * s, engine::CCSize(f.width * s, f.height * s), align,
                                          engine::kCCVerticalTextAlignmentCenter);
        node->setAnchorPoint(engine::CCPoint(0, 0));
        parent->addChild(node, z);
    }
    node->setFontSize(label.fontSize() * s);
    node->setDimensions(engine::CCSize(f.width * s, f.height * s));
    node->setHorizontalAlignment(align);
    node->setString(label.text().c_str());
    node->setPosition(offset);
    const engine::ccColor4B tc = colour4(colour, alpha);
    node->setColor(engine::ccColor3B{tc.r, tc.g, tc.b});
    node->setOpacity(tc.a);
    node->setVisible(true);
    return node;
}

/// Makes or updates the node of one piece of a styled label, placed at its
/// frame (`dx` design units to the right) in a view `height` design units high.
static engine::CCLabelTTF* pieceNode(engine::CCLabelTTF* node, engine::CCNode* parent,
                                     const UIStyledLabel::Piece& piece, float s, float height, float alpha, float dx)
{
    if (node == nullptr) {
        node = engine::CCLabelTTF::create("", "", piece.fontSize * s, engine::CCSize(0, 0), engine::kCCTextAlignmentLeft,
                                          engine::kCCVerticalTextAlignmentTop);
        node->setAnchorPoint(engine::CCPoint(0, 0));
        parent->addChild(node, 0);
    }
    node->setFontName(piece.fontName.c_str());
    node->setFontSize(piece.fontSize * s);
    node->setString(piece.text.c_str());
    node->setPosition(engine::CCPoint(piece.frame.x * s + dx, height - (piece.frame.y + piece.frame.height) * s));
    const engine::ccColor4B tc = colour4(piece.color, alpha);
    node->setColor(engine::ccColor3B{tc.r, tc.g, tc.b});
    node->setOpacity(tc.a);
    node->setVisible(true);
    return node;
}

void UIKitOverlay::syncStyledLabel(Mirror& m, const UIStyledLabel& label, float alpha, float s)
{
    // Its text is drawn in pieces: the label's own text node stays hidden.
    for (engine::CCLabelTTF* own : {m.label, m.boldLabel, m.shadowLabel})
        if (own) own->setVisible(false);
    const float height = label.frame().height * s;
    const std::vector<UIStyledLabel::Piece>& pieces = label.pieces();
    m.pieces.resize(std::max(m.pieces.size(), pieces.size()), {nullptr, nullptr});
    for (size_t i = 0; i < m.pieces.size(); ++i) {
        auto& nodes = m.pieces[i];
        if (i >= pieces.size()) {
            if (nodes.first) nodes.first->setVisible(false);
            if (nodes.second) nodes.second->setVisible(false);
            continue;
        }
        nodes.first = pieceNode(nodes.first, m.node, pieces[i], s, height, alpha, 0);
        // The layer has one face: bold text is drawn twice, one unit apart.
        if (pieces[i].bold) {
            nodes.second = pieceNode(nodes.second, m.node, pieces[i], s, height, alpha, 1);
        } else if (nodes.second) {
            nodes.second->setVisible(false);
        }
    }
    const std::vector<UIStyledLabel::Stroke>& strokes = label.strokes();
    while (m.strokes.size() < strokes.size()) {
        engine::CCLayerColor* layer = engine::CCLayerColor::create(engine::ccColor4B{0, 0, 0, 0});
        m.node->addChild(layer, 0);
        m.strokes.push_back(layer);
    }
    for (size_t i = 0; i < m.strokes.size(); ++i) {
        engine::CCLayerColor* layer = m.strokes[i];
        layer->setVisible(i < strokes.size());
        if (i >= strokes.size()) continue;
        const UIRect& f = strokes[i].frame;
        const engine::ccColor4B c = colour4(strokes[i].color, alpha);
        layer->setColor(engine::ccColor3B{c.r, c.g, c.b});
        layer->setOpacity(c.a);
        layer->setPosition(engine::CCPoint(f.x * s, height - (f.y + f.height) * s));
        layer->setContentSize(engine::CCSize(f.width * s, f.height * s));
    }
}

void UIKitOverlay::syncLabel(Mirror& m, UILabel& label, float alpha, float s)
{
    if (auto* styled = dynamic_cast<UIStyledLabel*>(&label)) {
        syncStyledLabel(m, *styled, alpha, s);
        return;
    }
    m.label = textNode(m.label, m.node, 0, label, s, label.textColor(), alpha, engine::CCPoint(0, 0));
    // The layer has one face: bold text is drawn twice, one unit apart.
    if (label.isBold()) {
        m.boldLabel = textNode(m.boldLabel, m.node, 0, label, s, label.textColor(), alpha, engine::CCPoint(1, 0));
    } else if (m.boldLabel) {
        m.boldLabel->setVisible(false);
    }
    const UIColor& shadow = label.shadowColor();
    const UISize offset = label.shadowOffset();
    if (shadow.a > 0 && !label.text().empty()) {
        // Offsets are in points with y down; the node's y grows upwards.
        m.shadowLabel = textNode(m.shadowLabel, m.node, -1, label, s, shadow, alpha,
                                 engine::CCPoint(offset.width * s, -offset.height * s));
    } else if (m.shadowLabel) {
        m.shadowLabel->setVisible(false);
    }
}

void UIKitOverlay::addSlices(Mirror& m, const UIEdgeInsets& caps, float width, float height, float scale,
                            float alpha)
{
    engine::CCTexture2D* texture = m.sprite->getTexture();
    const engine::CCSize size = m.sprite->getContentSize();
    // Source columns and rows in image pixels (rows from the top), and the
    // caps' size on screen, shrunk together when the frame is smaller.
    const float xs[4] = {0, caps.left, size.width - caps.right, size.width};
    const float ys[4] = {0, caps.top, size.height - caps.bottom, size.height};
    const float fitX = std::min(1.0f, width / std::max(1.0f, (caps.left + caps.right) * scale));
    const float fitY = std::min(1.0f, height / std::max(1.0f, (caps.top + caps.bottom) * scale));
    const float dx[4] = {0, caps.left * scale * fitX, width - caps.right * scale * fitX, width};
    // Destination rows bottom-up: the image's top row is drawn at the top.
    const float dy[4] = {height, height - caps.top * scale * fitY, caps.bottom * scale * fitY, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float sw = xs[col + 1] - xs[col], sh = ys[row + 1] - ys[row];
            const float w = dx[col + 1] - dx[col], h = dy[row] - dy[row + 1];
            if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) continue;
            engine::CCSprite* slice = new engine::CCSprite();
            if (!slice->initWithTexture(texture, engine::CCRect(xs[col], ys[row], sw, sh))) {
                slice->release();
                continue;
            }
            slice->autorelease();
            slice->setAnchorPoint(engine::CCPoint(0, 0));
            slice->setPosition(engine::CCPoint(dx[col], dy[row + 1]));
            slice->setScaleX(w / sw);
            slice->setScaleY(h / sh);
            slice->setOpacity(static_cast<GLubyte>(std::lround(alpha * 255)));
            m.node->addChild(slice, -1);
            m.slices.push_back(slice);
        }
    }
}

void UIKitOverlay::sync()
{
    ++m_generation;
    m_rebuilt = 0;
    const UIRect screen = UIScreen::bounds();
    int order = 0;
    for (UIWindow* window : UIWindow::visibleWindows()) syncView(*window, this, screen.height, 1.0f, ++order);
    // Views no longer shown: their nodes go.
    for (auto it = m_mirrors.begin(); it != m_mirrors.end();) {
        if (it->second->seen != m_generation) {
            it->second->node->removeFromParent();
            it->second->node->release();
            delete it->second;
            it = m_mirrors.erase(it);
        } else {
            ++it;
        }
    }
}

void UIKitOverlay::visit()
{
    sync();
    engine::CCNode::visit();
}

void UIKitOverlay::enableTouches()
{
    if (m_touchesEnabled) return;
    m_touchesEnabled = true;
    // Ahead of every game control.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -1000000, true);
}

void UIKitOverlay::disableTouches()
{
    if (!m_touchesEnabled) return;
    m_touchesEnabled = false;
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

UIPoint UIKitOverlay::toPoints(const engine::CCPoint& location)
{
    const float s = scaleToDesign();
    const UIRect screen = UIScreen::bounds();
    return {location.x / s, screen.height - location.y / s};
}

bool UIKitOverlay::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    bool covered = false;
    const UIPoint point = toPoints(touch->getLocation());
    const std::shared_ptr<UIView> hit = hitAt(point, &covered);
    if (!covered) return false;
    touchTargets()[touch->getID()] = hit;
    touchTracks()[touch->getID()] = TouchTrack{point, 0};
    if (hit) hit->touchBegan(pointIn(*hit, point));
    return true;  // swallowed: the window covers this point
}

void UIKitOverlay::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*)
{
    const auto found = touchTargets().find(touch->getID());
    if (found == touchTargets().end()) return;
    TouchTrack& track = touchTracks()[touch->getID()];
    const UIPoint point = toPoints(touch->getLocation());
    track.moved += std::fabs(point.x - track.last.x) + std::fabs(point.y - track.last.y);
    if (const std::shared_ptr<UIView> view = found->second.lock()) scrollWithFinger(*view, track.last, point);
    track.last = point;
}

void UIKitOverlay::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*)
{
    auto& targets = touchTargets();
    const auto found = targets.find(touch->getID());
    if (found == targets.end()) return;
    const std::shared_ptr<UIView> view = found->second.lock();
    targets.erase(found);
    const float moved = touchTracks()[touch->getID()].moved;
    touchTracks().erase(touch->getID());
    if (!view) return;
    const UIPoint point = toPoints(touch->getLocation());
    // A drag ends outside: it taps nothing.
    view->touchEnded(pointIn(*view, point), moved < kDragSlop && view->bounds().contains(pointIn(*view, point)));
}

void UIKitOverlay::ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent*)
{
    auto& targets = touchTargets();
    const auto found = targets.find(touch->getID());
    if (found == targets.end()) return;
    const std::shared_ptr<UIView> view = found->second.lock();
    targets.erase(found);
    touchTracks().erase(touch->getID());
    if (view) view->touchEnded({-1, -1}, false);
}

bool UIKitOverlay::dragFrom(UIPoint from, UIPoint to)
{
    bool covered = false;
    const std::shared_ptr<UIView> hit = hitAt(from, &covered);
    if (hit) {
        hit->touchBegan(pointIn(*hit, from));
        scrollWithFinger(*hit, from, to);
        hit->touchEnded(pointIn(*hit, to), false);
    }
    return covered;
}

bool UIKitOverlay::tapAt(UIPoint point)
{
    bool covered = false;
    const std::shared_ptr<UIView> hit = hitAt(point, &covered);
    if (hit) {
        hit->touchBegan(pointIn(*hit, point));
        hit->touchEnded(pointIn(*hit, point), true);
    }
    return covered;
}

}  // namespace uikit
