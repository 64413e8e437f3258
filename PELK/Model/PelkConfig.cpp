#include "Model/PelkConfig.h"

#include <mutex>

#include "PelkRechargeParameters.h"
#include "Utility/PelkLocalImageCache.h"

namespace {
/// Guards the published pay-cancel table pointer for readers on workers.
std::mutex s_tableMutex;
}  // namespace

PelkConfig* PelkConfig::sharedInstance()
{
    static PelkConfig* config = new PelkConfig();  // lives as long as the process
    return config;
}

std::shared_ptr<const std::map<std::string, std::string>> PelkConfig::payCancelUrlMessage() const
{
    std::lock_guard<std::mutex> lock(s_tableMutex);
    return m_payCancelUrlMessage;
}

void PelkConfig::publishPayCancelUrlMessage(std::shared_ptr<const std::map<std::string, std::string>> table)
{
    std::lock_guard<std::mutex> lock(s_tableMutex);
    m_payCancelUrlMessage = std::move(table);
}

void PelkConfig::clearMemory() { PelkLocalImageCache::sharedInstance()->clearCache(); }

void PelkConfig::resetForTests()
{
    m_orientation = 24;
    m_project.reset();
    m_rechargeParameters.reset();
    m_rechargeOrder = PelkRechargeOrder();
    publishPayCancelUrlMessage(std::make_shared<const std::map<std::string, std::string>>());
    m_debugMode = false;
    m_marketFlag = "IOS";
}
