#pragma once

#include "model/team3/JN_3v3MatchMember.h"

// A member as a fight result or a replay lists it: the seven member fields,
// then u8 IsDead (nonzero: beaten in that match).
class JN_3v3MatchMember2 : public JN_3v3MatchMember {
public:
    bool read(SerBuffer* buf) override;
    bool getIsDead() const override { return m_bIsDead; }
    void setIsDead(bool dead) { m_bIsDead = dead; }

private:
    bool m_bIsDead = false;
};
