#pragma once

// The Linux client's settings: what the phone's application bundle, device and
// build configuration would tell the game. Defaults are built in; the program
// reads "settings.json" from the resource folder, then the file named by
// --settings (or CLIENT_SETTINGS); later values win. A file that cannot be
// read as a JSON object of known value types changes nothing (one error line
// naming the file and, for a syntax error, the position). Main thread only.

#include <string>

namespace client {

struct ClientSettings {
    /// The bundle's short version ("CFBundleShortVersionString") and identifier.
    std::string bundleShortVersion = "1.0.5";
    std::string bundleIdentifier = "com.pelk.monster";
    /// Base addresses, each ending with "/".
    std::string versionServer = "http://127.0.0.1:8080/";
    std::string accountServer = "http://127.0.0.1:8082/";
    std::string pushServer = "http://127.0.0.1:8083/";
    std::string resourceServer = "http://127.0.0.1:8081";
    std::string activationServer = "http://127.0.0.1";
    int activationPort = 11000;
    /// Reachability as the phone's helper would report it; the test host is
    /// kept for reference and never probed.
    bool reachable = true;
    bool wifi = true;
    std::string reachabilityHost = "www.apple.com";
    /// Device profile.
    int systemMajorVersion = 7;
    bool advertisingTrackingAllowed = true;
    /// Where the location lookup says the device is; empty for no fix.
    std::string locationRegion;
    std::string locationCity;
    /// Seconds the intro movie stand-in runs.
    double introDuration = 3.0;
    /// The application id given to the messaging-app client, and its short title.
    std::string messagingAppId = "wx3b7e19d0a4f2e6c8";
    std::string messagingAppDescription = "精灵世界";
    /// The build's distribution channel: 43 is the publisher SDK's login,
    /// 0 and 1 the game's own accounts.
    int channelType = 43;
    /// The login-digest salts shared with the account server (15 and 12
    /// ASCII characters). Secrets: never logged.
    std::string passwordSalt = "m0nst3r-pwd-slt";
    std::string loginSalt = "m0nst3r-lgn!";
    /// The publisher SDK's server: base address up to and including
    /// "/iossrv/". Over plain http, passwords and card secrets go only to a
    /// loopback host; https always verifies the peer and the host name.
    std::string sdkServerBase = "http://sdk.radudir.example/iossrv/";
    /// A PEM file of certificate authorities the SDK trusts for an https
    /// base instead of the system bundle; "" for the system bundle.
    std::string sdkCertificateAuthorityFile;
    /// The system version text the SDK reports ("7.0"), and the status-bar
    /// orientation its screens start in (1 portrait).
    std::string sdkSystemVersion = "7.0";
    int sdkStatusBarOrientation = 1;
    /// The SDK's screen in points and its idiom ("phone" or "pad"), over
    /// what the GL frame says; 0 and "" keep the frame's.
    int sdkScreenWidth = 0;
    int sdkScreenHeight = 0;
    std::string sdkIdiom;
    /// The SDK screens' keyboard height in points, portrait and landscape.
    int sdkKeyboardHeight = 216;
    int sdkKeyboardLandscapeHeight = 162;
    /// Whether the phone holds a SIM card (the text-message payment needs one).
    bool sdkSimCardPresent = true;
    /// The service hot-line the SDK's payment messages name when the server
    /// gave none (a placeholder number).
    std::string sdkServiceHotline = "400-000-0000";
    /// The phone services' peers (base addresses ending with "/"): the store,
    /// the messaging app, the two microblogs and the text-message gateway.
    std::string storeServer = "http://127.0.0.1:8080/store/";
    std::string messagingServer = "http://127.0.0.1:8080/messaging/";
    std::string sinaServer = "http://127.0.0.1:8080/sina/";
    std::string tencentServer = "http://127.0.0.1:8080/tencent/";
    std::string textMessageServer = "http://127.0.0.1:8080/sms/";
    /// Whether the store lets this device pay.
    bool storePaymentsAllowed = true;
    /// Whether the messaging app is installed, and whether it is new enough
    /// to take shares.
    bool messagingAppInstalled = true;
    bool messagingAppSupported = true;
    /// Whether the device can send text messages.
    bool canSendTexts = true;
    /// The bank-card payment peer the SDK's bank-card plug-in asks about a
    /// transaction number: https (verified), or http only to loopback.
    std::string sdkBankCardPeer = "https://unionpay.radudir.example/pay";

    /// The process's settings (defaults until something is loaded).
    static ClientSettings& shared();
    /// Back to the built-in defaults (tests).
    static void resetShared();

    /// Reads one JSON file over these settings. False, with one error line,
    /// when the file cannot be read, is not a JSON object, or holds a known
    /// key with a value of the wrong type; the settings are then unchanged.
    /// Unknown keys are ignored.
    bool loadFile(const std::string& path);
    /// The same for JSON text; `name` names it in the error line.
    bool loadText(const std::string& text, const std::string& name);
};

}  // namespace client
