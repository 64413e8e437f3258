/*
 * Makes each of the two stores when it is first asked for and keeps it in a function-local static
 * slot. Later calls return the same object until resetForTests() empties both slots.
 */
#include "DataModel/PelkUserDefaults.h"

#include <memory>

#include "Common/ClientStateFiles.h"
#include "platform/CCFileUtils.h"

namespace {

std::unique_ptr<PelkJsonFileStore>& defaultsSlot()
{
    static std::unique_ptr<PelkJsonFileStore> store;
    return store;
}

std::unique_ptr<PelkJsonFileStore>& secureSlot()
{
    static std::unique_ptr<PelkJsonFileStore> store;
    return store;
}

std::string writableFolder() { return engine::CCFileUtils::sharedFileUtils()->getWritablePath(); }

}  // namespace

PelkJsonFileStore& PelkUserDefaults::standardUserDefaults()
{
    auto& slot = defaultsSlot();
    if (!slot) slot = std::make_unique<PelkJsonFileStore>(writableFolder(), ClientStateFiles::kSdkDefaults, false);
    return *slot;
}

PelkJsonFileStore& PelkUserDefaults::secureStore()
{
    auto& slot = secureSlot();
    if (!slot) slot = std::make_unique<PelkJsonFileStore>(writableFolder() + ClientStateFiles::kSdkSecureFolder + "/",
                                                   ClientStateFiles::kSdkSecureStore, true);
    return *slot;
}

void PelkUserDefaults::resetForTests()
{
    // reset() destroys the store objects, so a reference obtained before this call must not be
    // used after it.
    defaultsSlot().reset();
    secureSlot().reset();
}
