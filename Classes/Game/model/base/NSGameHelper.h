#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItemImage;
class CCNode;
class CCNodeRGBA;
class CCParticleSystem;
class CCSprite;
class CCSpriteFrame;
namespace extension {
class CCControlButton;
class CCTableView;
}  // namespace extension
}  // namespace engine

class JN_LayerShielding;
struct sMailReward;
class QD_MessageBox3;
class RichBox;

// The shared UI operations every window uses to fill colours, frames,
// numbers and labels in the same way, to format numbers and times, to parse
// value lists and to build touch shields and rich-text boxes. Colours and
// frames come from the description table "quality.xml" and the card-star
// configuration (JN_CardPropertyMgr). Widget operations do nothing for a null
// widget. Main thread only.
//
// Sections: colours and frames, widgets (NSGameHelper.cpp); formats, value
// lists and text checks (NSGameHelperText.cpp); shields, layout, text boxes
// and effects (NSGameHelperLayout.cpp); icons, cards and store queries
// (NSGameHelperStores.cpp); the application's forwards (NSGameHelperApp.cpp).
namespace NSGameHelper {

// ---- Colours and frames ----

/// 195,200,206 for shape 0 and any unknown shape; 0,249,0 for shapes 1-3.
engine::ccColor3B getCorlorByShape(int shape);
/// Colour of the "quality.xml" row of that id ("r", "g", "b"); unchanged without a row.
void setQualityColor(engine::CCNodeRGBA* node, int quality);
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
/// rank / 10 + 1.
int getShapeTypeByRank(int rank);
/// Centres the first `shown` of `count` stars, hiding the others. Nothing
/// when shown >= count or count < 2.
void centerStars(engine::CCNode* const* stars, int count, int shown);
/// The VIP level 0-99 as digit sprites of "number1.plist" ("00.png" to
/// "09.png") centred in `node`, replacing its children. Nothing for a null
/// node, a negative or three-digit level, or a missing frame.
void setVIPNumber(int vip, engine::CCNode* node);

// ---- Widgets ----

/// The title of the normal, highlighted, disabled and selected states.
void setControlButtonTitleAllState(engine::extension::CCControlButton* button, const char* title);
/// The cached frame as the normal, selected and disabled image; nothing without it.
void setMenuItemImage4AllState(engine::CCMenuItemImage* item, const char* frameName);
/// Autoreleased frame of the whole image, or null when it cannot be loaded.
engine::CCSpriteFrame* createSpriteFrame(const char* file);
/// Shows the whole image `file` when it loads.
void setSpriteFrame(engine::CCSprite* sprite, const char* file);
/// Shows the cached frame of that name, if any.
void setSpriteFrameWithFrameCache(engine::CCSprite* sprite, const char* frameName);

// ---- Formats ----

/// The build's distribution-channel type (setting "channelType", 43 unless
/// set), sent with the account and socket logins.
int getSrcType();

/// "%02d时%02d分%02d秒" of hours, minutes, seconds; negative seconds read as 0.
std::string formatTimeStringHMS(long long secs);
/// "%02d:%02d:%02d" of the same values.
std::string formatTimeStringHMS_colon(long long secs);
/// Below 100000 the number ("x5" with the prefix "x"); otherwise whole ten
/// thousands followed by "万". Writes `out`; true.
bool FormatNumber(std::string& out, long long value, bool withPrefix, const char* prefix);
/// FormatNumber into the label's text; nothing for a null label.
void LabelFormatNumber(engine::CCLabelTTF* label, long long value, bool withPrefix, const char* prefix);
/// "%d-%d-%d %2d:%2d:%2d" of the local date and time; "" when it cannot be converted.
std::string getDataTimeByUnixStamp(long long unixTime);
/// "N天前", "N小时前" or "N分钟前" of the elapsed seconds; below a minute "1分钟前".
std::string convertDeltaTime2Data(long long secs);
/// "N小时", "N分钟", "N秒" parts of a duration (zero parts left out); "" for 0.
std::string convertDeltaTime2String(long long secs);
/// "name[location]" of the role name and the shared location name, "中国"
/// when the location is empty.
void getRoleNameWithLocation(std::string& out);

// ---- Value lists and text ----

/// Comma-separated decimal integers into `values` (room for `maxCount`):
/// each comma ends a value, the rest after the last comma is the last one
/// unless the text ends with a comma, an empty text gives one 0, and reading
/// stops once `maxCount` values are stored. Values beyond the int range are
/// held at its ends. False (count 0) for a null text, null values or no room.
bool resolvIntValueFromString(const char* text, int* values, int& count, int maxCount);
/// The same into unsigned 16-bit values.
bool resolvInt16ValueFromString(const char* text, unsigned short* values, int& count, int maxCount);
/// Every '{' becomes '<' and every '}' '>', in place (markup stored in XML).
void convertToRbfString(std::string& text);
/// Player text made safe to place inside rich-text markup: '<' becomes
/// "＜" (U+FF1C) and '{' "｛" (U+FF5B), so it cannot open a style tag.
std::string escapeRichText(const std::string& text);
/// True when every UTF-16 unit of the text lies in U+0000-U+036E,
/// U+2000-U+2BFF or U+4E00-U+9FFF (also for an empty text); false for any
/// other character, surrogates included, and for text that is not UTF-8.
bool safeContentChect(const char* text);
/// Type ids 2 to 6 are experience cards.
bool checkIsExperienceCard(int typeId);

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

// ---- The application's forwards ----
// Defined with the application (client_app: NSGameHelperApp.cpp), since they
// reach the platform layer and the engine application.

/// Starts the city-name lookup (OCandCppHelper::RequestCityName).
void RequestCityName();
/// Goes to the login road: the login music and the login background
/// (AppDelegate::goLogin).
void GotoCreateRole();
/// Plays the intro movie "video/video1.mp4" (IOSPlayVideo::playVideoForIOS).
void playVideo();

// ---- Role portrait ----

/// The portrait of a role: `head` not 0 shows the face of general type
/// head % 10000000 in form head / 10000000 (false when there is no such
/// type); `head` 0 shows the male or female card frame of the title
/// (from "pic_2.plist", else loaded as an image file; false when the title
/// is missing). False for a null sprite.
bool setRoleIcon(engine::CCSprite* sprite, bool isMale, unsigned int head, unsigned char titleId);

}  // namespace NSGameHelper
