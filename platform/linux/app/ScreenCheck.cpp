#include "ScreenCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "CCBReader/CCBOverlapReasons.h"
#include "CCDirector.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelProtocol.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/CCImage.h"
#include "platform/linux/text/TextRenderer.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTextureAlpha.h"
#include "SceneGeometry.h"

namespace client {

namespace {

using engine::CCNode;
using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using namespace client::scene;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
/// The share of a font size a line leaves free above and below its glyphs.
constexpr float kLineSpacing = 0.15f;
/// The share of a node's width and height that must lie under a strip.
constexpr float kHiddenShare = 0.2f;
/// The share of a sprite lying over a control that makes it the control's
/// decoration.
constexpr float kDecorationShare = 0.5f;
/// The least share of the screen a window's panel covers.
constexpr float kPanelShare = 0.1f;
/// The least opacity (of 255) of a filler that paints a panel.
constexpr unsigned int kPaints = 64;

bool isBlankText(const char* text) {
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
    return true;
}

/// Where a text-box label's text stands in its box, in its own points; the
/// whole label otherwise. `textSize` gets the text's size.
CCRect labelInk(engine::CCLabelTTF* label, CCSize& textSize) {
    const CCSize size = label->getContentSize();
    const CCSize& box = label->getDimensions();
    textSize = size;
    if (box.width <= 0 && box.height <= 0) return CCRect(0, 0, size.width, size.height);
    const float scale = engine::CCDirector::sharedDirector()->getContentScaleFactor();
    int width = 0;
    int height = 0;
    if (!engine::CCImage::measureString(label->getString(), static_cast<int>(box.width * scale), label->getFontName(),
                                        static_cast<int>(label->getFontSize() * scale), width, height))
        return CCRect(0, 0, size.width, size.height);
    // The bitmap is at least the box wide; the text's own lines are what is
    // drawn in it, placed by the alignment.
    engine::platform::TextRequest request;
    request.text = label->getString();
    request.fontName = label->getFontName();
    request.fontSize = static_cast<int>(label->getFontSize() * scale);
    request.boxWidth = static_cast<int>(box.width * scale);
    int lineWidth = 0;
    int linesHeight = 0;
    if (engine::platform::TextRenderer::shared().measure(request, lineWidth, linesHeight) && lineWidth > 0 &&
        lineWidth < width)
        width = lineWidth;
    textSize = CCSize(width / scale, height / scale);
    float x = 0;
    if (label->getHorizontalAlignment() == engine::kCCTextAlignmentCenter) x = (size.width - textSize.width) / 2;
    if (label->getHorizontalAlignment() == engine::kCCTextAlignmentRight) x = size.width - textSize.width;
    float y = size.height - textSize.height;
    if (label->getVerticalAlignment() == engine::kCCVerticalTextAlignmentCenter) y /= 2;
    if (label->getVerticalAlignment() == engine::kCCVerticalTextAlignmentBottom) y = 0;
    return CCRect(x, y, textSize.width, textSize.height);
}

/// The alpha of the middle of `sprite`'s image (255 when not known).
unsigned int middleAlpha(engine::CCSprite* sprite) {
    engine::CCTexture2D* texture = sprite->getTexture();
    if (!texture) return 255;
    const CCRect& rect = sprite->getTextureRect();
    const float scale = engine::CCDirector::sharedDirector()->getContentScaleFactor();
    // A rotated frame lies on its side in the texture.
    const float w = sprite->isTextureRectRotated() ? rect.size.height : rect.size.width;
    const float h = sprite->isTextureRectRotated() ? rect.size.width : rect.size.height;
    const float x = (rect.origin.x + w / 2) * scale;
    const float y = (rect.origin.y + h / 2) * scale;
    if (x < 0 || y < 0) return 255;
    return engine::CCTextureAlpha::alphaAt(texture, static_cast<unsigned int>(x), static_cast<unsigned int>(y));
}

std::string describe(const CCSize& size) {
    char text[48];
    std::snprintf(text, sizeof text, "%gx%g", static_cast<double>(size.width), static_cast<double>(size.height));
    return text;
}

}  // namespace

const char* screenRuleName(ScreenFinding::Rule rule) {
    switch (rule) {
        case ScreenFinding::Rule::LabelsOverlap:
            return "labels-overlap";
        case ScreenFinding::Rule::LabelOutside:
            return "label-outside";
        case ScreenFinding::Rule::ControlCovered:
            return "control-covered";
        case ScreenFinding::Rule::ModalSeeThrough:
            return "modal-see-through";
        case ScreenFinding::Rule::UnderStrip:
            return "under-strip";
        case ScreenFinding::Rule::EmptyPanel:
            return "empty-panel";
        case ScreenFinding::Rule::GuideLeftOver:
            return "guide-left-over";
        case ScreenFinding::Rule::SeeThrough:
            return "see-through";
    }
    return "?";
}

ScreenCheck::ScreenCheck(ScreenRoles roles) : m_roles(std::move(roles)) {}

const std::string& ScreenCheck::className(const CCNode* node) {
    static const std::string none;
    if (!node) return none;
    const std::type_info& type = typeid(*node);
    auto found = m_classNames.find(std::type_index(type));
    if (found != m_classNames.end()) return found->second;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Engine classes sit in a namespace; layouts and walks name them without it.
    const std::size_t colon = name.rfind("::");
    if (name.compare(0, 8, "engine::") == 0 && colon != std::string::npos) name = name.substr(colon + 2);
    static const std::string anonymous = "(anonymous namespace)::";
    if (name.compare(0, anonymous.size(), anonymous) == 0) name = name.substr(anonymous.size());
    return m_classNames.emplace(std::type_index(type), std::move(name)).first->second;
}

std::string ScreenCheck::pathOf(CCNode* node) {
    std::vector<std::string> parts;
    for (CCNode* n = node; n; n = n->getParent()) {
        std::string part = className(n);
        if (CCNode* parent = n->getParent()) {
            engine::CCArray* siblings = parent->getChildren();
            int same = 0;
            int index = 0;
            for (unsigned int i = 0; siblings && i < siblings->count(); ++i) {
                auto* sibling = static_cast<CCNode*>(siblings->objectAtIndex(i));
                if (sibling == n) index = same;
                if (typeid(*sibling) == typeid(*n)) ++same;
            }
            if (same > 1) part += "[" + std::to_string(index) + "]";
        }
        parts.push_back(std::move(part));
    }
    std::string path;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) path += (path.empty() ? "" : "/") + *part;
    if (auto* label = dynamic_cast<engine::CCLabelProtocol*>(node)) {
        std::string text = label->getString();
        // At most 24 characters (code points), on one line.
        std::size_t characters = 0;
        std::size_t cut = 0;
        for (; cut < text.size(); ++cut) {
            if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80 && ++characters > 24) break;
            if (text[cut] == '\n') text[cut] = ' ';
        }
        path += " \"" + text.substr(0, cut) + (cut < text.size() ? "…" : "") + "\"";
    }
    return path;
}

