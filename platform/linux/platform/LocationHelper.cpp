/*
 * Joins the configured region and city into the place name kept in NSDataExchange; with neither
 * set it only logs a line.
 */
#include "LocationHelper.h"

#include "platform/CCCommon.h"

#include "ClientSettings.h"
#include "Common/NSDataExchange.h"

void LocationHelper::startLocation() {
    const client::ClientSettings& settings = client::ClientSettings::shared();
    const std::string place = settings.locationRegion + settings.locationCity;
    if (place.empty()) {
        engine::CCLog("No results were returned.");
        return;
    }
    NSDataExchange::g_LocationName = place;
}
