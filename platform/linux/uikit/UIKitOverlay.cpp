#include "UIKitOverlay.h"

#include <cmath>
#include <memory>
#include <vector>

#include "CCDirector.h"
#include "UILabel.h"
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
    ViewNode* node = nullptr;  // retained
    engine::CCLayerColor* background = nullptr;
    engine::CCLabelTTF* label = nullptr;
    engine::CCSprite* sprite = nullptr;
    /// The nine parts of a stretchable image (children of node); empty
    /// while the image is stretched whole.
    std::vector<engine::CCSprite*> slices;
    unsigned revision = 0;
    unsigned seen = 0;
    std::string imageName;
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
        slot->node = ViewNode::create();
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
    ViewNode* node = m.node;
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
        const engine::ccColor4B bg = colour4(view.backgroundColor(), alpha);
        if (bg.a > 0) {
            if (!m.background) {
                m.background = engine::CCLayerColor::create(bg);
                node->addChild(m.background, -2);
            }
            m.background->setColor(engine::ccColor3B{bg.r, bg.g, bg.b});
            m.background->setOpacity(bg.a);
            m.background->setContentSize(node->getContentSize());
            m.background->setVisible(true);
        } else if (m.background) {
            m.background->setVisible(false);
        }
        std::string image;
        if (auto* imageView = dynamic_cast<UIImageView*>(&view)) image = imageView->imageName();
        if (auto* button = dynamic_cast<UIButton*>(&view)) {
            image = button->currentBackgroundImage();
            if (image.empty()) image = button->currentImage();
        }
        if (image != m.imageName || (m.sprite == nullptr && !image.empty())) {
            if (m.sprite) {
                m.sprite->removeFromParent();
                m.sprite = nullptr;
            }
            m.imageName = image;
            engine::CCImage* picture = (!image.empty() && imageLoader()) ? imageLoader()(image) : nullptr;
            if (picture != nullptr) {
                engine::CCTexture2D* texture = new engine::CCTexture2D();
                if (texture->initWithImage(picture)) {
                    m.sprite = engine::CCSprite::createWithTexture(texture);
                    node->addChild(m.sprite, -1);
                }
                texture->release();
            }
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
            if (auto* imageView = dynamic_cast<UIImageView*>(&view))
                caps = imageView->capInsetsForImage(size.width, size.height);
            m.sprite->setVisible(caps.isZero());
            if (!caps.isZero()) addSlices(m, caps, f.width * s, f.height * s, s, alpha);
        }
        if (auto* label = dynamic_cast<UILabel*>(&view)) {
            const engine::CCTextAlignment align = label->textAlignment() == UITextAlignment::Center
                                                      ? engine::kCCTextAlignmentCenter
                                                      : label->textAlignment() == UITextAlignment::Right
                                                            ? engine::kCCTextAlignmentRight
                                                            : engine::kCCTextAlignmentLeft;
            if (!m.label) {
                m.label = engine::CCLabelTTF::create("", "", label->fontSize() * s,
                                                     engine::CCSize(f.width * s, f.height * s), align,
                                                     engine::kCCVerticalTextAlignmentCenter);
                m.label->setAnchorPoint(engine::CCPoint(0, 0));
                node->addChild(m.label, 0);
            }
            m.label->setFontSize(label->fontSize() * s);
            m.label->setDimensions(engine::CCSize(f.width * s, f.height * s));
            m.label->setHorizontalAlignment(align);
            m.label->setString(label->text().c_str());
            const UIColor& c = label->textColor();
            const engine::ccColor4B tc = colour4(c, alpha);
            m.label->setColor(engine::ccColor3B{tc.r, tc.g, tc.b});
            m.label->setOpacity(tc.a);
        }
    }
    const std::vector<std::shared_ptr<UIView>>& children = view.subviews();
    for (size_t i = 0; i < children.size(); ++i) {
        syncView(*children[i], node, f.height, alpha, static_cast<int>(i) + 1);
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