std::vector<ScreenFinding> ScreenCheck::check(CCNode* scene, const CCSize& screenSize) {
    std::vector<ScreenFinding> findings;
    m_items.clear();
    m_windows.clear();
    m_strips.clear();
    m_guides.clear();
    m_dimmedBelow = 0;
    m_screen = screenSize;
    if (!scene) return findings;
    collect(scene, CCRect(0, 0, screenSize.width, screenSize.height), -1, -1, false, false);
    checkLabels(findings);
    checkControls(findings);
    checkModals(findings);
    checkSeeThrough(findings);
    checkStrips(findings);
    checkPanels(findings);
    checkGuides(findings);
    return findings;
}

void ScreenCheck::collect(CCNode* node, const CCRect& clip, int window, int strip, bool allowed, bool scrolls) {
    if (!node->isVisible()) return;
    allowed = allowed || engine::extension::CCBOverlapReasons::find(node) != nullptr;
    const int outer = window;
    if (m_roles.isWindow && m_roles.isWindow(node)) {
        Window entry;
        entry.node = node;
        entry.dimming = m_roles.dimmingOf ? m_roles.dimmingOf(node) : nullptr;
        m_windows.push_back(entry);
        window = static_cast<int>(m_windows.size()) - 1;
    }
    if (m_roles.guideAnchor) {
        if (CCNode* anchor = m_roles.guideAnchor(node)) m_guides.emplace_back(node, anchor);
    }
    const bool floating = strip < 0 && m_roles.isFloating && m_roles.isFloating(node);
    if (strip < 0 && (floating || (m_roles.isStrip && m_roles.isStrip(node)))) {
        m_strips.push_back({node, window, outer, m_items.size(), floating});
        strip = static_cast<int>(m_strips.size()) - 1;
    }
    // A figure's children are its glyphs.
    if (m_roles.isFigure && m_roles.isFigure(node)) {
        addFigure(node, clip, window, strip, allowed, scrolls);
        return;
    }
    // A label's children are its glyphs; a nine-slice sprite's, its slices.
    const bool whole = dynamic_cast<engine::CCLabelProtocol*>(node) ||
                       dynamic_cast<engine::extension::CCScale9Sprite*>(node);
    CCRect inner = clip;
    auto* view = dynamic_cast<engine::extension::CCScrollView*>(node);
    if (view && view->isClippingToBounds()) {
        const CCSize size = view->getViewSize();
        inner = intersection(clip, worldRect(view, CCRect(0, 0, size.width, size.height)));
    }
    engine::CCArray* children = whole ? nullptr : node->getChildren();
    if (children) node->sortAllChildren();
    // A scroll view's children are its content, which moves.
    const bool childrenScroll = scrolls || view != nullptr;
    unsigned int i = 0;
    for (; children && i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (child->getZOrder() >= 0) break;
        collect(child, inner, window, strip, allowed, childrenScroll);
    }
    addItem(node, clip, window, strip, allowed, scrolls);
    for (; children && i < children->count(); ++i)
        collect(static_cast<CCNode*>(children->objectAtIndex(i)), inner, window, strip, allowed, childrenScroll);
}

