#pragma once

#include "model/base/RbfParser.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

// A rich-text box: its parser's rows as labels inside a content node. With
// scrolling on, the box has a fixed height, clips its labels to its world
// rectangle and scrolls them with the first finger, gliding after release;
// with it off the box grows to the text's height and ignores touches.
//
// Typical use: create(), fill getRbContent(), reparse(), add to a window.
// Main thread only.
class RichBox : public engine::CCLayer {
public:
    /// Touch priority of the box's one-touch delegate (it does not swallow).
    static constexpr int kTouchPriority = 1;
    /// The glide stops once its speed lies within (-kGlideStopSpeed, kGlideStopSpeed).
    static constexpr float kGlideStopSpeed = 2.0f;

    /// Autoreleased empty box, or null.
    static RichBox* create();
    ~RichBox() override;
    bool init() override;

    /// The parser's content, for the owner to fill before reparse(); never null.
    sRbfContent* getRbContent() { return m_parser.getRbfContent(); }
    RbfParser* getParser() { return &m_parser; }
    /// Re-parses the text (an empty text keeps the old rows) and rebuilds the labels.
    void reparse();
    /// Sizes the box from the rows, puts the content back at the top and rebuilds the labels.
    void resetUi();
    /// One label per text run, placed row by row from the top.
    void generateUi();
    /// Sum of the widths of row `row`'s runs; 0 for an index out of range.
    float calculateRealWidth(int row) const;
    /// Sum over rows of (row height + line space).
    float calculateRealHeight() const;
    /// Moves the content up by `dy`, clamped to [0, maxScroll]; true while
    /// the new position lies strictly inside that range.
    bool contentMove(float dy);
    /// One frame of the glide.
    void onTick(float dt);

    float getscrollDecayRatio() const { return m_scrollDecayRatio; }
    void setscrollDecayRatio(float ratio) { m_scrollDecayRatio = ratio; }
    /// How far the content can move up, points.
    float getMaxScroll() const { return m_maxScroll; }
    /// Points per frame of the glide.
    float getScrollSpeed() const { return m_scrollSpeed; }
    /// The node holding the labels (owned by the box).
    engine::CCNode* getContentNode() const { return m_pContentNode; }
    /// The box's rectangle in world points (its content size scaled by its
    /// own and its ancestors' scales).
    engine::CCRect worldRect();

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    /// With scrolling on, the children draw inside the box's world rectangle
    /// (within any enclosing clip).
    void visit() override;

private:
    /// maxScroll above 0, scrolling on and the first finger.
    bool canScrollWith(engine::CCTouch* touch);
    void stopGlide();

    float m_scrollDecayRatio = 0.93f;
    engine::CCNode* m_pContentNode = nullptr;  // a child of the box; one extra reference
    RbfParser m_parser;
    float m_maxScroll = 0;
    float m_scrollSpeed = 0;
};
