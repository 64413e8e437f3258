/*
 * Decodes the odd/even guess state from one reply.
 */
#include "model/worldking/JN_WorldKingGuessInfo.h"

#include "Common/SerBuffer.h"

bool JN_WorldKingGuessInfo::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT32(&m_nGuessCoin);
    uint8_t type = 0;
    if (buf->ReadUINT8(&type)) m_bGuessType = type != 0;
    buf->ReadUINT32(&m_nGuessOddNum);
    buf->ReadUINT32(&m_nGuessEvenNum);
    uint16_t count = 0;
    buf->ReadUINT16(&count);
    for (int i = 0; i < count; ++i) {
        int32_t stake = 0;
        if (!buf->ReadUINT32(&stake)) break;
        // Stakes past the sixth are still consumed: a count of 8 fills slots 0 to 5 and drops two.
        if (i < kStakes) m_nStakes[i] = stake;
    }
    return true;
}