void ScreenCheck::addItem(CCNode* node, const CCRect& clip, int window, int strip, bool allowed, bool scrolls) {
    if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node)) {
        if (rgba->getDisplayedOpacity() == 0) return;
    }
    if (window >= 0 && m_windows[static_cast<std::size_t>(window)].dimming == node) {
        // What was drawn so far lies under the dimming.
        m_windows[static_cast<std::size_t>(window)].dimmedAt = m_items.size();
        m_dimmedBelow = m_items.size();
        return;
    }
    Item item;
    item.node = node;
    item.clip = clip;
    item.clipped = clip.size.width < m_screen.width || clip.size.height < m_screen.height;
    item.window = window;
    item.strip = strip;
    item.allowed = allowed;
    item.scrolls = scrolls;
    const CCSize size = node->getContentSize();
    CCRect local(0, 0, size.width, size.height);
    if (auto* label = dynamic_cast<engine::CCLabelProtocol*>(node)) {
        if (isBlankText(label->getString())) return;
        item.kind = Item::Kind::Label;
        if (auto* ttf = dynamic_cast<engine::CCLabelTTF*>(node)) {
            local = labelInk(ttf, item.textSize);
            const CCSize& box = ttf->getDimensions();
            item.boxSize = box;
            item.overflows = (box.width > 0 && item.textSize.width > box.width + kSlack) ||
                             (box.height > 0 && item.textSize.height > box.height + kSlack);
        }
    } else if (isTouchable(node)) {
        item.kind = Item::Kind::Control;
    } else if (dynamic_cast<engine::CCSprite*>(node) || dynamic_cast<engine::CCLayerColor*>(node) ||
               dynamic_cast<engine::extension::CCScale9Sprite*>(node)) {
        item.kind = Item::Kind::Filler;
        auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node);
        item.opaque = rgba && rgba->getDisplayedOpacity() == 255;
        item.alpha = rgba ? rgba->getDisplayedOpacity() : 255;
        if (auto* sprite = dynamic_cast<engine::CCSprite*>(node)) item.alpha = item.alpha * middleAlpha(sprite) / 255;
        item.seeThrough = item.alpha < 255;
    } else {
        return;
    }
    item.ink = worldRect(node, local);
    item.rect = intersection(item.ink, clip);
    if (item.kind == Item::Kind::Label) {
        // A line is taller than its glyphs: it leaves about a sixth of the
        // font size free above and below.
        auto* ttf = dynamic_cast<engine::CCLabelTTF*>(node);
        const float spacing = ttf ? ttf->getFontSize() * kLineSpacing : local.size.height * kLineSpacing;
        const float scale = local.size.height > 0 ? item.ink.size.height / local.size.height : 1.0f;
        const float inset = std::min(spacing * scale, item.ink.size.height / 4);
        item.glyphs = intersection(CCRect(item.ink.origin.x, item.ink.origin.y + inset, item.ink.size.width,
                                          item.ink.size.height - 2 * inset),
                                   clip);
    }
    if (isEmpty(item.rect)) return;
    m_items.push_back(item);
}

