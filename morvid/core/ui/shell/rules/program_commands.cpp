/*
 * Carries out program-wide commands by turning each into a document opening, a closing or a
 * dialog. Keys come from the edition, a dialog or the profile's favourites, and the services open
 * the document for them. The result says whether the command belongs here, not whether anything
 * opened: a cancelled dialog still counts as handled.
 */
#include "program_commands.h"

#include "favourites_menu.h"
#include "shell_commands.h"

#include "core/docs/batch.h"

namespace morvid {

namespace {

// Positions in the edition's template order, so an edition must keep its method chart first and
// its daily list at index 4.
constexpr int METHOD_TEMPLATE = 0;
constexpr int DAILY_LIST_TEMPLATE = 4;

void OpenMethod(ShellServices& services, const OpenKey& key) {
    services.OpenDocument(METHOD_TEMPLATE, key, nullptr);
}

} // namespace

void OpenFirstFavourite(ShellServices& services) {
    int auto_open = 1;
    services.Profile().AutoOpen(auto_open, false);
    if (auto_open == 0) return;
    const std::vector<FavouriteItem> favourites = services.Edition().favourites(services.Profile());
    if (!favourites.empty()) OpenMethod(services, favourites.front().key);
}

bool RunProgramCommand(ShellServices& services, DocumentHost& host, int command) {
    const ProgramEdition& edition = services.Edition();
    ProgramDialogs& dialogs = services.Dialogs();
    switch (command) {
    case ID_FILE_NEW:
        OpenFirstFavourite(services);
        return true;
    case ID_FILE_OPEN: {
        const OpenKey key = dialogs.AskOpenValue();
        // A cancelled dialog answers an empty key, which the edition's own test must turn down.
        if (edition.opens_something(key)) OpenMethod(services, key);
        return true;
    }
    case ID_FILE_MRU_FIRST:
        // The program keeps no recent files.
        return true;
    case ID_CLOSE_ALL:
        for (CBaseDocument* document : services.CollectDocuments())
            services.CloseDocument(*document);
        return true;
    case ID_FONT:
        dialogs.EditFont();
        return true;
    case ID_ALL_DAILY:
        services.OpenDocument(DAILY_LIST_TEMPLATE, edition.all_codes_key, nullptr);
        return true;
    case ID_FAVOURITE_DAILY:
        services.OpenDocument(DAILY_LIST_TEMPLATE, edition.favourite_codes_key, nullptr);
        return true;
    case ID_OPTIONS:
    case ID_CHART_SETTINGS:
        dialogs.EditOptions(command);
        return true;
    case ID_FAVOURITES:
        dialogs.EditFavourites();
        return true;
    case ID_BATCH:
    {
        const int result = host.BatchDialog();
        // An edition's own rule replaces the shared one entirely. Either gets the dialog's result
        // whatever button ended it, so it must deal with a cancel itself.
        if (edition.run_batch)
            edition.run_batch(host, result);
        else
            RunBatchCommand(host, result);
        return true;
    }
    case ID_CODE_PROPERTIES:
        dialogs.EditCodeProperties();
        return true;
    case ID_OTHER_FAVOURITES:
        if (const OpenKey key = dialogs.ChooseFavourite(); edition.opens_something(key)) OpenMethod(services, key);
        return true;
    default:
        break;
    }
    if (command >= ID_FAVOURITE_FIRST && command <= ID_FAVOURITE_LAST) {
        // The favourites are read afresh, so the index counts in the present list, not in the one
        // the menu was built from. The local copy also keeps the found favourite alive while its
        // document opens.
        const std::vector<FavouriteItem> favourites = edition.favourites(services.Profile());
        if (const FavouriteItem* favourite = FavouriteOfCommand(favourites, command))
            OpenMethod(services, favourite->key);
        // An id in the range without a favourite opens nothing but is still handled.
        return true;
    }
    return false;
}

} // namespace morvid
