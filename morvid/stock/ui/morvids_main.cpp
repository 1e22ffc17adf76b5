// morvids: the position-method program, stock edition. One copy runs per user: a later start
// brings the running copy forward and ends before it makes any window. Its arguments are not
// read.
#include "morvid_app.h"
#include "rules/single_instance.h"
#include "stock_dialogs.h"
#include "stock_program.h"

#include <platform/standard_descriptors.h>

#include <wx/init.h>

int main(int, char** argv) {
    platform::ensure_standard_descriptors();
    static const morvid::ProgramEdition edition = morvid::stock::WithStockDialogs(morvid::stock::StockProgram());
    morvid::InstanceStart start = morvid::TakeInstance(edition.instance_name);
    if (!start.first) return 0;
    // The application object keeps the lock for the program's life; the toolkit takes it over and
    // deletes it.
    wxApp::SetInstance(new morvid::CMorvidApp(edition, std::move(start.lock)));
    // The toolkit sees no argument of ours.
    int toolkit_argc = 1;
    char* toolkit_argv[] = {argv[0], nullptr};
    const int code = wxEntry(toolkit_argc, toolkit_argv);
    return code < 0 ? 1 : code;
}
