#pragma once

// A stored field with a virtual get/set pair, as every record of the player
// stores exposes them (getter first, in declaration order). The member starts
// value-initialised (0, false, empty).
#define QD_RECORD_PROPERTY(type, member, name)               \
protected:                                                   \
    type member{};                                           \
                                                             \
public:                                                      \
    virtual type get##name() const { return member; }        \
    virtual void set##name(type value) { member = value; }
