#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/base/NSGameHelper.h"

class JN_LayerShielding;
struct sMailReward;
class QD_MessageBox3;
class RichBox;

// The window frame's half of the shared operations: frames and colours by
// the card-star configuration (JN_CardPropertyMgr), touch shields, layout and
// rich-text boxes, icons and cards painted from the player stores, the store
// queries the windows share, and the role's portrait and name. Widget
// operations do nothing for a null widget. Main thread only.
//
// Sections: shields, layout, text boxes and effects (NSGameHelperLayout.cpp);
// star frames, icons, cards and store queries (NSGameHelperStores.cpp); the
// role's portrait and name (NSGameHelperRole.cpp).
namespace NSGameHelper {

// ---- Frames and colours by star ----

/// The star's name colour.
void setColorByStar(engine::CCNodeRGBA* node, int star);
/// Shows the star's card frame from the sprite-frame cache.
void setQualityFrameByStar(engine::CCSprite* sprite, int star);
/// Shows the star's rank frame: ranks 10-19 the second, 20 the third, others the first.
void setRankFrame(engine::CCSprite* sprite, int star, int rank);
/// Loads "pic_3.plist" and shows the star's head frame: kind 1 the item
/// frame, any other kind the general frame followed by the rank effect.
void setHeadFrame(engine::CCSprite* sprite, int star, int kind, int rank);
/// Replaces the sprite's children by the rank effect: "efc_tubiao_01" for
/// ranks 10-19, "efc_tubiao_02" from 20, nothing below 10; centred.
void getHeadEffectsByRank(engine::CCSprite* sprite, int rank);

// ---- Shields, layout, text boxes and effects ----

/// An emptied waiting indicator at touch priority 0 that takes every touch;
/// autoreleased, null when it cannot be made.
QD_MessageBox3* createDisableTouchLayer();
/// A shield leaving the bottom 135 points free.
JN_LayerShielding* createDisableTouchLayer1();
/// A shield leaving the top 110 and the bottom 110 points free.
JN_LayerShielding* createDisableTouchLayer12();
/// Adds (window height - 960) to the node's content height; false for null.
bool adjustScrollNode(engine::CCNode* node);
/// Stretches a nine-slice sprite whose member name begins with "scale9sprite".
void PreProcessNode(engine::CCNode* node, const char* memberName);
/// The layout reader's member hook (CCBReader::setMemberLayoutHook): PreProcessNode. Answers 0.
int PreReadScale9Sprite(engine::CCNode* node, const char* memberName);
/// Installs PreReadScale9Sprite as the layout reader's member hook.
void installLayoutHook();
/// An autoreleased rich-text box of the text (braces made markup), the
/// size and the scroll flag, parsed; null when it cannot be made.
RichBox* createRichBox(const char* text, const engine::CCSize& size, int scrollable);
/// An autoreleased 26-point label in the default font sized and boxed to `size`.
engine::CCLabelTTF* createLabelText(const char* text, const engine::CCSize& size);
void stopAllParticle(engine::CCParticleSystem* system);
void BeginAllParticle(engine::CCParticleSystem* system);
/// Reloads the table and keeps its scroll position within the new content.
void reloadDataWithNoMove(engine::extension::CCTableView* table);

// ---- Icons and cards from the stores ----

/// Item icon (with the card-star table's rank-edge effect as its child from
/// rank 10), name (star colour) and item head frame of a template; false
/// without the template.
bool setItemIconDetailByTid(uint16_t itemId, int rank, engine::CCSprite* icon, engine::CCLabelTTF* nameLabel,
                            engine::CCSprite* headFrame);
/// As by template, for an owned item, with "%s+%d" of the name and its rank;
/// false without the item.
bool setItemIconDetailByUid(uint64_t uid, engine::CCSprite* icon, engine::CCLabelTTF* nameLabel,
                            engine::CCSprite* headFrame);
/// Face and name of the rank's form (star colour), general head frame with the
/// rank effect; false without the template.
bool setMonsterIconDetailByTid(uint16_t typeId, int rank, engine::CCSprite* icon, engine::CCLabelTTF* nameLabel,
                               engine::CCSprite* headFrame);
/// As by template, for an owned general, with "%s+%d" of the name and its rank.
bool setMonsterIconDetailByUid(uint64_t uid, engine::CCSprite* icon, engine::CCLabelTTF* nameLabel,
                               engine::CCSprite* headFrame);
/// Card image and name of the rank's form, quality and rank frames of the
/// star; the label keeps its colour. False without the template.
bool setMonsterCardDetailByTid(uint16_t typeId, int rank, engine::CCSprite* card, engine::CCLabelTTF* nameLabel,
                               engine::CCSprite* qualityFrame, engine::CCSprite* rankFrame);
bool setMonsterCardDetailByUid(uint64_t uid, engine::CCSprite* card, engine::CCLabelTTF* nameLabel,
                               engine::CCSprite* qualityFrame, engine::CCSprite* rankFrame);

// ---- Store queries ----
// The list queries append the uids of the matches to `out` in store order and
// answer whether `out` is non-empty. Filter: -1 all, 2 not in use, 1 in use,
// any other value none. Experience cards and Home Land generals are never
// general candidates.

bool getEquipItemsFromItemManagerByTid(std::vector<uint64_t>& out, uint16_t itemId, int filter);
bool getEquipItemsFromItemManagerByStar(std::vector<uint64_t>& out, int star, int filter);
bool getAllEquipItemsFromItemManager(std::vector<uint64_t>& out, int maxStar, int filter);
bool getMonstersFromGerManagerByTid(std::vector<uint64_t>& out, uint16_t typeId, int filter);
bool getMonstersFromGerManagerByStar(std::vector<uint64_t>& out, int star, int filter);
bool getAllMonstersUidFromGerManager(std::vector<uint64_t>& out, int maxStar, int filter);
/// Every owned general but experience cards and Home Land generals.
bool getAllValideMonstersUidFromGerManager(std::vector<uint64_t>& out);
/// The items of that id among the other items (no use filter).
void getOtherItemByTypeID(uint16_t itemId, std::vector<uint64_t>& out);
/// Whether the owned general is an experience card; false when not owned.
bool checkIsExperienceCard(uint64_t uid);
/// Whether the general stands in the line-up and an equipment slot (1-6) of
/// its position holds an item of that id.
bool gerHasEquipThisItem(uint64_t uid, uint16_t itemId);
/// Whether the free items (not worn or placed) cover every material of the
/// composition; each owned record counts once, whatever its stack number.
/// False without the composition.
bool getItemMaterialComplateStatus(uint16_t composeId);
/// The same over the generals outside the line-up.
bool getGerMaterialComplateStatus(uint16_t composeId);
/// Appends a type-1 value per item entry, then a type-2 value per general
/// entry; false for null arguments or an empty reward, else whether `array`
/// is non-empty.
bool mailRewardConvert2ValueTemplateArray(const sMailReward* reward, engine::CCArray* array);

// ---- The role's portrait and name ----

/// The portrait of a role: `head` not 0 shows the face of general type
/// head % 10000000 in form head / 10000000 (false when there is no such
/// type); `head` 0 shows the male or female card frame of the title
/// (from "pic_2.plist", else loaded as an image file; false when the title
/// is missing). False for a null sprite.
bool setRoleIcon(engine::CCSprite* sprite, bool isMale, unsigned int head, unsigned char titleId);
/// "name[location]" of the role name and the shared location name, "中国"
/// when the location is empty.
void getRoleNameWithLocation(std::string& out);

}  // namespace NSGameHelper