void ScreenCheck::addFigure(CCNode* node, const CCRect& clip, int window, int strip, bool allowed, bool scrolls) {
    if (auto* rgba = dynamic_cast<engine::CCRGBAProtocol*>(node)) {
        if (rgba->getDisplayedOpacity() == 0) return;
    }
    // Its glyphs: the shown sprites under it.
    CCRect ink;
    bool any = false;
    std::vector<CCNode*> pending{node};
    while (!pending.empty()) {
        CCNode* part = pending.back();
        pending.pop_back();
        engine::CCArray* children = part->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            if (!child->isVisible()) continue;
            pending.push_back(child);
            auto* glyph = dynamic_cast<engine::CCSprite*>(child);
            if (!glyph || glyph->getDisplayedOpacity() == 0) continue;
            const CCSize size = glyph->getContentSize();
            const CCRect rect = worldRect(glyph, CCRect(0, 0, size.width, size.height));
            if (!any) {
                ink = rect;
                any = true;
                continue;
            }
            const float x0 = std::min(ink.origin.x, rect.origin.x);
            const float y0 = std::min(ink.origin.y, rect.origin.y);
            ink = CCRect(x0, y0, std::max(right(ink), right(rect)) - x0, std::max(top(ink), top(rect)) - y0);
        }
    }
    if (!any) return;
    Item item;
    item.node = node;
    item.kind = Item::Kind::Label;
    item.clip = clip;
    item.clipped = clip.size.width < m_screen.width || clip.size.height < m_screen.height;
    item.window = window;
    item.strip = strip;
    item.allowed = allowed;
    item.scrolls = scrolls;
    item.ink = ink;
    item.rect = intersection(ink, clip);
    // Glyph images leave a little room above and below their digits.
    const float inset = ink.size.height * kLineSpacing;
    item.glyphs = intersection(CCRect(ink.origin.x, ink.origin.y + inset, ink.size.width, ink.size.height - 2 * inset),
                               clip);
    if (isEmpty(item.rect)) return;
    m_items.push_back(item);
}

