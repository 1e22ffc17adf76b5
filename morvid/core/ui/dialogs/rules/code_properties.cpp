/*
 * Each edit brackets the dialog between a backup of the step settings and one way of ending it:
 * the backup is restored, or discarded with or without a save. The futures parameters take no part
 * in that backup; they are flushed when an edit is kept and dropped when it is cancelled. A
 * missing dialog function counts as a cancel.
 */
#include "code_properties.h"

#include "core/docs/document_host.h"

namespace morvid {

namespace {

void Cancel(PAppProfile& profile) {
    profile.RestoreKizamiBackup();
    profile.DropFuturesParams();
}

void SaveAll(PAppProfile& profile) {
    profile.SaveAllKizami();
    profile.DiscardKizamiBackup();
    profile.ClearKizamiCache();
}

} // namespace

bool EditCodeProperties(PAppProfile& profile, const CodePropertiesRun& run) {
    if (!profile.BackupKizami()) return false;
    bool save = false;
    const int result = run.dialog ? run.dialog(save) : CONFIG_CANCEL;
    switch (result) {
    case CONFIG_OK:
        SaveAll(profile);
        profile.FlushFuturesParams();
        return true;
    case CONFIG_SAME_WINDOW:
        // The edited settings stay in the working list unsaved.
        profile.DiscardKizamiBackup();
        profile.FlushFuturesParams();
        return true;
    case CONFIG_OPTIMIZE_ALL:
        if (run.post_command) run.post_command(ID_BATCH);
        Cancel(profile);
        return false;
    default:
        Cancel(profile);
        return false;
    }
}

int EditCodePropertiesFor(PAppProfile& profile, std::int32_t code, PKizami& setting, const CodePropertiesRun& run) {
    profile.BackupKizami();
    bool save = false;
    const int result = run.dialog ? run.dialog(save) : CONFIG_CANCEL;
    if (result == CONFIG_OK || result == CONFIG_SAME_WINDOW) {
        // The edit is copied out of the working list first, because restoring the backup below
        // puts the old setting back there. Unless the user ticked save, only the caller's setting
        // carries the edit on.
        profile.GetKizami(code, setting);
        if (save)
            SaveAll(profile);
        else
            profile.RestoreKizamiBackup();
        profile.FlushFuturesParams();
        return result == CONFIG_OK ? 1 : 2;
    }
    if (result == CONFIG_OPTIMIZE_ALL && run.post_command) run.post_command(ID_BATCH);
    Cancel(profile);
    return 0;
}

} // namespace morvid
