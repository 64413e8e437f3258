/*
 * Builds the table of callbacks through which the explorer looks into the running game: what the
 * screen shows, where to tap, and what the client knows of its role. The probes capture nothing;
 * each call searches the scene's node tree or asks the game's singletons afresh, so no node is
 * kept between calls. The one shared state is the message list with the saved pop-up builders:
 * clientRole and takeMessages put wrappers in front of the game's builders, the wrappers note each
 * text, and takeMessages empties the list. A pop-up raised before either probe has wrapped the
 * builders is not heard.
 */
#include "shell/GameExplorerProbes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>

#include "Common/SocketClient.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/compose/JN_LayerComposePlatform.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "features/growth/QD_LayerItemUpdate.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "features/social/QD_LayerChatMain.h"
#include "model/base/QD_Message.h"
#include "model/player/GerData.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TeamData.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "textures/CCTextureCache.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/tutorial/QD_LayerTutorial.h"
#include "ui/tutorial/QD_LayerTutorialDialog.h"

namespace {

/// The close button picture that carries its word (关闭) in the image.
constexpr const char* kClosePicture = "images/chat/close.png";

/// The first shown node of type T under `node` (itself included), in child order.
template <typename T>
T* shownOfType(engine::CCNode* node) {
    // A hidden node ends the search of its whole branch, since its children are not drawn either,
    // whatever their own flags say.
    if (!node->isVisible()) return nullptr;
    // The node is tested before its children, so of two nested matches the outer one is returned.
    if (auto* found = dynamic_cast<T*>(node)) return found;
    engine::CCArray* children = node->getChildren();
    // The child array may be null on a node without children, hence the test in the loop
    // condition.
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (T* found = shownOfType<T>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
    return nullptr;
}

/// The middle of `node`'s box in world points.
engine::CCPoint middleOf(engine::CCNode* node) {
    const engine::CCSize size = node->getContentSize();
    // The point is given in the node's own space, so its scale and those of its parents are
    // applied by the conversion: a 100 x 40 box gives (50, 20) before it.
    return node->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
}

// Same walk as shownOfType, for the role header alone: depth first, hidden branches skipped, null
// when no header is on show.
QD_LayerRoleInfoHeader* shownHeader(engine::CCNode* node) {
    if (!node->isVisible()) return nullptr;
    if (auto* header = dynamic_cast<QD_LayerRoleInfoHeader*>(node)) return header;
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (auto* header = shownHeader(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return header;
    return nullptr;
}

/// Adds a mismatch when `label` shows another text than `expected`.
void compare(std::vector<std::string>& out, const char* figure, engine::CCLabelTTF* label, const std::string& expected) {
    // A label the header does not have is no mismatch; one whose string is null is, and is
    // reported as showing "".
    if (!label) return;
    const char* shown = label->getString();
    if (shown && expected == shown) return;
    out.push_back(std::string(figure) + ": the header shows \"" + (shown ? shown : "") + "\", the role record \"" +
                  expected + "\"");
}

// Patterns with a single figure leave `b` unused, which printf allows. Two long long values and a
// separator take at most 41 characters, so 64 hold the patterns used here.
std::string format(const char* pattern, long long a, long long b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The toasts' and boxes' texts shown, heard through the pop-up builders: the
// game's own are wrapped, once they are installed.
std::vector<std::string> g_messages;
// The builders as they were before wrapping. The heard versions forward to them, so they must be
// filled before the wrappers are installed.
QD_Message::BoxBuilders g_gameBuilders;

// Notes the text, then lets the game show its toast as before. The text is copied into a string,
// so the list does not depend on the caller's buffer.
void heardToast(engine::CCScene* scene, int zOrder, int tag, const char* text) {
    if (text) g_messages.emplace_back(text);
    g_gameBuilders.toast(scene, zOrder, tag, text);
}

QD_LayerWindow* heardBox(engine::CCScene* scene, int zOrder, int tag, const char* title, const char* text,
                         const char* okText, const char* cancelText, engine::CCObject* target,
                         engine::CallFuncOSelector okSelector, engine::CallFuncOSelector cancelSelector,
                         const engine::CCPoint* position) {
    // Title and text make one message with a space between; a null part counts as empty, so a box
    // with the text "Full" and no title is noted as " Full".
    g_messages.emplace_back(std::string(title ? title : "") + " " + (text ? text : ""));
    // The caller gets the game's own window back, with its targets and selectors passed on
    // unchanged.
    return g_gameBuilders.messageBox(scene, zOrder, tag, title, text, okText, cancelText, target, okSelector,
                                     cancelSelector, position);
}

// Puts the wrappers in front of the game's builders. It may be called any number of times, and is
// repeated by the probes because the game's builders may not be installed yet at the first call.
void hearMessages() {
    const QD_Message::BoxBuilders& shown = QD_Message::boxBuilders();
    // Once the toast is already the wrapper, nothing is done: saving it as the game's own would
    // make heardToast call itself without end.
    if (shown.toast == heardToast || !shown.toast || !shown.messageBox) return;
    g_gameBuilders = shown;
    // Starting from a copy keeps whatever else the builders hold; just the two heard ones are
    // replaced.
    QD_Message::BoxBuilders heard = shown;
    heard.toast = heardToast;
    heard.messageBox = heardBox;
    QD_Message::setBoxBuilders(heard);
}

/// The last whole number in `text` (after its last "+" when `afterPlus`); -1 when none.
long long lastNumber(const std::string& text, bool afterPlus = false) {
    // With `afterPlus` the scan starts at the last "+", so digits earlier in a name are not taken
    // for the rank: "Unit 7+3" gives 3, and "Unit 7" gives -1.
    std::size_t from = 0;
    if (afterPlus) {
        from = text.rfind('+');
        if (from == std::string::npos) return -1;
    }
    long long value = -1;
    // Each run of digits overwrites the one before, so "12/30" ends with 30. The inner loop stops
    // on the first character past the run, which the outer step may skip since it is no digit.
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') continue;
        value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
    }
    return value;
}

}  // namespace

client::ExplorerProbes gameExplorerProbes() {
    client::ExplorerProbes probes;
    probes.headerMismatches = [](engine::CCNode* scene) {
        std::vector<std::string> out;
        QD_LayerRoleInfoHeader* header = scene ? shownHeader(scene) : nullptr;
        // No header on show gives an empty list, the same answer as a header that agrees with the
        // record.
        if (!header) return out;
        QD_RoleData* role = QD_RoleData::getInstance();
        compare(out, "level", header->getLevelLabel(), format("%lld", role->getLevel()));
        // The current energy is narrowed to a short before it is compared, while clientRole
        // records it without the cast.
        compare(out, "energy", header->getEnergyLabel(),
                format("%lld/%lld", static_cast<short>(role->getEnergy()), role->getEnergyMax()));
        // The header has one diamond figure for both kinds: 100 gold and 20 bonus must read "120".
        // clientRole keeps the two apart.
        compare(out, "diamonds", header->getGoldLabel(), format("%lld", role->getGold() + role->getGoldBoune()));
        compare(out, "reputation", header->getReputationLabel(), format("%lld", role->getReputation()));
        compare(out, "fight power", header->getFightPowerLabel(),
                format("%lld", static_cast<long long>(QD_TeamData::getInstance()->getFightPower())));
        return out;
    };
    // The main window of every interface of the feature catalog, by its type.
    probes.featureWindows = {
        {"303 campaign chapters", "JN_LayerAbsolvedPage"},
        {"304 adventure", "JN_AdventureWnd"},
        {"301 home", "JN_LayerHome"},
        {"302 friends", "JN_LayerFriend"},
        {"306 line-up", "QD_LayerGerCommand"},
        {"305 activity hub", "JN_ActivatyMainLayer"},
        {"104 summon shop", "JN_CallShop"},
        {"109 shop", "QD_ShopMain"},
        {"101 tasks", "JN_LayerTaskMain"},
        {"106 equipment list", "QD_LayerListEquip"},
        {"103 compose", "JN_LayerComposeMain"},
        {"107 mail", "JN_LayerMailView"},
        {"108 bag", "QD_LayerListOther"},
        {"102 worship (emperor event)", "QD_LayerEventEmperor"},
        {"110 feedback", "JN_LayerFeedBackMain"},
        {"111 VIP packs (shop page)", "QD_ShopMain"},
        {"112 top-up (shop page)", "QD_ShopMain"},
        {"114 achievements", "JN_LayerAchievementWnd"},
        {"113 daily reward", "QD_LayerDailyReward"},
        {"204 championship", "JN_ChampionshipFunctionDialog"},
        {"105 general room", "QD_NodeGerList"},
        {"203 lab raid", "QD_LayerHuaRong"},
        {"202 tower raid", "QD_NodeHuLao"},
        {"201 research raid", "QD_NodeNanMan"},
        {"205 perfect race", "JN_LayerPerfectRaceMain"},
        {"401 Home Land", "JN_LayerHomeLandMain"},
        {"402 world window", "JN_LayerWorld"},
        {"501 energy claims", "QD_LayerEventRecoveryEnergy"},
        {"502 coin exchange", "QD_LayerEventChangeCoin"},
        {"504 configurable activity", "QD_LayerEventDetail"},
        {"207 World King", "JN_LayerWorldKingMain"},
        {"206 3v3 teams", "JN_3v3MatchMain"},
    };
    probes.isTutorial = [](engine::CCNode* node) {
        return dynamic_cast<QD_LayerTutorial*>(node) != nullptr || dynamic_cast<QD_LayerTutorialDialog*>(node) != nullptr;
    };
    // A dialogue goes on by a tap on its menu; a pointer wants the control
    // under its anchor.
    probes.tutorialTap = [](engine::CCNode* scene, engine::CCPoint& where) {
        // The dialogue is looked for before the pointer, so when both are shown the tap goes to
        // the dialogue.
        if (auto* dialog = shownOfType<QD_LayerTutorialDialog>(scene)) {
            engine::CCMenu* menu = dialog->getMenu();
            engine::CCArray* items = menu ? menu->getChildren() : nullptr;
            for (unsigned int i = 0; items && i < items->count(); ++i) {
                auto* item = dynamic_cast<engine::CCMenuItem*>(static_cast<engine::CCNode*>(items->objectAtIndex(i)));
                // The first item that is visible and enabled is taken, in child order. Children of
                // the menu that are no menu items come out of the cast as null and are passed
                // over.
                if (item && item->isVisible() && item->isEnabled()) {
                    where = middleOf(item);
                    return true;
                }
            }
            where = middleOf(dialog);
            // Without a usable item the middle of the dialogue is still a tap, so a shown dialogue
            // never answers false.
            return true;
        }
        // The pointer stands where its anchor stood when it was shown (the
        // anchor itself is not held: it may be gone).
        if (auto* pointer = shownOfType<QD_LayerTutorial>(scene)) {
            // A node's position is in its parent's space, so the parent converts it to world
            // points; without a parent it is used as it is.
            engine::CCNode* host = pointer->getParent();
            where = host ? host->convertToWorldSpace(pointer->getPosition()) : pointer->getPosition();
            return true;
        }
        // False means that no tutorial part is on show, and `where` is left as the caller had it.
        return false;
    };
    // The chat button takes its touches on its disc itself, while it answers
    // them (not under a window laid over it).
    probes.isTapTarget = [](engine::CCNode* node) {
        // The nearest chat layer above the sprite decides alone: another sprite inside that layer
        // is no target, even if a further ancestor were a chat layer too.
        if (!dynamic_cast<engine::CCSprite*>(node)) return false;
        for (engine::CCNode* n = node->getParent(); n; n = n->getParent())
            if (auto* chat = dynamic_cast<QD_LayerChatMain*>(n)) return chat->getSprite() == node && chat->answersTaps();
        return false;
    };
    // The close picture of the chat and settings windows says 关闭 itself.
    probes.pictureText = [](engine::CCNode* node) -> std::string {
        auto* item = dynamic_cast<engine::CCMenuItemSprite*>(node);
        auto* picture = item ? dynamic_cast<engine::CCSprite*>(item->getNormalImage()) : nullptr;
        // This also guards the comparison below: when the close picture is not in the cache its
        // texture is null, and a picture without a texture must not match it.
        if (!picture || !picture->getTexture()) return "";
        // The cache keeps one texture per key, so comparing the pointers tells whether the item
        // draws this very image.
        const engine::CCTexture2D* close = engine::CCTextureCache::sharedTextureCache()->textureForKey(kClosePicture);
        return picture->getTexture() == close ? "关闭" : "";
    };
    // The compose table and the item upgrade hold their buttons while their
    // animation plays.
    probes.animationPlaying = [](engine::CCNode* scene) {
        auto* compose = shownOfType<JN_LayerComposePlatform>(scene);
        auto* upgrade = shownOfType<QD_LayerItemUpdate>(scene);
        return (compose && compose->isBusy()) || (upgrade && upgrade->isAnimating());
    };
    // A window's page: the window it holds in its own slot, while it shows
    // (the frame's plain stand-in is no page).
    probes.subPage = [](engine::CCNode* node) -> engine::CCNode* {
        auto* window = dynamic_cast<QD_LayerWindow*>(node);
        QD_LayerWindow* page = window ? window->getSubLayer() : nullptr;
        // The slot alone is not enough: the page must also hang under this window and be visible.
        // typeid compares the exact type, so a class derived from QD_LayerWindow still counts as a
        // page.
        if (!page || page->getParent() != window || !page->isVisible() || typeid(*page) == typeid(QD_LayerWindow))
            return nullptr;
        return page;
    };
    probes.clientRole = [](std::uint32_t& roleId, client::RoleRecord& record) {
        // Done before the role is checked, so messages are heard even while no role is known.
        hearMessages();
        // On false neither `roleId` nor `record` has been touched, so the caller must not read
        // them as a fresh answer.
        if (!QD_RoleData::hasInstance() || QD_RoleData::getInstance()->getUID() <= 0) return false;
        QD_RoleData* role = QD_RoleData::getInstance();
        roleId = static_cast<std::uint32_t>(role->getUID());
        // The caller may pass the same record again; without clearing, items and generals since
        // gone would stay in it.
        record.clear();
        record["level"] = role->getLevel();
        record["exp"] = static_cast<long long>(role->getEXP());
        record["vip"] = role->getVipLevel();
        record["coin"] = role->getCoin();
        record["reputation"] = role->getReputation();
        record["gold"] = role->getGold();
        record["goldBonus"] = role->getGoldBoune();
        record["energy"] = role->getEnergy();
        engine::CCArray* items = ItemManager::getInstance()->getItemArray();
        for (unsigned int i = 0; items && i < items->count(); ++i) {
            // The worn ones are not counted: the client knows those of the line-up only.
            auto* item = static_cast<ItemData*>(items->objectAtIndex(i));
            // Several stacks of one item add up: unworn stacks of 3 and 5 with the item id 7 give
            // "item.7" = 8. An item with worn pieces only gets no key at all.
            if (!item->getUsed()) record["item." + std::to_string(item->getItemID())] += item->getItemNumber();
        }
        engine::CCArray* gers = QD_GerManager::getInstance()->getGerDataArray();
        for (unsigned int i = 0; gers && i < gers->count(); ++i) {
            // Generals are keyed by their own id and not by their type, so two of the same type
            // stay apart; the type is stored as a figure beside level and rank.
            auto* ger = static_cast<GerData*>(gers->objectAtIndex(i));
            const std::string name = "general." + std::to_string(ger->getGerID());
            record[name + ".type"] = ger->getGerTypeID();
            record[name + ".level"] = ger->getGerLevel();
            record[name + ".rank"] = ger->getGerQuallity();
        }
        return true;
    };
    probes.takeMessages = [] {
        hearMessages();
        std::vector<std::string> taken;
        // The swap hands the texts over and leaves the list empty, so each message is taken once.
        taken.swap(g_messages);
        return taken;
    };
    // The rank-up window shows the general's level and rank after its 进化.
    probes.previews = [](engine::CCNode* scene) {
        std::vector<client::ExplorerPreview> out;
        auto* window = shownOfType<QD_LayerGerEnhance>(scene);
        // Without a visible commit button there is no action to tie a promise to, so no preview is
        // given.
        if (!window || !window->getCommitButton() || !window->getCommitButton()->isVisible()) return out;
        const unsigned long long food = window->getFoodRef();
        // Both 0 and kNoFood count as no food, and then no preview is given.
        if (food == 0 || food == QD_LayerGerEnhance::kNoFood) return out;
        client::ExplorerPreview preview;
        preview.action = window->getCommitButton();
        // The same key form as in clientRole, so a promised "general.<id>.level" can be held
        // against the record read later.
        const std::string name = "general." + std::to_string(window->getGerUID());
        engine::CCLabelTTF* level = window->getLabel("m_pTextLevel2");
        engine::CCLabelTTF* title = window->getLabel("m_pGerName2");
        // -1 marks a figure that could not be read; 0 is a valid one, which is why the tests below
        // use >= 0.
        const long long newLevel = level && level->getString() ? lastNumber(level->getString()) : -1;
        const long long newRank = title && title->getString() ? lastNumber(title->getString(), true) : -1;
        if (newLevel >= 0) preview.promised[name + ".level"] = newLevel;
        if (newRank >= 0) preview.promised[name + ".rank"] = newRank;
        // One readable figure is enough: a title without a "+" leaves out the rank but still
        // promises the level.
        if (!preview.promised.empty()) out.push_back(preview);
        return out;
    };
    probes.awaitedReplies = [] {
        // Without a living connection the answer is an empty list, and getInstance is not called.
        if (!SocketClient::isAlive()) return std::vector<std::uint16_t>{};
        return SocketClient::getInstance()->awaitedReplyIds();
    };
    return probes;
}
