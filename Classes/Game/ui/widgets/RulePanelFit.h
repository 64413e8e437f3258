#pragma once

// A rule window's panel sized to its text: rule and help windows lay out a
// framed panel with a text area large enough for their longest text, and a
// short text would leave most of the frame empty. The text area shrinks to
// the text, the panel's frame with it, and what stands above the area (the
// title) and below it (the close button) closes in by half of the height
// saved each, so the panel stays centred where it was. A text as tall as its
// area or taller (the area scrolls it) changes nothing.

namespace engine {
class CCNode;
}
class RichBox;

namespace rulepanelfit {

/// Fits the layout `root` (a window's layout root, 640 x 960 points) around
/// `holder`, the node its text fills from the top, to a text `textHeight`
/// points tall. The panel is the largest frame (a nine-slice sprite or a
/// sprite) of `root` that holds the text area and is smaller than the screen;
/// nodes standing at (0, 0) with nothing drawn of their own (a menu, a
/// group) are walked into. Answers the points saved (0: nothing changed).
float fit(engine::CCNode* root, engine::CCNode* holder, float textHeight);

/// fit() for a rich box laid out in its holder (the box's parent, a child of
/// the layout root): the panel fits the box's rows, and the box is laid out
/// again in the holder's new height, its text at the holder's top. Answers
/// the points saved.
float fitBox(RichBox* box);

}  // namespace rulepanelfit
