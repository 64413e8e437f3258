#include "PelkPlatform.h"

#include "ClientSettings.h"

PelkPlatform* PelkPlatform::defaultPlatform() {
    static PelkPlatform platform;
    return &platform;
}

std::string PelkPlatform::getUserName() const { return client::ClientSettings::shared().publisherUserName; }
