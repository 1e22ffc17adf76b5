#pragma once
// The usage texts of morvid-drive's commands, and which commands read the database: those run
// in morvid-drive-db, so that the engine's commands never open it.
#include <string>

namespace morvid_drive {

extern const char EngineUsage[];      // engine, futures
extern const char StockEngineUsage[]; // stock-engine, stock-profit
extern const char DataUsage[];        // codes, months, bars, kizami
extern const char DocumentUsage[];    // report, sheet, months --sheet, scan, optimise, daily
extern const char StockUsage[];       // stock-scan, stock-optimise, stock-daily

// Every command's usage, in that order.
std::string FullUsage();
// The usage of the commands that read the database.
std::string DatabaseUsage();
bool IsDatabaseCommand(const std::string& command);

} // namespace morvid_drive
