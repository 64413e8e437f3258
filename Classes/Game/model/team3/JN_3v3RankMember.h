#pragma once

#include <cstdint>

#include "model/team3/JN_3v3MatchMember.h"

// One row of the 3v3 ladder: the seven member fields, then u32 Score (ladder
// points) and u32 Rank (ladder place).
class JN_3v3RankMember : public JN_3v3MatchMember {
public:
    bool read(SerBuffer* buf) override;

    virtual uint32_t getScore() const { return m_nScore; }
    virtual void setScore(uint32_t score) { m_nScore = score; }
    virtual uint32_t getRank() const { return m_nRank; }
    virtual void setRank(uint32_t rank) { m_nRank = rank; }

private:
    uint32_t m_nScore = 0;
    uint32_t m_nRank = 0;
};
