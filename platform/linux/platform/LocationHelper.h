#pragma once

/// The city-name lookup. Linux has no location service: the place is the
/// configured region and city (settings "locationRegion", "locationCity").
class LocationHelper {
public:
    /// Stores the region followed by the city in NSDataExchange::g_LocationName;
    /// either is skipped when empty, and with both empty the name stays as it was.
    void startLocation();
};
