/*
 * Starts the application and reports its language and device type. Constructing an application
 * publishes it as the shared one; run() then calls the launch hook and passes control to the
 * shared director caller until its loop returns. The language comes from environment variables,
 * cut down to a bare code and looked up in a table.
 */
#include "platform/CCApplication.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/CCDevice.h"
#include "platform/linux/CCDirectorCaller.h"

namespace engine {

namespace {

CCApplication* g_sharedApplication = nullptr;

struct LanguageCode {
    const char* code;
    ccLanguageType language;
};

constexpr LanguageCode kLanguageCodes[] = {
    {"en", kLanguageEnglish},  {"zh", kLanguageChinese},   {"fr", kLanguageFrench},
    {"it", kLanguageItalian},  {"de", kLanguageGerman},    {"es", kLanguageSpanish},
    {"ru", kLanguageRussian},  {"ko", kLanguageKorean},    {"ja", kLanguageJapanese},
    {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese}, {"ar", kLanguageArabic},
};

/// The first non-empty entry of the user's locale settings, or null.
const char* preferredLocale() {
    if (const char* list = std::getenv("LANGUAGE")) {
        // A colon-separated list of preferences; the first one counts.
        if (*list && *list != ':') return list;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return nullptr;
}

}  // namespace

CCApplication::CCApplication() { g_sharedApplication = this; }

CCApplication::~CCApplication() {
    // A newer application may have taken the shared slot, and destroying an older one must not
    // clear it.
    if (g_sharedApplication == this) g_sharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication() { return g_sharedApplication; }

int CCApplication::run() {
    // A launch hook that returns false ends the run before the main loop starts; the exit code is
    // 0 either way.
    if (!applicationDidFinishLaunching()) return 0;
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->startMainLoop();
    caller->runLoop();
    return 0;
}

void CCApplication::setAnimationInterval(double interval) {
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(interval);
}

ccLanguageType CCApplication::languageFromLocale(const char* locale) {
    if (!locale) return kLanguageEnglish;
    // The language code runs up to the territory, script, encoding or
    // modifier part: "pt_PT.UTF-8", "zh-Hans", "sr@latin".
    std::string code;
    for (const char* c = locale; *c && *c != '_' && *c != '-' && *c != '.' && *c != '@' &&
                                 *c != ':';
         ++c) {
        // The cast is needed because tolower is undefined for negative char values.
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    for (const LanguageCode& entry : kLanguageCodes) {
        // The whole code must match: "pt_PT.UTF-8" becomes "pt" and finds Portuguese, while "C"
        // becomes "c", matches nothing and falls back to English.
        if (code == entry.code) return entry.language;
    }
    return kLanguageEnglish;
}

ccLanguageType CCApplication::getCurrentLanguage() { return languageFromLocale(preferredLocale()); }

TargetPlatform CCApplication::getTargetPlatform() {
    // Any idiom other than Pad counts as a phone.
    return CCDevice::getIdiom() == CCDeviceIdiom::Pad ? kTargetIpad : kTargetIphone;
}

}  // namespace engine
