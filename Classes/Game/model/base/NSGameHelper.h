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

// The shared operations that need no game store or window: colours from the
// description table "quality.xml", widget setters, number and time formats,
// value lists and text checks. What paints from the stores and builds shields
// and text boxes is the window frame's half (frame/NSGameHelperUi.h). Widget
// operations do nothing for a null widget. Main thread only.
//
// Sections: colours, widgets (NSGameHelper.cpp); formats, value lists and text
// checks (NSGameHelperText.cpp); the application's forwards (defined with the
// application, shell/NSGameHelperApp.cpp).
namespace NSGameHelper {

// ---- Colours and frames ----

/// 195,200,206 for shape 0 and any unknown shape; 0,249,0 for shapes 1-3.
engine::ccColor3B getCorlorByShape(int shape);
/// Colour of the "quality.xml" row of that id ("r", "g", "b"); unchanged without a row.
void setQualityColor(engine::CCNodeRGBA* node, int quality);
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
/// Scales `sprite` so that the longer side of the frame it shows spans `side`
/// points: faces and cards of any size take the same place in a row.
/// Nothing for a null sprite or an empty frame.
void fitSprite(engine::CCSprite* sprite, float side);

// ---- Formats ----

/// The build's distribution-channel type (setting "channelType", 43 unless
/// set), sent with the account and socket logins.
int getSrcType();

/// "%02d时%02d分%02d秒" of hours, minutes, seconds; negative seconds read as 0.
std::string formatTimeStringHMS(long long secs);
/// "%02d:%02d:%02d" of the same values.
std::string formatTimeStringHMS_colon(long long secs);
/// "%02d:%02d" of whole minutes (any number) and seconds; negative seconds
/// read as 0.
std::string formatTimeStringMS_colon(long long secs);
/// Below 100000 the number ("x5" with the prefix "x"); otherwise whole ten
/// thousands followed by "万". Writes `out`; true.
bool FormatNumber(std::string& out, long long value, bool withPrefix, const char* prefix);
/// FormatNumber into the label's text; nothing for a null label.
void LabelFormatNumber(engine::CCLabelTTF* label, long long value, bool withPrefix, const char* prefix);
/// "%d-%d-%d %02d:%02d:%02d" of the local date and time (the clock part
/// always zero-padded: "2026-12-3 09:05:07"); "" when it cannot be converted.
std::string getDataTimeByUnixStamp(long long unixTime);
/// "N天前", "N小时前" or "N分钟前" of the elapsed seconds; below a minute "1分钟前".
std::string convertDeltaTime2Data(long long secs);
/// "N小时", "N分钟", "N秒" parts of a duration (zero parts left out); "" for 0.
std::string convertDeltaTime2String(long long secs);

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

}  // namespace NSGameHelper