bool ScreenCheck::hiddenLater(std::size_t index, bool withoutStrips) const {
    const Item& item = m_items[index];
    for (std::size_t j = index + 1; j < m_items.size(); ++j) {
        const Item& other = m_items[j];
        if (other.kind != Item::Kind::Filler || !other.opaque || (withoutStrips && other.strip >= 0)) continue;
        if (inside(item.rect, other.rect) && !isDescendant(other.node, item.node)) return true;
    }
    return false;
}

bool ScreenCheck::hiddenBetween(std::size_t below, std::size_t above) const {
    const CCRect common = intersection(m_items[below].glyphs, m_items[above].glyphs);
    for (std::size_t j = below + 1; j < above; ++j) {
        const Item& other = m_items[j];
        if (other.kind == Item::Kind::Filler && other.opaque && inside(common, other.rect) &&
            !isDescendant(other.node, m_items[below].node))
            return true;
    }
    return false;
}

bool ScreenCheck::showsSomething(std::size_t index) const {
    const CCNode* control = m_items[index].node;
    return std::any_of(m_items.begin(), m_items.end(), [&](const Item& item) {
        return item.kind != Item::Kind::Control && isDescendant(item.node, control);
    });
}

int ScreenCheck::panelOf(int window) const {
    int panel = -1;
    // A panel holds a part of the screen; a window whose largest filler is
    // smaller (an icon, a badge) shows no panel.
    float largest = area(CCRect(0, 0, m_screen.width, m_screen.height)) * kPanelShare;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.window != window || item.kind != Item::Kind::Filler) continue;
        if (area(item.rect) > largest) {
            largest = area(item.rect);
            panel = static_cast<int>(i);
        }
    }
    return panel;
}

void ScreenCheck::add(std::vector<ScreenFinding>& out, ScreenFinding::Rule rule, std::vector<CCNode*> nodes,
                      std::string message) {
    ScreenFinding finding;
    finding.rule = rule;
    for (CCNode* node : nodes) finding.paths.push_back(pathOf(node));
    finding.message = std::move(message);
    out.push_back(std::move(finding));
}

void ScreenCheck::checkLabels(std::vector<ScreenFinding>& out) {
    std::vector<std::size_t> labels;
    for (std::size_t i = m_dimmedBelow; i < m_items.size(); ++i) {
        if (m_items[i].kind == Item::Kind::Label && !m_items[i].allowed && !hiddenLater(i, false)) labels.push_back(i);
    }
    const CCRect screen(0, 0, m_screen.width, m_screen.height);
    std::vector<int> panels(m_windows.size(), -2);
    std::vector<ScreenFinding> overlaps;
    for (std::size_t a = 0; a < labels.size(); ++a) {
        const Item& label = m_items[labels[a]];
        if (label.overflows)
            add(out, ScreenFinding::Rule::LabelOutside, {label.node},
                "the text (" + describe(label.textSize) + ") runs outside its own box (" + describe(label.boxSize) +
                        ")");
        // Text cut by a clip (a scroll view's) is not drawn past it.
        if (!inside(label.ink, screen) && !label.clipped)
            add(out, ScreenFinding::Rule::LabelOutside, {label.node}, "the text runs off the screen");
        if (label.window >= 0) {
            int& panel = panels[static_cast<std::size_t>(label.window)];
            if (panel == -2) panel = panelOf(label.window);
            if (panel >= 0) {
                const Item& back = m_items[static_cast<std::size_t>(panel)];
                if (back.node != label.node && !inside(screen, back.rect) && overlap(label.rect, back.rect) &&
                    !inside(label.rect, back.rect))
                    add(out, ScreenFinding::Rule::LabelOutside, {label.node, back.node},
                        "the text runs across the edge of its window's panel");
            }
        }
        for (std::size_t b = a + 1; b < labels.size(); ++b) {
            const Item& other = m_items[labels[b]];
            if (overlap(label.glyphs, other.glyphs) && !hiddenBetween(labels[a], labels[b]))
                add(overlaps, ScreenFinding::Rule::LabelsOverlap, {label.node, other.node},
                    "the drawn texts of two labels overlap");
        }
    }
    out.insert(out.begin(), overlaps.begin(), overlaps.end());
}

