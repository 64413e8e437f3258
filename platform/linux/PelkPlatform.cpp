/*
 * Serves one process-wide platform object that reads the user name from the client settings at
 * each call and keeps recharge openings in memory until cleared.
 */
#include "PelkPlatform.h"

#include "ClientSettings.h"

#include <cstdio>

PelkPlatform* PelkPlatform::defaultPlatform() {
    static PelkPlatform platform;
    return &platform;
}

std::string PelkPlatform::getUserName() const { return client::ClientSettings::shared().publisherUserName; }

void PelkPlatform::enterRechargeCenterView(const RechargeParams& params) {
    m_recharges.push_back(params);
    std::fprintf(stderr, "publisher recharge centre: amount %s\n", params.amount.c_str());
}
