/*
 * Fills one progress record from a reply buffer, reading in the order the fields are sent.
 */
#include "model/campaign/JN_ChapterProgress.h"

#include "Common/SerBuffer.h"

bool JN_ChapterProgress::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT8(&m_nType);
    buf->ReadUINT16(&m_nDungeonId);
    buf->ReadUINT16(&m_nChapterId);
    buf->ReadUINT16(&m_nDungeonCount);
    return true;
}