void ScreenCheck::checkControls(std::vector<ScreenFinding>& out) {
    const CCRect screen(0, 0, m_screen.width, m_screen.height);
    for (std::size_t i = m_dimmedBelow; i < m_items.size(); ++i) {
        const Item& control = m_items[i];
        if (control.kind != Item::Kind::Control || control.allowed) continue;
        // One that spans the screen or shows nothing catches stray taps (a
        // touch shield); no one aims at it.
        if (inside(screen, control.rect) || !showsSomething(i)) continue;
        const CCPoint middle = centre(control.ink);
        if (!contains(control.rect, middle)) continue;  // clipped away: no tap reaches it
        for (std::size_t j = i + 1; j < m_items.size(); ++j) {
            const Item& other = m_items[j];
            if (other.window != control.window || other.strip != control.strip || other.allowed) continue;
            if (!contains(other.rect, middle) || isDescendant(other.node, control.node)) continue;
            // Its own decoration lies within it; a filler that holds all of it
            // is its frame or a backdrop (what a sprite leaves clear cannot be
            // told without pixels).
            if (inside(other.rect, control.ink)) continue;
            if (other.kind == Item::Kind::Filler) {
                // A frame holds all of it; an icon set on it (larger than it,
                // as a portrait on a slot) lies mostly over it.
                const CCRect common = intersection(other.rect, control.rect);
                if (inside(control.rect, other.rect) ||
                    area(common) >= area(other.rect) * kDecorationShare)
                    continue;
            }
            add(out, ScreenFinding::Rule::ControlCovered, {control.node, other.node},
                "the control's centre is covered by a node drawn above it");
            break;
        }
    }
}

void ScreenCheck::checkModals(std::vector<ScreenFinding>& out) {
    for (std::size_t w = 0; w < m_windows.size(); ++w) {
        const Window& window = m_windows[w];
        if (window.dimmedAt == kNone) continue;
        std::vector<CCNode*> bare;
        for (std::size_t i = window.dimmedAt; i < m_items.size(); ++i) {
            const Item& item = m_items[i];
            if (item.window != static_cast<int>(w) || item.kind == Item::Kind::Filler || item.allowed) continue;
            const CCPoint middle = centre(item.rect);
            bool backed = false;
            for (std::size_t j = window.dimmedAt; j < m_items.size() && !backed; ++j) {
                const Item& back = m_items[j];
                backed = back.kind == Item::Kind::Filler && back.opaque && back.window == static_cast<int>(w) &&
                         (j < i || isDescendant(back.node, item.node)) && contains(back.rect, middle);
            }
            if (backed) continue;
            // Bare content on the dimming is a design when nothing readable
            // of the screen below stands behind it.
            for (std::size_t j = 0; j < window.dimmedAt; ++j) {
                const Item& below = m_items[j];
                if (below.kind != Item::Kind::Filler && overlap(below.rect, item.rect)) {
                    bare.push_back(item.node);
                    break;
                }
            }
        }
        if (bare.empty()) continue;
        const std::size_t count = bare.size();
        if (bare.size() > 3) bare.resize(3);
        bare.insert(bare.begin(), window.node);
        add(out, ScreenFinding::Rule::ModalSeeThrough, bare,
            std::to_string(count) + " node(s) of the modal window stand on no opaque panel of it, over text or "
                                    "controls of the screen below");
    }
}

