/*
 * Checks which sound a tap delegate plays by letting a recorder act as the installed player and
 * reading back what it was told to play. The player is found through the installed instance, so
 * the recorder's lifetime decides whether a tap can be heard. Each delegate is created with new
 * and released at the end of its test.
 */
#include "menu_nodes/SoundDelegate.h"

#include <gtest/gtest.h>

#include "menu_nodes/ButtonSd.h"
#include "menu_nodes/MenuSd.h"
#include "support/ObjectLeakCheck.h"
#include "support/TapSoundRecorder.h"

using namespace engine;
using testsupport::TapSoundRecorder;

namespace {

class SoundDelegateTest : public testsupport::ObjectLeakTest {};

TEST_F(SoundDelegateTest, PlaysTheTargetSoundElseTheDefaultClickLookedUpEachTime) {
    TapSoundRecorder player;
    auto* sound = new MenuSd();
    EXPECT_EQ("", sound->getTargetSound());
    sound->execute(nullptr);
    player.defaultClick = "other.mp3";
    sound->execute(nullptr);
    sound->setTargetSound("tap.wav");
    sound->execute(sound);
    EXPECT_EQ((std::vector<std::string>{"click.mp3", "other.mp3", "tap.wav"}), player.played);
    // The third tap has its own target sound, so it must not ask for the default; two lookups
    // serve three taps.
    EXPECT_EQ(2, player.defaultLookups);
    sound->release();
}

TEST_F(SoundDelegateTest, NothingPlaysWithoutAnySoundOrWithoutAPlayer) {
    {
        TapSoundRecorder player;
        player.defaultClick = "";
        auto* sound = new ButtonSd();
        sound->execute(nullptr);
        EXPECT_TRUE(player.played.empty());
        sound->release();
    }
    // The inner scope has to close first, because the recorder counts as the installed player
    // while it lives.
    EXPECT_EQ(nullptr, TapSoundPlayer::installed());
    auto* sound = new SoundDelegate();
    sound->setTargetSound("tap.wav");
    sound->execute(nullptr);  // silent, no crash
    sound->release();
}

TEST_F(SoundDelegateTest, KindsAreToldApartByType) {
    auto* menu = new MenuSd();
    auto* button = new ButtonSd();
    CCObject* slot = menu;
    EXPECT_NE(nullptr, dynamic_cast<MenuSd*>(slot));
    EXPECT_EQ(nullptr, dynamic_cast<ButtonSd*>(slot));
    slot = button;
    EXPECT_EQ(nullptr, dynamic_cast<MenuSd*>(slot));
    // Plain pointer assignments and casts take no reference, so one release frees each object.
    EXPECT_EQ(1u, menu->retainCount());
    menu->release();
    button->release();
}

}  // namespace
