#pragma once

// A bundle and a writable folder behind the engine's file lookup, with helpers
// that place plain data files and their scrambled ".xb" twins in the bundle or
// in the downloaded folder ("Res/" under the writable path).

#include "Common/QD_Aescypt.h"

#include "platform/CCFileUtils.h"

#include "support/FileUtilsRoots.h"
#include "support/ObjectLeakCheck.h"
#include "support/TempDirs.h"

#include <string>

namespace datafiles {

inline std::string scrambled(const std::string& plain)
{
    std::string out;
    for (char c : plain)
        out.push_back(static_cast<char>(QD_Aescypt::encodeByte(static_cast<unsigned char>(c))));
    out.push_back(static_cast<char>(QD_Aescypt::encodeByte(0xFF)));
    return out;
}

class DataFilesTest : public testsupport::ObjectLeakTest {
protected:
    std::string bundle(const std::string& name, const std::string& text) { return roots.bundle.write(name, text); }
    std::string downloaded(const std::string& name, const std::string& text)
    {
        return roots.writable.write("Res/" + name, text);
    }
    std::string bundleTwin(const std::string& name, const std::string& plain) { return bundle(name, scrambled(plain)); }
    std::string downloadedTwin(const std::string& name, const std::string& plain)
    {
        return downloaded(name, scrambled(plain));
    }

    testsupport::FileUtilsRoots roots;
};

}  // namespace datafiles
