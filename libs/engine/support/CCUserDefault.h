#pragma once

// The engine's small persistent store of typed settings: booleans, integers,
// floats and texts under UTF-8 keys. It lives in one XML file in the writable
// folder ("UserDefault.xml"), read once when the instance is made and written
// whole after every change (a temporary file renamed over the old one, so a
// failed write leaves the previous file intact). Keys and texts that XML
// would not carry unchanged (carriage returns, other control characters) are
// stored hex-encoded. Main thread only.

#include <map>
#include <string>

namespace engine {

class CCUserDefault {
public:
    /// The instance, made (and its file read) on first call.
    static CCUserDefault* sharedUserDefault();
    /// Forgets the instance; the next sharedUserDefault() makes a new one that
    /// reads the file again. The old object stays valid (stored values are
    /// untouched) and is freed at exit.
    static void purgeSharedUserDefault();

    /// getBoolForKey(key, false).
    bool getBoolForKey(const char* key);
    /// A stored boolean; a number is true when non-zero; a text is true when it
    /// starts (after blanks, a sign and leading zeros) with Y, y, T, t or 1-9.
    /// defaultValue when the key is missing or null.
    bool getBoolForKey(const char* key, bool defaultValue);
    /// getIntegerForKey(key, 0).
    int getIntegerForKey(const char* key);
    /// A stored integer; a boolean gives 0 or 1, a float is truncated (and
    /// held within the int range), a text gives its leading decimal integer
    /// (0 when it has none). defaultValue when the key is missing or null.
    int getIntegerForKey(const char* key, int defaultValue);
    /// getStringForKey(key, "").
    std::string getStringForKey(const char* key);
    /// The stored text when the key holds a text, else defaultValue.
    std::string getStringForKey(const char* key, const std::string& defaultValue);

    /// Each setter replaces the key's value (whatever its type) and writes the
    /// file when the value changed. A null key is ignored.
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);

    /// Writes the file now; false (logged) when it cannot be written.
    bool flush();

    /// Full path of the store's file: the writable folder + "UserDefault.xml".
    static const std::string& getXMLFilePath();

    ~CCUserDefault() = default;
    CCUserDefault(const CCUserDefault&) = delete;
    CCUserDefault& operator=(const CCUserDefault&) = delete;

private:
    enum class Type { Bool, Integer, Float, String };
    struct Value {
        Type type = Type::String;
        bool boolValue = false;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string text;
        bool operator==(const Value& other) const;
    };

    CCUserDefault();
    /// Reads the file; a damaged one is logged, ignored and rewritten.
    void load();
    void store(const char* key, const Value& value);

    std::map<std::string, Value> m_values;

    static CCUserDefault* m_spUserDefault;
    static std::string m_sFilePath;
};

}  // namespace engine
