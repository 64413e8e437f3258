/*
 * Writes small XML tables and checks what the skill, destiny and general managers make of them.
 * The managers are shared singletons that read their tables when first used, so a test writes its
 * files before it asks for data. Destiny attributes and general talents are both
 * QD_DestinyAttribute objects, and both take their names from description/general_atrribute.xml.
 * That file is searched in element order and its content is kept after the first reading, so the
 * order of elements and the time of writing both decide the result.
 */
#include "model/player/QD_DestinyManager.h"
#include "model/player/QD_SkillManager.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/player/QD_DestinyAttribute.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_DestinyData.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_SkillData.h"

namespace {

using SkillAndDestinyTables = playertest::StoreTest;

/// General `type` has one talent, named `name`.
void expectOneTalentNamed(unsigned short type, const std::string& name)
{
    // The asserts here leave only this helper when they fail; the calling test goes on. They still
    // have to come first, because the last line dereferences the general and its first talent.
    GerTemplete* general = QD_GerManager::getInstance()->getGerTempleteByID(type);
    ASSERT_NE(nullptr, general);
    ASSERT_EQ(1u, general->getTalentList()->count());
    EXPECT_EQ(name, static_cast<QD_DestinyAttribute*>(general->getTalentList()->objectAtIndex(0))->getName());
}

TEST_F(SkillAndDestinyTables, SkillsByIdFirstOneWins)
{
    // The rows cover attributes in either order, an unknown attribute, a repeated id, a skill
    // without an id and an element that is not a skill.
    table("skill/skill.xml", "skills",
          "<skill skillName=\"Bite\" skillID=\"7\" skillIcon=\"i\" skillDescription=\"d\" extra=\"x\"/>"
          "<skill skillID=\"7\" skillName=\"Second\"/><skill skillName=\"NoId\"/><other skillID=\"9\"/>");
    QD_SkillManager* skills = QD_SkillManager::getInstance();
    QD_SkillData* bite = skills->getSkillDataByID(7);
    ASSERT_NE(nullptr, bite);
    EXPECT_EQ("Bite", bite->getSkillName());
    EXPECT_EQ("i", bite->getSkillIcon());
    EXPECT_EQ("d", bite->getSkillDescription());
    // A skill without skillID is kept under id 0, so 0 is a key that can be found.
    EXPECT_EQ("NoId", skills->getSkillDataByID(0)->getSkillName());
    // Id 9 stands only on an element called "other", which is passed over.
    EXPECT_EQ(nullptr, skills->getSkillDataByID(9));
}

TEST_F(SkillAndDestinyTables, DestiniesWithNamedAttributes)
{
    // The first attribute has Value before Type, so both must be read whatever their order. The
    // last has neither and still counts, as type 0.
    table("destiny.xml", "destinies",
          "<destiny destinyName=\"Pals\" destinyID=\"3\" destinyType=\"1\" destinyNeed1=\"10\" destinyNeed4=\"40\">"
          "<Attribute Value=\"2.5\" Type=\"4\"/><Attribute Type=\"8\" Value=\"1\"/><Attribute/></destiny>"
          "<destiny destinyID=\"3\" destinyName=\"Later\"/><destiny destinyID=\"5\"/>");
    // The element naming type 4 with "Name" before "Type" names every attribute
    // it reaches first: a "Name" ends the look-up.
    table("description/general_atrribute.xml", "Attributes",
          "<Attribute Type=\"8\" Name=\"Speed\"/><Attribute Type=\"4\" Name=\"Defence\"/>"
          "<Attribute Name=\"First\" Type=\"99\"/>");
    QD_DestinyManager* destinies = QD_DestinyManager::getInstance();
    QD_DestinyData* pals = destinies->getDestinyDataByID(3);
    ASSERT_NE(nullptr, pals);
    EXPECT_EQ("Pals", pals->getDestinyName());
    EXPECT_EQ(1, pals->getDestinyType());
    EXPECT_EQ(10, pals->getDestinyNeed1());
    // A need that the element does not give reads as 0; destinyNeed3 is left out in the same way.
    EXPECT_EQ(0, pals->getDestinyNeed2());
    EXPECT_EQ(40, pals->getDestinyNeed4());
    engine::CCArray* attributes = pals->getDestinyAttributeArray();
    ASSERT_EQ(3u, attributes->count());
    auto* defence = static_cast<QD_DestinyAttribute*>(attributes->objectAtIndex(0));
    EXPECT_EQ(4, defence->getType());
    EXPECT_FLOAT_EQ(2.5f, defence->getValue());
    EXPECT_EQ("Defence", defence->getName());
    EXPECT_EQ("Speed", static_cast<QD_DestinyAttribute*>(attributes->objectAtIndex(1))->getName());
    // Type 0 passes the first two elements and meets "Name" first in the third.
    EXPECT_EQ("First", static_cast<QD_DestinyAttribute*>(attributes->objectAtIndex(2))->getName());
    // A destiny without attributes still has an array, an empty one, so callers can count it
    // without a null check.
    EXPECT_EQ(0u, destinies->getDestinyDataByID(5)->getDestinyAttributeArray()->count());
    EXPECT_EQ(nullptr, destinies->getDestinyDataByID(4));

    // Type 12 is in no element: the look-up passes types 8 and 4, then ends at the third element
    // on its leading "Name".
    auto* unlisted = QD_DestinyAttribute::create(12, 1);
    destinies->getDestinyAttribute(unlisted);
    EXPECT_EQ("First", unlisted->getName());
}

TEST_F(SkillAndDestinyTables, TheFirstElementNamingATypeWinsAndTheNamesAreReadOnce)
{
    // Element order decides between the first element of the type and the
    // first one whose "Name" comes before any "Type", which names every type.
    table("description/general_atrribute.xml", "Attributes",
          "<Attribute Type=\"5\" Name=\"Five\"/><Attribute Type=\"7\" Name=\"Seven\"/>"
          "<Attribute Name=\"Any\" Type=\"9\"/><Attribute Type=\"6\" Name=\"Six\"/>"
          "<Attribute Type=\"5\" Name=\"Later\"/>");
    struct Case {
        int type;
        const char* name;
    };
    // Type 6 has its own element, but "Any" stands before it and ends the search. Types 5 and 7
    // are found before "Any" is reached.
    const Case cases[] = {{5, "Five"}, {7, "Seven"}, {9, "Any"}, {6, "Any"}, {0, "Any"}};
    for (const Case& c : cases) {
        auto* attribute = QD_DestinyAttribute::create(c.type, 1);
        QD_DestinyManager::getInstance()->getDestinyAttribute(attribute);
        EXPECT_EQ(c.name, attribute->getName()) << c.type;
    }
    // The general templates name their talents from the same names: a later
    // change of the file is not read.
    table("description/general_atrribute.xml", "Attributes", "<Attribute Type=\"5\" Name=\"Changed\"/>");
    // The generals are written only now, after the names were loaded by the loop above, so the
    // talent must get "Five" from memory and not "Changed" from the file.
    table("general.xml", "generals",
          "<general gertypeid=\"10\"><Atrributes><Attribute Type=\"5\" Value=\"1\"/></Atrributes></general>");
    expectOneTalentNamed(10, "Five");
}

TEST_F(SkillAndDestinyTables, TalentsAreNamedWithoutADestinyTable)
{
    // No destiny.xml is written here: naming a talent must not depend on destinies being there.
    table("description/general_atrribute.xml", "Attributes", "<Attribute Type=\"5\" Name=\"Five\"/>");
    table("general.xml", "generals",
          "<general gertypeid=\"10\"><Atrributes><Attribute Type=\"5\" Value=\"1\"/></Atrributes></general>");
    expectOneTalentNamed(10, "Five");
}

TEST_F(SkillAndDestinyTables, MissingFilesGiveEmptyTablesAndNoNames)
{
    table("destiny.xml", "destinies", "<destiny destinyID=\"1\"><Attribute Type=\"4\"/></destiny>");
    // Id 0 is where a skill without an id would land, so null here shows that no row was made at
    // all.
    EXPECT_EQ(nullptr, QD_SkillManager::getInstance()->getSkillDataByID(0));
    QD_DestinyData* destiny = QD_DestinyManager::getInstance()->getDestinyDataByID(1);
    ASSERT_NE(nullptr, destiny);
    // The attribute itself is kept when no names can be read; its name stays empty.
    EXPECT_EQ("", static_cast<QD_DestinyAttribute*>(destiny->getDestinyAttributeArray()->objectAtIndex(0))->getName());
}

}  // namespace
