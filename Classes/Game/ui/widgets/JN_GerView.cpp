/*
 * Decodes three consecutive 16-bit values, whose read order must match the sender's.
 */
#include "ui/widgets/JN_GerView.h"

#include "Common/SerBuffer.h"

bool JN_GerView::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT16(&m_nRank);
    buf->ReadUINT16(&m_nLevel);
    buf->ReadUINT16(&m_nTypeID);
    return true;
}
