/*
 * Carries out the commands of the data menu, each as a loop that asks through the host, checks the
 * answer against the ledra tables and asks again when it does not fit. Work on whole days, imports
 * and downloads is handed to run_update as a factory that builds the updater over the sink it is
 * given. Instruments and names are changed directly through StockModify, and the tables are
 * flushed after each attempt. Cancelling a question leaves the command without reaching
 * data_changed.
 */
#include "rules/data_commands.h"

#include "rules/rules_common.h"

#include <engine/corhp_updater.h>
#include <engine/day_purger.h>
#include <engine/day_registerer.h>
#include <engine/download_settings.h>
#include <engine/engine_clock.h>
#include <engine/text_updater.h>

#include "common/instrument/stock_name_combo_box.h"

#include <ledra/stock.h>
#include <ledra/stock_modify.h>

#include <platform/message_box.h>

#include <cstring>
#include <fstream>

namespace cordtmgr {

using datamanager::BackgroundProgressDialog;
using datamanager::ProgressSink;
using platform::MbAnswer;
using platform::MbButtons;
using platform::MbIcon;

namespace {

void exclaim(const std::string& text, const std::string& caption = {}) {
    platform::message_box(text, caption, MbButtons::Ok, MbIcon::Warning);
}

// Builds the key by which an instrument is looked up. The delivery counts only for futures; for
// the other kinds it is left empty, even if the dialog still holds one from an earlier choice.
ledra::StockProperty property_of(const TradingTerm& dialog) {
    ledra::StockProperty p;
    p.code = dialog.code;
    p.market = 0;
    p.delivery = dialog.kind == TradingTerm::futures ? dialog.delivery : ledra::Date();
    p.strike = 0;
    return p;
}

// After a change of the name list the combo boxes read the names again; the tables reach the
// file before anyone looks.
void names_changed() {
    common::instrument::StockNameComboBox::FreeNameTable();
}

// The data menu: each command and what it runs.
struct DataCommand {
    int command;
    void (*run)(DataCommands& commands);
};
// The menu test and the dispatch both read this table, so a command added here is known to both.
// The lambdas capture nothing, which lets them be plain function pointers in a constexpr array.
constexpr DataCommand data_command_table[] = {
    {commands::Download, [](DataCommands& c) { c.download(); }},
    {commands::ImportOneDay, [](DataCommands& c) { c.import_text(false); }},
    {commands::ImportDated, [](DataCommands& c) { c.import_text(true); }},
    {commands::AddDay, [](DataCommands& c) { c.add_day(); }},
    {commands::PurgeDay, [](DataCommands& c) { c.purge_day(); }},
    {commands::RegisterInstrument, [](DataCommands& c) { c.register_instrument(); }},
    {commands::DeleteInstrument, [](DataCommands& c) { c.delete_instrument(); }},
    {commands::ChangeTerm, [](DataCommands& c) { c.change_term(); }},
    {commands::Rename, [](DataCommands& c) { c.rename(); }},
    // Whether the settings were saved matters only to the download.
    {commands::Settings, [](DataCommands& c) { c.settings(); }},
};

const DataCommand* find_data_command(int command) {
    for (const DataCommand& entry : data_command_table)
        if (entry.command == command) return &entry;
    return nullptr;
}

} // namespace

bool DataCommands::is_data_command(int command) {
    return find_data_command(command) != nullptr;
}

// True means that the command belongs to this menu, not that it succeeded: a cancelled dialog
// gives true as well.
bool DataCommands::run(int command) {
    const DataCommand* entry = find_data_command(command);
    if (!entry) return false;
    entry->run(*this);
    return true;
}

void DataCommands::add_day() {
    ledra::Date last = ledra::Stock::latest_date();
    DateSelection dialog;
    dialog.prompt = "既に " + date_text(last) + " までのデータがあります。新しい取引日を入力してください。";
    while (host_.ask_date(dialog)) {
        // The new day must be strictly later than the last one; entering the last day again is
        // refused and the question returns.
        if (last < dialog.date) {
            ledra::Date date = dialog.date;
            host_.run_update([date](ProgressSink& sink) {
                auto updater = std::make_unique<datamanager::DayRegisterer>(sink);
                updater->set_date(date);
                return updater;
            });
            // run_update gives no result back, so the windows read again after a failed or
            // cancelled run too.
            host_.data_changed();
            return;
        }
        exclaim("登録する日付は、" + date_text(last) + " より後でなければなりません。");
    }
}

void DataCommands::purge_day() {
    ledra::Date last = ledra::Stock::latest_date();
    DateSelection dialog;
    dialog.prompt = "最後に入力した取引日のデータが削除できます。取引日を入力してください。";
    while (host_.ask_date(dialog)) {
        // Only the latest day can be deleted, and the user has to enter it. The test for an empty
        // date keeps an empty answer from matching an empty latest date.
        if (dialog.date && dialog.date == last) {
            if (platform::message_box(date_text(last) + " のデータを削除します。", {}, MbButtons::OkCancel,
                                      MbIcon::Question) == MbAnswer::Ok) {
                host_.run_update([last](ProgressSink& sink) {
                    auto updater = std::make_unique<datamanager::DayPurger>(sink);
                    updater->set_date(last);
                    return updater;
                });
                host_.data_changed();
            }
            // Declining the confirmation ends the command, unlike a wrong date, which leads back
            // to the question.
            return;
        }
        exclaim("日付の指定が誤っています。");
    }
}

// A day after the last one is new and needs a Yes to be registered; a No asks for another date. An
// earlier day must be in the calendar: a holiday between two trading days has no position there
// and is refused. On cancel the caller's date is left untouched.
ImportDay DataCommands::ask_import_date(ledra::Date& date) {
    ledra::Date last = ledra::Stock::latest_date();
    DateSelection dialog;
    dialog.prompt = "既に " + date_text(last) + " までのデータがあります。取り込むデータの取引日を入力してください。";
    while (host_.ask_date(dialog)) {
        if (dialog.date && last < dialog.date) {
            if (platform::message_box("新しい日付を登録しますか。", "日付確認", MbButtons::YesNo, MbIcon::Question) ==
                MbAnswer::Yes) {
                date = dialog.date;
                return ImportDay::to_register;
            }
            continue;
        }
        if (dialog.date && ledra::Stock::datepos(dialog.date) >= 0) {
            date = dialog.date;
            return ImportDay::registered;
        }
        exclaim("その日付は登録されていません。", "日付選択");
    }
    return ImportDay::cancelled;
}

void DataCommands::import_text(bool dated) {
    for (;;) {
        std::string path = host_.ask_text_file();
        if (path.empty()) return;
        // The stream is shared because a std::function must be copyable and an ifstream is not.
        // The updater gets only the raw pointer, so the stream has to live until the modal run is
        // over, which this variable ensures. Opening it before the date question sends an
        // unreadable file straight back to the file question.
        auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
        if (!*file) {
            exclaim("ファイルを開けません。");
            continue;
        }
        ledra::Date date;
        bool register_first = false;
        // A dated import skips the question and passes on a default-built date with nothing to
        // register first.
        if (!dated) {
            const ImportDay day = ask_import_date(date);
            if (day == ImportDay::cancelled) return;
            register_first = day == ImportDay::to_register;
        }
        host_.run_update([file, date, register_first](ProgressSink& sink) {
            auto updater = std::make_unique<datamanager::TextUpdater>(sink);
            updater->set_source(file.get(), date, register_first);
            return updater;
        });
        host_.data_changed();
        return;
    }
}

bool DataCommands::settings() {
    return edit_download_settings([this](DownloadPreference& dialog) { return host_.ask_settings(dialog); });
}

void DataCommands::download() {
    // The default of -1 marks settings that were never saved. If the value is still missing after
    // the settings dialog, no download starts.
    auto saved = [] { return profile().get_int(datamanager::DownloadSettings::section, "DownloadUs", -1) != -1; };
    if (!saved()) {
        settings();
        if (!saved()) return;
    }
    ledra::Date today = datamanager::EngineClock::today();
    // Data exactly six months old passes; anything older asks first, since the server may no
    // longer hold the days needed to close the gap.
    if (ledra::Stock::latest_date() < today.backward_month(6)) {
        std::string text =
            "長期間データが更新されていません。\n\n"
            "Corvaneのサーバには6か月ほどしか過去データを置いていないため、更新に失敗することがあります。"
            "古いCD-ROMから上書きインストールした直後で最近のデータのバックアップを別途取っている場合、"
            "ここでいったんキャンセルし、それを復元してから再度実行してください。\n\n"
            "6か月前以降のデータが無い場合、最新のリリースを入手して改めてインストールし、"
            "そのデータから更新してください。";
        if (platform::message_box(text, "データ更新期間の確認", MbButtons::OkCancel, MbIcon::Information) !=
            MbAnswer::Ok)
            return;
    }
    host_.run_update([](ProgressSink& sink) { return std::make_unique<datamanager::CorhpUpdater>(sink); });
    host_.data_changed();
}

// An index record refers to its name by position, so the name has to exist before the instrument
// can be inserted. An unknown code therefore gets a name record with a placeholder first. If the
// instrument itself is then refused, the name stays, and a retry with the same code finds it and
// skips this step.
void DataCommands::register_instrument() {
    TradingTerm dialog(TradingTerm::Mode::term);
    while (host_.ask_term(dialog)) {
        ledra::StockProperty p = property_of(dialog);
        if (ledra::Stock::select_static(p, true)) {
            exclaim("既に登録されています。");
            continue;
        }
        int namepos = ledra::StockModify::select_name(p.code);
        if (namepos < 0) {
            ledra::StockNameRec name{};
            name.code = p.code;
            copy_name(name.name, sizeof name.name, "-- unregistered --");
            namepos = ledra::StockModify::insert_name(name);
            ledra::Stock::flush_tables();
            if (namepos < 0) {
                exclaim("登録できませんでした。");
                continue;
            }
            names_changed();
            platform::message_box(
                "新しい銘柄 " + std::string(p.code.c_str(), strnlen(p.code.c_str(), 8)) +
                    " を登録しました。\n「データ管理」メニューの「銘柄名編集」コマンドで名前を編集できます。",
                {}, MbButtons::Ok, MbIcon::Information);
        }
        ledra::StockIndexRec rec{};
        rec.slot = 0;
        // The narrowing comes after the checks above, so a negative "not found" position never
        // gets here.
        rec.namepos = static_cast<std::uint16_t>(namepos);
        rec.pexp = 5;
        rec.vexp = 5;
        rec.delivery = p.delivery;
        rec.first = dialog.first;
        rec.last = dialog.last;
        rec.strike = 0;
        rec.unit = 1;
        rec.market = 0;
        ledra::StockIndexRec* inserted = ledra::StockModify::insert_static(rec);
        ledra::Stock::flush_tables();
        if (inserted) {
            names_changed();
            host_.data_changed();
            return;
        }
        exclaim("登録できませんでした。");
    }
}

// The record found by the lookup is itself what drop takes, so an unknown instrument is turned
// away before the confirmation. Declining asks for an instrument again, with the earlier entries
// still in the dialog object.
void DataCommands::delete_instrument() {
    TradingTerm dialog(TradingTerm::Mode::code);
    while (host_.ask_term(dialog)) {
        ledra::StockProperty p = property_of(dialog);
        ledra::StockIndexRec* rec = ledra::Stock::select_static(p, true);
        if (!rec) {
            exclaim("指定された銘柄は登録されていません。");
            continue;
        }
        std::string text(p.code.c_str(), strnlen(p.code.c_str(), 8));
        // Filled only for futures, whose contracts share one code: the month tells the user which
        // of them is about to go.
        if (p.delivery) {
            text += ' ';
            text += month_text(ledra::Month(p.delivery));
            text += " 月限";
        }
        text += " を削除します。";
        if (platform::message_box(text, {}, MbButtons::OkCancel, MbIcon::Question, 1) != MbAnswer::Ok) continue;
        int result = ledra::StockModify::drop(rec);
        ledra::Stock::flush_tables();
        if (result >= 0) {
            names_changed();
            host_.data_changed();
            return;
        }
        exclaim("削除できませんでした。");
    }
}

// Changes only the first and last day of an existing record. The names stay as they are, so the
// combo boxes' name table is not freed here, unlike after a deletion or renaming.
void DataCommands::change_term() {
    TradingTerm dialog(TradingTerm::Mode::term);
    while (host_.ask_term(dialog)) {
        ledra::StockIndexRec* rec = ledra::Stock::select_static(property_of(dialog), true);
        if (!rec) {
            exclaim("指定された銘柄は登録されていません。");
            continue;
        }
        int result = ledra::StockModify::modify_trading_term(rec, dialog.first, dialog.last);
        // Flushed before the result is looked at, so this happens after a refused change as well.
        ledra::Stock::flush_tables();
        if (result >= 0) {
            host_.data_changed();
            return;
        }
        exclaim("変更できませんでした。");
    }
}

// A No at the confirmation returns to the dialog with the typed name kept, since the same object
// is shown again; only cancelling the dialog gives up. A negative result from modify_name also
// leads back there.
void DataCommands::rename() {
    StockInfoEdit dialog;
    while (host_.ask_rename(dialog)) {
        if (platform::message_box("銘柄名を変更しますか。", "変更の確認", MbButtons::YesNo, MbIcon::Question, 1) !=
            MbAnswer::Yes)
            continue;
        int result = ledra::StockModify::modify_name(dialog.code, dialog.record);
        ledra::Stock::flush_tables();
        if (result >= 0) {
            names_changed();
            host_.data_changed();
            return;
        }
        exclaim("変更できませんでした。");
    }
}

} // namespace cordtmgr
