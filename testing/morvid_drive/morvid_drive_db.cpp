// morvid-drive-db: morvid-drive's commands over the database, the settings, the documents and
// the batches. morvid-drive hands these commands here, so that its others never open the
// database (the library opens it as it loads).
#include "data_commands.h"
#include "document_commands.h"
#include "stock_commands.h"
#include "usage.h"

#include <platform/standard_descriptors.h>
#include <platform/text_encoding.h>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty()) {
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        int exit_code = 0;
        if (morvid_drive::run_document_command(args[0], rest, exit_code)) return exit_code;
        if (morvid_drive::run_data_command(args[0], rest, exit_code)) return exit_code;
        if (morvid_drive::run_stock_command(args[0], rest, exit_code)) return exit_code;
        platform::text::write_console(2, "morvid-drive: unknown command " + args[0] + "\n");
    }
    platform::text::write_console(2, "usage: morvid-drive COMMAND ...\n" + morvid_drive::DatabaseUsage());
    return 2;
}
