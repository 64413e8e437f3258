/*
 * Checks how text typed into the account windows is cleaned and judged. The first two tests call
 * the accountforms helpers directly, one for removing six-per-em spaces (U+2006) and one for the
 * letters and digits allowed in a password. The last test puts the real windows on the running
 * scene, types into every listed box and expects the same removal once editing ends.
 */
#include "model/login/detail/AccountForms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/features/login/AccountWindowsFixture.h"
#include "features/login/QD_LayerAccountMgr.h"
#include "features/login/QD_SceneLogin.h"
#include "features/login/QD_SceneRegist.h"

namespace {

using engine::extension::CCEditBox;

// A macro, so that it can be joined to the literals beside it. The separate pieces also keep a
// following letter such as c out of the hex escape.
#define SIX "\xE2\x80\x86"

// Removal repeats until nothing is left to remove. In the sixth case, taking out the middle
// character brings E2 80 and 86 together as a new one, which a single pass would leave behind.
TEST(AccountForms, OnlySixPerEmSpacesAreRemoved)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {SIX, ""},
        {"a" SIX "b" SIX SIX "c", "abc"},
        {"a b\t\xE3\x80\x80" "c", "a b\t\xE3\x80\x80" "c"},  // other spaces stay
        {"\xE2\x80\x85\xE2\x80\x87", "\xE2\x80\x85\xE2\x80\x87"},  // its neighbours stay
        {"\xE2\x80" SIX "\x86" "z", "z"},  // what a removal brings together goes too
        {std::string(2000, 'x') + SIX, std::string(2000, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(accountforms::withoutSixPerEmSpaces(c.first), c.second) << c.first;
}

TEST(AccountForms, PasswordsAreAsciiLettersAndDigitsOnly)
{
    EXPECT_TRUE(accountforms::isLettersAndDigits("AZaz09"));
    for (const char* refused : {"a b", "a.b", "a-b", "p\xC3\xA9", "a\tb", "\x7F"})
        EXPECT_FALSE(accountforms::isLettersAndDigits(refused)) << refused;
}

class AccountEditBoxes : public gametest::AccountWindowsTest {};

TEST_F(AccountEditBoxes, EveryBoxOfTheAccountWindowsDropsSixPerEmSpacesWhenEditingEnds)
{
    QD_LayerAccountMgr* manager = QD_LayerAccountMgr::create();
    QD_SceneRegist* regist = QD_SceneRegist::create();
    // The same class also serves as the binding form when given this tag, so its four boxes are
    // tested a second time.
    QD_SceneRegist* binding = QD_SceneRegist::create(QD_SceneRegist::kBindTag);
    QD_SceneLogin* login = QD_SceneLogin::create();
    for (engine::CCNode* window : std::vector<engine::CCNode*>{manager, regist, binding, login})
        running()->addChild(window);

    std::vector<std::pair<std::string, CCEditBox*>> boxes;
    for (const char* name : {"ExistAccount", "ExistPassword", "NewAccount", "NewPassword1", "NewPassword2",
                             "MobilephoneNumber", "ChangeOfAccount", "ChangeOfPassword1", "ChangeOfPassword2",
                             "ChangeOfPasswordAffirm"})
        boxes.emplace_back(std::string("manager ") + name, manager->getEditBox(name));
    for (QD_SceneRegist* window : {regist, binding}) {
        boxes.emplace_back("regist Account", window->getAccountBox());
        boxes.emplace_back("regist Password", window->getPasswordBox());
        boxes.emplace_back("regist Password2", window->getPassword2Box());
        boxes.emplace_back("regist MobilephoneNumber", window->getPhoneBox());
    }
    boxes.emplace_back("login Account", login->getAccountBox());
    boxes.emplace_back("login Password", login->getPasswordBox());
    // Ten boxes of the manager, four in each of the two forms and two of the login make 20.
    ASSERT_EQ(boxes.size(), 20u);

    for (const auto& box : boxes) {
        ASSERT_NE(box.second, nullptr) << box.first;
        // The ordinary space between b and c must survive, while the special one in the middle and
        // the one at the end go.
        typeInto(box.second, "a" SIX "b c" SIX);
        EXPECT_STREQ(box.second->getText(), "ab c") << box.first;
    }
}

}  // namespace