void ScreenCheck::checkStrips(std::vector<ScreenFinding>& out) {
    const CCRect screen(0, 0, m_screen.width, m_screen.height);
    for (std::size_t s = 0; s < m_strips.size(); ++s) {
        const Strip& strip = m_strips[s];
        // A dimming drawn before it takes the strip under it.
        if (std::any_of(m_windows.begin(), m_windows.end(),
                        [&](const Window& window) { return window.dimmedAt <= strip.first; }))
            continue;
        const CCNode* owner = strip.owner >= 0 ? m_windows[static_cast<std::size_t>(strip.owner)].node : nullptr;
        for (std::size_t j = strip.first; j < m_items.size(); ++j) {
            const Item& part = m_items[j];
            if (part.strip != static_cast<int>(s) || part.window != strip.window || part.kind == Item::Kind::Control)
                continue;
            if (part.kind == Item::Kind::Filler && inside(screen, part.rect)) continue;
            for (std::size_t i = m_dimmedBelow; i < strip.first; ++i) {
                const Item& item = m_items[i];
                if (item.kind == Item::Kind::Filler || item.strip >= 0 || item.allowed || part.allowed) continue;
                // A list moves its rows from under a button the player can
                // drag aside.
                if (strip.floating && item.scrolls) continue;
                // A window's own strip covers the windows below it as its
                // panel would: only its own content can lie under it.
                if (owner && !isDescendant(item.node, owner)) continue;
                // A few points under the strip's edge hide nothing.
                const CCRect under = intersection(item.rect, part.rect);
                if (under.size.width <= item.rect.size.width * kHiddenShare ||
                    under.size.height <= item.rect.size.height * kHiddenShare || hiddenLater(i, true))
                    continue;
                add(out, ScreenFinding::Rule::UnderStrip, {item.node, part.node},
                    "the node lies under the " + className(strip.node) + " drawn above it");
            }
        }
    }
    // One finding per node: the first part of a strip that covers it.
    std::vector<ScreenFinding> unique;
    for (ScreenFinding& finding : out) {
        if (finding.rule == ScreenFinding::Rule::UnderStrip &&
            std::any_of(unique.begin(), unique.end(), [&](const ScreenFinding& seen) {
                return seen.rule == finding.rule && seen.paths.front() == finding.paths.front();
            }))
            continue;
        unique.push_back(std::move(finding));
    }
    out = std::move(unique);
}

void ScreenCheck::checkPanels(std::vector<ScreenFinding>& out) {
    const CCRect screen(0, 0, m_screen.width, m_screen.height);
    const float least = area(screen) * kPanelShare;
    for (std::size_t i = m_dimmedBelow; i < m_items.size(); ++i) {
        const Item& panel = m_items[i];
        // A frame: a nine-slice sprite of a window, holding a part of the
        // screen, not all of it, and not hidden by what is drawn after it.
        if (panel.kind != Item::Kind::Filler || panel.window < 0 || panel.strip >= 0 || panel.allowed ||
            !dynamic_cast<engine::extension::CCScale9Sprite*>(panel.node))
            continue;
        if (area(panel.rect) < least || inside(screen, panel.rect) || hiddenLater(i, true)) continue;
        // What it holds: content, or a smaller filler (an icon, an inner
        // frame), drawn over it with its middle inside it (the strips'
        // parts do not count: they lie over every window).
        const bool holds = std::any_of(m_items.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_items.end(),
                                       [&](const Item& item) {
                                           return item.strip < 0 && contains(panel.rect, centre(item.rect)) &&
                                                  (item.kind != Item::Kind::Filler ||
                                                   area(item.rect) < area(panel.rect) * kDecorationShare);
                                       });
        if (!holds)
            add(out, ScreenFinding::Rule::EmptyPanel, {panel.node},
                "a framed panel (" + describe(panel.rect.size) + ") of the window holds nothing");
    }
}

