/*
 * Stores one general's template and guards access to its forms and slots. Form getters turn a form
 * number from 1 upward into an array index.
 */
#include "model/player/GerTemplete.h"

#include "cocoa/CCArray.h"

namespace {
// Index of the form's entry: 1 -> 0, 2 -> 1, 3 and above -> 2.
int formIndex(unsigned short form) { return form >= 3 ? 2 : form - 1; }
}  // namespace

GerTemplete::GerTemplete() : m_talents(new engine::CCArray()) {}

GerTemplete::~GerTemplete() { m_talents->release(); }

const char* GerTemplete::getGerName(unsigned short form) const
{
    return form == 0 ? nullptr : m_names[formIndex(form)].c_str();
}

const char* GerTemplete::getGerFace(unsigned short form) const
{
    // Unlike names and cards, form 0 falls back to the first face instead of null.
    return form == 0 ? m_faces[0].c_str() : m_faces[formIndex(form)].c_str();
}

const char* GerTemplete::getGerCard(unsigned short form) const
{
    return form == 0 ? nullptr : m_cards[formIndex(form)].c_str();
}

int GerTemplete::getSkillIDByIndex(int index) const
{
    return index >= 0 && index < kSkillSlots ? m_skills[index] : 0;
}

int GerTemplete::getDestinyByIndex(int index) const
{
    return index >= 0 && index < kDestinySlots ? m_destinies[index] : 0;
}

void GerTemplete::setSkillID(int index, int id)
{
    // An index outside the slots is ignored without notice.
    if (index >= 0 && index < kSkillSlots) m_skills[index] = id;
}

void GerTemplete::setDestiny(int index, int id)
{
    if (index >= 0 && index < kDestinySlots) m_destinies[index] = id;
}
