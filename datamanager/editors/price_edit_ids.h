#pragma once
// The controls of the price editors' dialog 110 "四本値編集" by name. The window probe and tests
// see these numbers, so the values are fixed; nothing here needs the toolkit.
namespace datamanager::price_edit_ids {

enum Id {
    IdOpen = 1009,
    IdMarketClosed = 1013,
    IdInstrument = 1014,
    IdDate = 1015,
    IdHigh = 1016,
    IdLow = 1017,
    IdClose = 1018,
    IdVolume = 1019,
    IdExRights = 1020,
    IdNoTrade = 1022,
};

} // namespace datamanager::price_edit_ids