void ScreenCheck::checkGuides(std::vector<ScreenFinding>& out) {
    auto inStrip = [this](const CCNode* node) {
        for (const Strip& strip : m_strips)
            if (node == strip.node || isDescendant(node, strip.node)) return true;
        return false;
    };
    // Some part of `guide` is drawn over the panel, item `panel`.
    auto drawnOver = [this](const CCNode* guide, std::size_t panel) {
        for (std::size_t i = panel + 1; i < m_items.size(); ++i)
            if ((m_items[i].node == guide || isDescendant(m_items[i].node, guide)) &&
                overlap(m_items[i].rect, m_items[panel].rect))
                return true;
        return false;
    };
    for (const auto& [guide, anchor] : m_guides) {
        const bool stripGuide = inStrip(anchor);
        for (std::size_t w = 0; w < m_windows.size(); ++w) {
            const Window& window = m_windows[w];
            // Not a pop-up over the flow, showing a panel of its own, not
            // holding what the guide points at.
            const int panel = panelOf(static_cast<int>(w));
            if (window.node == guide || window.dimming || isDescendant(window.node, guide) ||
                window.node == anchor || isDescendant(anchor, window.node) || panel < 0)
                continue;
            // Opened after the guide was made (serial numbers only grow), and
            // drawn under it: a window of the guide's own screen opened
            // beside what it points at (the home's small bag window) leaves
            // it pointing at what still shows. Or, for a guide into a strip
            // (the command bar's, made while any window shows, and the home's
            // whenever the home was made), a window other than the home and
            // the strips', wherever it lies: that guide belongs to the home.
            const bool later = !stripGuide && window.node->uniqueId() > guide->uniqueId() &&
                               drawnOver(guide, static_cast<std::size_t>(panel));
            const bool away = stripGuide && !(m_roles.isHome && m_roles.isHome(window.node)) && !inStrip(window.node);
            if (!later && !away) continue;
            add(out, ScreenFinding::Rule::GuideLeftOver, {guide, window.node},
                later ? "a guide made for an earlier screen lies over a window opened since"
                      : "a guide into a strip, made for the home's flow, lies over another window");
            break;
        }
    }
}

void ScreenCheck::checkSeeThrough(std::vector<ScreenFinding>& out) {
    for (std::size_t w = 0; w < m_windows.size(); ++w) {
        const Window& window = m_windows[w];
        if (window.dimming) continue;  // the modal rule's
        // Its panel: its largest filler that paints, holding a tenth of the
        // screen or more.
        std::size_t at = kNone;
        float largest = m_screen.width * m_screen.height * kPanelShare;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const Item& item = m_items[i];
            if (item.window != static_cast<int>(w) || item.kind != Item::Kind::Filler || item.alpha < kPaints ||
                area(item.rect) <= largest)
                continue;
            largest = area(item.rect);
            at = i;
        }
        if (at == kNone) continue;
        const Item& panel = m_items[at];
        if (!panel.seeThrough || panel.strip >= 0 || panel.allowed) continue;
        std::vector<CCNode*> shown;
        std::size_t count = 0;
        for (std::size_t i = m_dimmedBelow; i < at; ++i) {
            const Item& below = m_items[i];
            if (below.kind == Item::Kind::Filler || below.allowed || below.window == static_cast<int>(w) ||
                isDescendant(below.node, window.node) || !overlap(below.rect, panel.rect))
                continue;
            // An opaque filler drawn over it where it meets the panel hides it.
            const CCRect common = intersection(below.rect, panel.rect);
            bool hidden = false;
            for (std::size_t j = i + 1; j < m_items.size() && !hidden; ++j) {
                const Item& other = m_items[j];
                hidden = other.kind == Item::Kind::Filler && other.opaque && !other.seeThrough &&
                         inside(common, other.rect) && !isDescendant(other.node, below.node);
            }
            if (hidden) continue;
            ++count;
            if (shown.size() < 3) shown.push_back(below.node);
        }
        if (shown.empty()) continue;
        shown.insert(shown.begin(), {window.node, panel.node});
        add(out, ScreenFinding::Rule::SeeThrough, shown,
            std::to_string(count) + " node(s) of the screen below show through the window's see-through panel");
    }
}

}  // namespace client
