#pragma once

// The engine's application object. The game derives its application delegate
// from it; run() calls the delegate's start-up and then drives the frame loop
// (CCDirectorCaller) until it stops. One per process.

#include "platform/CCApplicationProtocol.h"

namespace engine {

class CCApplication : public CCApplicationProtocol {
public:
    /// Becomes the shared application.
    CCApplication();
    /// Forgets the shared application.
    ~CCApplication() override;

    CCApplication(const CCApplication&) = delete;
    CCApplication& operator=(const CCApplication&) = delete;

    /// The application being run; null when none exists.
    static CCApplication* sharedApplication();

    /// Calls applicationDidFinishLaunching(); when it returns true, starts the
    /// frame driver and runs it until it stops (its last frame drawn, the
    /// window closed or the director ended). Returns 0.
    int run();

    /// Passed to the frame driver.
    void setAnimationInterval(double interval) override;

    /// The language of the user's preferred locale: the first entry of
    /// LANGUAGE, else LC_ALL, LC_MESSAGES, LANG; "zh_CN.UTF-8", "zh-Hans"
    /// and "zh" all read as Chinese. English for an unset or unknown one.
    ccLanguageType getCurrentLanguage() override;
    /// kTargetIpad on a pad-class device (CCDevice), else kTargetIphone.
    TargetPlatform getTargetPlatform() override;

    /// The language of one locale or language name ("pt_PT.UTF-8", "zh-Hans").
    static ccLanguageType languageFromLocale(const char* locale);
};

}  // namespace engine
