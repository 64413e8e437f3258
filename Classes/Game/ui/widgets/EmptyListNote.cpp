/*
 * Makes a hidden, centred text node for a list frame and later switches it from the row count; the
 * caller keeps the pointer from add and hands it to show whenever the rows change.
 */
#include "ui/widgets/EmptyListNote.h"

#include "label_nodes/CCLabelTTF.h"

namespace emptylistnote {

namespace {
constexpr float kNoteFontSize = 24;
/// Above the rows of the list the frame holds.
constexpr int kNoteZOrder = 10;
constexpr engine::ccColor3B kNoteColour = {230, 220, 200};
}  // namespace

engine::CCLabelTTF* add(engine::CCNode* frame, const char* text)
{
    if (!frame) return nullptr;
    engine::CCLabelTTF* note = engine::CCLabelTTF::create(text ? text : "", "", kNoteFontSize);
    if (!note) return nullptr;
    // The centre comes from the frame's size at this moment; resizing the frame later leaves the
    // note where it is.
    const engine::CCSize size = frame->getContentSize();
    note->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
    note->setColor(kNoteColour);
    note->setVisible(false);
    frame->addChild(note, kNoteZOrder);
    return note;
}

void show(engine::CCLabelTTF* note, unsigned int rows, const char* text)
{
    if (!note) return;
    if (rows == 0 && text) note->setString(text);
    note->setVisible(rows == 0);
}

}  // namespace emptylistnote
