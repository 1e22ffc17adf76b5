// The data manager's commands and dialog rules, headless: dialogs over the control model, boxes
// answered by a recorder, runs over a recording sink. The tests share one private database and
// change it in the order they are written.
#include "rules/data_commands.h"
#include "rules/name_date_selection.h"
#include "rules/name_selection.h"
#include "rules/rules_common.h"
#include "rules/simple_text_doc.h"

#include "common/instrument/control_model.h"
#include "engine_test_support.h"

#include <engine/engine_clock.h>

#include <ledra/stock.h>

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>

namespace cordtmgr {
namespace {

using common::instrument::ControlModel;
using platform::MbAnswer;
using Action = std::function<bool(ControlModel&)>; // the user's acts; true presses OK, false cancels

// Types into one edit, then presses OK.
Action type_ok(int id, std::string text) {
    // Both values are captured by copy, because the action sits in the host's queue and runs after
    // this call has returned.
    return [id, text](ControlModel& m) {
        m.type(id, text);
        return true;
    };
}

// Plays the user and the main window for DataCommands. The dialogs run their real rules over a
// fresh ControlModel, while the user's acts, the file picker's answers and the update's sink come
// from here. Tests read the counters afterwards to see how far a command got.
class ScriptedHost : public CommandHost {
public:
    // One entry is used per press of OK or Cancel, not per dialog. A refused OK takes the next
    // entry in the same dialog, so a test queues as many actions as it expects attempts.
    std::deque<Action> actions;
    std::deque<std::string> files;
    // A dialog counts when it opens, even if it is then cancelled, and a run counts before its
    // updater is made. So runs == 0 proves that a command stopped before updating anything.
    int runs = 0, changes = 0, dialogs = 0;
    unsigned last_result = 0;
    ControlModel* model = nullptr;

    // Runs one dialog to its end and returns what the command would get from a modal box: true
    // after an accepted OK, false after a cancel. The caller's rules object keeps the entered
    // values, while the control model goes away on return.
    template <typename Rules> bool show(Rules& rules, const std::function<void(ControlModel&, Rules&)>& wire) {
        ++dialogs;
        ControlModel m;
        model = &m;
        // The handlers are connected before Attach and OnInitDialog, so a notification raised
        // while the controls are being filled already reaches the rules.
        wire(m, rules);
        rules.Attach(m);
        rules.OnInitDialog();
        for (;;) {
            // An empty queue counts as Cancel. Without this, a dialog whose last OK was refused
            // would have no way out of the loop.
            if (actions.empty()) return false;
            // The action is moved out before pop_front destroys its slot, and it has left the
            // queue before it runs.
            Action act = std::move(actions.front());
            actions.pop_front();
            if (!act(m)) return false;
            // A refused OK leaves the model as it is, so the next action sees the earlier entries
            // and the focus set by the refusal. With the dates "25/03/01" and "abc", both are
            // refused in turn, then the empty queue cancels.
            if (rules.OnOK()) return true;
        }
    }

    bool ask_date(DateSelection& d) override {
        return show<DateSelection>(d, [](ControlModel&, DateSelection&) {});
    }
    bool ask_term(TradingTerm& d) override {
        return show<TradingTerm>(d, [](ControlModel& m, TradingTerm& r) {
            m.radio_group({term_ids::Spot, term_ids::Futures});
            m.on_text = [&r](int id) { r.OnText(id); };
            m.on_click = [&r](int id) { r.OnClick(id); };
            m.on_selection = [&r](int id) { r.OnSelection(id); };
        });
    }
    bool ask_rename(StockInfoEdit& d) override {
        return show<StockInfoEdit>(d, [](ControlModel& m, StockInfoEdit& r) {
            m.on_text = [&r](int id) { r.OnText(id); };
            m.on_selection = [&r](int id) { r.OnSelection(id); };
        });
    }
    bool ask_settings(DownloadPreference& d) override {
        return show<DownloadPreference>(
            d, [](ControlModel& m, DownloadPreference& r) { m.on_click = [&r](int id) { r.OnClick(id); }; });
    }
    std::string ask_text_file() override {
        // With no file left the answer is an empty path, the same answer AskingHost gives below
        // for a picker that is cancelled.
        if (files.empty()) return {};
        std::string f = files.front();
        files.pop_front();
        return f;
    }
    // The updater is run to its end before this returns, so a test can look at the database and
    // the log straight after the command. The sink is declared before the run and is therefore
    // destroyed after it.
    void run_update(const MakeUpdater& make) override {
        ++runs;
        datamanager::testing::RecordingSink sink;
        auto run = make(sink);
        last_result = datamanager::testing::run_to_end(*run);
    }
    void data_changed() override { ++changes; }
};

// Gives the box texts in the order they were shown, so that one comparison checks wording, order
// and number together.
std::vector<std::string> texts(const testing_support::MessageBoxRecorder& boxes) {
    std::vector<std::string> out;
    for (const auto& b : boxes.boxes())
        out.push_back(b.text);
    return out;
}

// The limit counts CP932 bytes, not characters. "日本" takes 4, so a limit of 3 leaves "日" and not
// one and a half characters; "a日本" at 4 stops after 3 bytes because the next character would need
// 5. Half-width "ｱ" takes a single byte and fits a limit of 1.
TEST(CutCp932, NeverEndsInHalfACharacter) {
    const std::string wide = "日本"; // two double-byte characters
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {wide, 4, wide}, {wide, 3, "日"}, {"a" + wide, 4, "a日"}, {"ab", 1, "a"}, {"", 5, ""}, {"ｱｲ", 1, "ｱ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cut_cp932(c.text, c.limit), c.expected) << c.text << " " << c.limit;

    // A 40-byte name fills at most 32 bytes and keeps its NUL.
    char field[33];
    // Filling the field with a non-zero byte first means that a NUL found at the end was written
    // by copy_name and was not there by chance.
    std::memset(field, 'x', sizeof field);
    copy_name(field, sizeof field, "a" + std::string(39, '\x82'));
    EXPECT_EQ(field[32], '\0');
    EXPECT_LE(std::strlen(field), 32u);
    // Of the 32 usable bytes "a" takes one and fifteen pairs take 30, which makes 31. The last
    // byte could hold only half a character, so the length has to be odd.
    EXPECT_EQ(std::strlen(field) % 2, 1u); // "a" and whole double-byte characters only
}

TEST(SimpleTextDoc, FlushInsertsIntoTheViewOrDropsWithoutOne) {
    struct View : TextView {
        std::string text;
        int closed = 0;
        void insert_text(const std::string& t) override { text += t; }
        void close_view() override { ++closed; }
    } view;
    SimpleTextDoc doc;
    doc.attach(&view);
    // Text collects in the document until flush hands it to the view. The second piece goes
    // through flush_and_close, which must deliver what is pending and then close the view once,
    // leaving the buffer empty.
    doc << "25/03/06 " << 12;
    doc.flush();
    doc << "\nmore";
    doc.flush_and_close();
    EXPECT_EQ(view.text, "25/03/06 12\nmore");
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(doc.str(), "");

    SimpleTextDoc orphan;
    orphan << "lost";
    // With no view attached, flush discards the text and puts the stream in its bad state. Later
    // output is then dropped as well, so nothing piles up for a view that is not there.
    orphan.flush();
    EXPECT_TRUE(orphan.bad());
    orphan << "dropped";
    EXPECT_EQ(orphan.str(), "");
}

// Each row fails one check or passes them all. The last two rows pin the limit for a futures' last
// day: with delivery 25/06/13, 25/07/13 is accepted and 25/07/14 is refused. A missing last day is
// a question instead of an error, and the answer decides whether the dialog closes.
TEST(TradingTermChecks, InTheirOrder) {
    // The answer goes to the one box the row expects. An empty box text means no box may appear,
    // and focus 0 means the focus is not checked.
    struct Case {
        int kind;
        std::string delivery, first, last;
        MbAnswer answer;
        bool closes;
        std::string box;
        int focus;
    } cases[] = {
        {TradingTerm::futures, "", "25/03/03", "25/06/13", MbAnswer::Ok, false, "受渡日の指定が誤っています。",
         term_ids::Delivery},
        {TradingTerm::spot, "", "", "25/03/05", MbAnswer::Ok, false, "発会日の指定が誤っています。", term_ids::First},
        {TradingTerm::spot, "", "25/03/03", "", MbAnswer::Yes, true,
         "納会日が指定されていません。納会しないものとして扱いますか。", 0},
        {TradingTerm::spot, "", "25/03/03", "", MbAnswer::No, false,
         "納会日が指定されていません。納会しないものとして扱いますか。", term_ids::Last},
        {TradingTerm::spot, "", "25/03/05", "25/03/03", MbAnswer::Ok, false,
         "発会日は納会日より前でなければなりません。", term_ids::First},
        {TradingTerm::futures, "25/06/13", "25/03/03", "25/07/14", MbAnswer::Ok, false,
         "納会日は受渡日より前でなければなりません。", term_ids::Last},
        {TradingTerm::futures, "25/06/13", "25/03/03", "25/07/13", MbAnswer::Ok, true, "", 0},
    };
    for (const Case& c : cases) {
        testing_support::MessageBoxRecorder boxes;
        boxes.script({c.answer});
        TradingTerm term(TradingTerm::Mode::term);
        // No handlers are connected here, so setting one control cannot change another and OnOK
        // sees exactly the row's values.
        ControlModel m;
        term.Attach(m);
        term.OnInitDialog();
        m.set_text(term_ids::Code, "9990");
        // Both radio buttons are set explicitly, because this model has no radio group to clear
        // the other one.
        m.set_checked(term_ids::Spot, c.kind == TradingTerm::spot);
        m.set_checked(term_ids::Futures, c.kind == TradingTerm::futures);
        m.set_text(term_ids::Delivery, c.delivery);
        m.set_text(term_ids::First, c.first);
        m.set_text(term_ids::Last, c.last);
        SCOPED_TRACE(c.delivery + " " + c.first + " " + c.last);
        EXPECT_EQ(term.OnOK(), c.closes);
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            // Stops the test here when the box is missing, since the next line indexes the first
            // one.
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
        }
        if (c.focus) {
            EXPECT_EQ(m.focused(), c.focus);
        }
    }
}

// The handler is connected this time, since the filling happens in OnText. The delivery is typed
// last, when the code is already there, so its event finds both parts that identify the contract.
TEST(TradingTermChecks, AnExistingDeliveryFillsItsTerm) {
    TradingTerm term(TradingTerm::Mode::term);
    ControlModel m;
    m.on_text = [&term](int id) { term.OnText(id); };
    term.Attach(m);
    term.OnInitDialog();
    m.type(term_ids::Code, "1001");
    m.type(term_ids::Delivery, "25/06/13");
    EXPECT_EQ(m.text(term_ids::First), "25/03/03");
    EXPECT_EQ(m.text(term_ids::Last), "25/06/13");
}

// Typing a known code brings up its stored name. The limit is then tried from both sides: ten
// full-width characters are 20 bytes, a half-width "k" makes 21 and stays, and a full-width "ｋ"
// would make 22 and is dropped whole, leaving 20.
TEST(RenameDialog, NameEditTakesTwentyOneBytes) {
    StockInfoEdit rename;
    ControlModel m;
    m.on_text = [&rename](int id) { rename.OnText(id); };
    rename.Attach(m);
    rename.OnInitDialog();
    m.type(rename_ids::Code, "7203");
    EXPECT_EQ(m.text(rename_ids::Name), "トヨタ自動車");
    const std::string ten = "ａｂｃｄｅｆｇｈｉｊ"; // ten full-width characters, 20 bytes
    m.type(rename_ids::Name, ten + "k");
    EXPECT_EQ(m.text(rename_ids::Name), ten + "k");
    m.type(rename_ids::Name, ten + "ｋ");
    EXPECT_EQ(m.text(rename_ids::Name), ten);
    m.type(rename_ids::Name, ten + "k");
    ASSERT_TRUE(rename.OnOK());
    EXPECT_EQ(std::string(rename.record.name), ten + "k");
    // The 21 bytes fill positions 0 to 20, so the terminator must be at 21.
    EXPECT_EQ(rename.record.name[21], '\0');
    // An accepted OK also stores the code as the last selection, which is read back here from the
    // profile.
    EXPECT_EQ(profile().get_string(LastSelection, "Code1", ""), "7203");
}

// The instrument dialog over the control model, its reactions wired as the window wires them.
struct NameDialog {
    NameSelection rules;
    ControlModel m;
    // The handlers hold a pointer to this object, so it must stay where it was built. The tests
    // create it as a named local and do not copy or move it.
    NameDialog() {
        m.radio_group({name_ids::Spot, name_ids::Futures, name_ids::FrontContinuous, name_ids::BackContinuous,
                       name_ids::Call, name_ids::Put});
        m.on_text = [this](int id) { rules.OnText(id); };
        m.on_click = [this](int id) { rules.OnClick(id); };
        m.on_selection = [this](int id) { rules.OnSelection(id); };
        rules.Attach(m);
        rules.OnInitDialog();
    }
    // Reads the month list in its displayed order, so the comparisons check sorting as well as
    // content.
    std::vector<std::string> months() {
        std::vector<std::string> out;
        for (int i = 0; i < m.item_count(name_ids::Month); ++i)
            out.push_back(m.item_text(name_ids::Month, i));
        return out;
    }
};

// The list depends on both the code and the kind. For 1001 as futures it holds two months, for
// 8301 as a call one, and for a spot instrument it is empty.
TEST(NameSelectionDialog, ContractMonthsOfTheTypedCode) {
    struct Case {
        std::string code;
        int radio;
        std::vector<std::string> months;
    } cases[] = {
        {"1001", name_ids::Futures, {"25/06", "25/09"}},
        {"8301", name_ids::Call, {"25/04"}},
        {"7203", name_ids::Spot, {}},
    };
    for (const Case& c : cases) {
        NameDialog d;
        d.m.type(name_ids::Code, c.code);
        d.m.click(c.radio);
        EXPECT_EQ(d.months(), c.months) << c.code;
    }
}

// The sign of the strike carries the kind of option: 15000 stays positive for a put and becomes
// -15000 for a call. The month "25/04" becomes a delivery on its first day, 25/04/01. Futures
// without a month are refused, with the focus on the month.
TEST(NameSelectionDialog, StrikeSignMonthCheckAndLastSelection) {
    struct Case {
        int radio;
        std::string month, strike;
        bool closes;
        float expected;
    } cases[] = {
        {name_ids::Put, "25/04", "15000", true, 15000.0f},
        {name_ids::Call, "25/04", "15000", true, -15000.0f},
        {name_ids::Futures, "", "", false, 0.0f},
    };
    for (const Case& c : cases) {
        testing_support::MessageBoxRecorder boxes;
        NameDialog d;
        d.m.type(name_ids::Code, "8301");
        d.m.click(c.radio);
        d.m.set_text(name_ids::Month, c.month);
        d.m.set_text(name_ids::Strike, c.strike);
        EXPECT_EQ(d.rules.OnOK(), c.closes);
        if (c.closes) {
            EXPECT_EQ(d.rules.strike, c.expected);
            EXPECT_EQ(date_text(d.rules.delivery), "25/04/01");
        } else {
            EXPECT_EQ(texts(boxes), std::vector<std::string>{"限月の指定が誤っています。"});
            EXPECT_EQ(d.m.focused(), name_ids::Month);
        }
    }
    // Reopened: the last code, kind and month, an empty strike.
    NameDialog again;
    // The Futures row ran last but was refused, and the dialog comes back with the Call row before
    // it. So a refused OK leaves the stored selection alone.
    EXPECT_EQ(again.m.text(name_ids::Code), "8301");
    EXPECT_TRUE(again.m.checked(name_ids::Call));
    EXPECT_EQ(again.m.text(name_ids::Month), "25/04");
    EXPECT_EQ(again.m.text(name_ids::Strike), "");
}

TEST(NameDateSelectionDialog, DateIsChecked) {
    testing_support::MessageBoxRecorder boxes;
    NameDateSelection rules;
    ControlModel m;
    rules.Attach(m);
    rules.OnInitDialog();
    // The date starts at the newest day in the database, so this expectation follows the data the
    // earlier tests left.
    EXPECT_EQ(m.text(name_date_ids::Date), date_text(ledra::Stock::latest_date()));
    m.set_text(name_date_ids::Code, "1001");
    m.set_text(name_date_ids::Date, "abc");
    EXPECT_FALSE(rules.OnOK());
    EXPECT_EQ(texts(boxes), std::vector<std::string>{"日付の指定が誤っています。"});
    EXPECT_EQ(m.focused(), name_date_ids::Date);
    m.set_text(name_date_ids::Date, "25/03/04");
    EXPECT_TRUE(rules.OnOK());
    // The default of -1 makes a missing entry fail, so this proves that OK wrote the value.
    EXPECT_EQ(profile().get_int(LastSelection, "StockType1", -1), 1);
}

TEST(DownloadSettingsCommand, ProposalsQuestionsAndSaving) {
    // The fixture holds none of the reference instruments.
    ScriptedHost host;
    DataCommands commands(host);
    testing_support::MessageBoxRecorder boxes;
    using namespace preference_ids;
    // Filled by the first action, which sees the check boxes as OnInitDialog left them, before
    // anything is clicked.
    std::vector<std::vector<bool>> initial;
    host.actions = {
        [&](ControlModel& m) {
            initial.push_back({m.checked(Stocks), m.checked(Futures), m.checked(Nikkei), m.checked(Us)});
            return true; // OK with nothing chosen
        },
        [&](ControlModel& m) {
            EXPECT_EQ(m.focused(), Stocks);
            // Three clicks leave Stocks checked. The pair in the middle shows that StocksWithOse
            // is enabled and disabled along with it.
            m.click(Stocks);
            EXPECT_TRUE(m.enabled(StocksWithOse));
            m.click(Stocks);
            EXPECT_FALSE(m.enabled(StocksWithOse));
            m.click(Stocks);
            m.set_text(ProxyHost, "proxy.example");
            return true;
        },
        [&](ControlModel& m) {
            EXPECT_TRUE(m.checked(Stocks)); // the choice is kept after the question's Cancel
            return true;
        },
    };
    // One answer per box, in order: the "nothing chosen" message, Cancel at the disk space
    // question, which keeps the dialog open, and OK at the same question on the third try.
    boxes.script({MbAnswer::Ok, MbAnswer::Cancel, MbAnswer::Ok});
    EXPECT_TRUE(commands.settings());
    EXPECT_EQ(initial, (std::vector<std::vector<bool>>{{false, false, false, false}}));
    EXPECT_EQ(texts(boxes),
              (std::vector<std::string>{"取得するデータが指定されていません。",
                                        "株式のデータを新たに取り込むには、ディスクの空き容量が1GB必要です。",
                                        "株式のデータを新たに取り込むには、ディスクの空き容量が1GB必要です。"}));
    EXPECT_EQ(boxes.boxes()[1].caption, "株式取り込みの確認");
    auto p = profile();
    EXPECT_EQ(p.get_int("CorhpData", "DownloadStock", -1), 1);
    EXPECT_EQ(p.get_int("CorhpData", "DownloadUs", -1), 0);
    // The host typed above is not stored: both proxy entries are saved empty. The default "x"
    // tells an entry saved empty from one that is missing.
    EXPECT_EQ(p.get_string("CorhpData", "ProxyHost", "x"), "");
    EXPECT_EQ(p.get_string("CorhpData", "ProxyService", "x"), "");
    EXPECT_EQ(p.get_int("CorhpData", "Timeout", -1), 30);
}

TEST(DownloadSettingsCommand, TimeOutOutsideItsRangeIsRefused) {
    for (const char* text : {"0", "10000"}) {
        testing_support::MessageBoxRecorder boxes;
        DownloadPreference dialog;
        ControlModel m;
        dialog.Attach(m);
        dialog.OnInitDialog();
        // Something must be chosen, or OnOK would stop at the "nothing chosen" message. Stocks
        // would bring up the disk space question, so Us is used and the time-out is the one thing
        // left to refuse.
        m.set_checked(preference_ids::Us, true);
        m.set_text(preference_ids::Timeout, text);
        EXPECT_FALSE(dialog.OnOK());
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(m.focused(), preference_ids::Timeout);
    }
}

// A day not yet registered is offered for registration when it is newer than the data, as 25/03/06
// is; a registered day passes without a box. An older missing day and an unreadable one get the
// same message, and the dialog stays open until the queue runs out and cancels it.
TEST(DataCommands, ImportDateQuestion) {
    struct Case {
        std::vector<std::string> entries;
        std::vector<MbAnswer> answers;
        ImportDay result;
        std::vector<std::string> boxes;
    } cases[] = {
        {{"25/03/06"}, {MbAnswer::Yes}, ImportDay::to_register, {"新しい日付を登録しますか。"}},
        {{"25/03/04"}, {}, ImportDay::registered, {}},
        {{"25/03/01", "abc"},
         {},
         ImportDay::cancelled,
         {"その日付は登録されていません。", "その日付は登録されていません。"}},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        DataCommands commands(host);
        testing_support::MessageBoxRecorder boxes;
        for (MbAnswer a : c.answers)
            boxes.script({a});
        for (const std::string& e : c.entries)
            host.actions.push_back(type_ok(date_ids::Date, e));
        ledra::Date date;
        EXPECT_EQ(commands.ask_import_date(date), c.result);
        EXPECT_EQ(texts(boxes), c.boxes);
        // The caption follows the kind of box: the yes/no question has one title, the error
        // message the other.
        for (const auto& b : boxes.boxes())
            EXPECT_EQ(b.caption, b.buttons == platform::MbButtons::YesNo ? "日付確認" : "日付選択");
    }
}

// The data menu's commands run through one table: each asks its own first question (here
// cancelled), and no other command is one of them.
TEST(DataCommands, EachDataCommandAsksItsOwnQuestion) {
    // Notes which question a command asks and cancels it at once. Nothing is typed and no rules
    // run; run_update is still the base class's, so an update started in spite of the cancel would
    // show in runs.
    struct AskingHost : ScriptedHost {
        std::vector<std::string> asked;
        bool ask_date(DateSelection& d) override {
            // Adding and purging a day share one dialog class, so the prompt's wording tells them
            // apart.
            asked.push_back(d.prompt.find("削除") != std::string::npos ? "purge date" : "new date");
            return false;
        }
        bool ask_term(TradingTerm& d) override {
            // Registering and changing a term use the full dialog, deleting uses its shorter mode,
            // so the mode shows which one was asked for.
            asked.push_back(d.mode == TradingTerm::Mode::term ? "term" : "code");
            return false;
        }
        bool ask_rename(StockInfoEdit&) override {
            asked.push_back("rename");
            return false;
        }
        std::string ask_text_file() override {
            asked.push_back("file");
            return {};
        }
    };
    namespace commands = datamanager::commands;
    struct Case {
        int command;
        const char* asked;
    } cases[] = {
        {commands::ImportOneDay, "file"},       {commands::ImportDated, "file"},
        {commands::AddDay, "new date"},         {commands::PurgeDay, "purge date"},
        {commands::RegisterInstrument, "term"}, {commands::DeleteInstrument, "code"},
        {commands::ChangeTerm, "term"},         {commands::Rename, "rename"},
    };
    for (const Case& c : cases) {
        AskingHost host;
        DataCommands data(host);
        EXPECT_TRUE(DataCommands::is_data_command(c.command)) << c.command;
        // The result says that the command belongs to this table, not that it succeeded: it is
        // true here although the question was cancelled.
        EXPECT_TRUE(data.run(c.command)) << c.command;
        EXPECT_EQ(host.asked, std::vector<std::string>{c.asked}) << c.command;
        EXPECT_EQ(host.runs, 0) << c.command;
    }
    for (int other : {commands::FourPrices, commands::AllMonths, commands::Font, commands::CloseAll, commands::FileOpen,
                      commands::plugin_import(0), commands::plugin_settings(0)}) {
        AskingHost host;
        DataCommands data(host);
        EXPECT_FALSE(DataCommands::is_data_command(other)) << other;
        EXPECT_FALSE(data.run(other)) << other;
        EXPECT_TRUE(host.asked.empty()) << other;
    }
    // These two are checked for membership alone; their questions have tests of their own.
    EXPECT_TRUE(DataCommands::is_data_command(commands::Download));
    EXPECT_TRUE(DataCommands::is_data_command(commands::Settings));
}

TEST(DataCommands, UnreadableFileIsReported) {
    ScriptedHost host;
    DataCommands commands(host);
    testing_support::MessageBoxRecorder boxes;
    host.files = {"/nonexistent/prices.txt"};
    commands.import_text(false);
    EXPECT_EQ(texts(boxes), std::vector<std::string>{"ファイルを開けません。"});
    EXPECT_EQ(host.runs, 0);
}

TEST(DataCommands, DownloadAsksForOldDatabases) {
    ScriptedHost host;
    DataCommands commands(host);
    testing_support::MessageBoxRecorder boxes;
    // Moves today about ten months past the newest day in the database, so the download has to ask
    // before fetching such a long period. Cancel must stop it before any run.
    datamanager::EngineClock::set_today(ledra::Date(26, 1, 1));
    boxes.script({MbAnswer::Cancel});
    commands.download(); // the settings were saved above
    // The clock is put back before the ASSERT below, because a failed ASSERT leaves the test at
    // once and later tests would keep the false date.
    datamanager::EngineClock::set_today({});
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "データ更新期間の確認");
    // rfind with position 0 tests for a prefix, so the rest of the message is left open.
    EXPECT_EQ(boxes.boxes()[0].text.rfind("長期間データが更新されていません。", 0), 0u);
    EXPECT_EQ(host.runs, 0);
}

TEST(DataCommands, AddAndPurgeTheNewestDay) {
    ScriptedHost host;
    DataCommands commands(host);
    testing_support::MessageBoxRecorder boxes;
    // The newest day is 25/03/05, so entering it again is refused and the day after it is accepted
    // in the same dialog.
    host.actions = {type_ok(date_ids::Date, "25/03/05"), type_ok(date_ids::Date, "25/03/06")};
    commands.add_day();
    EXPECT_EQ(texts(boxes), std::vector<std::string>{"登録する日付は、25/03/05 より後でなければなりません。"});
    EXPECT_EQ(host.last_result, 0u);
    EXPECT_EQ(date_text(ledra::Stock::latest_date()), "25/03/06");
    EXPECT_EQ(datamanager::testing::log_lines().back(), "* 正常終了");

    boxes.clear();
    // The first answer closes the refusal of 25/03/04, which is not the newest day. The second
    // cancels the confirmation for 25/03/06, so the run count stays at the one run made by
    // add_day.
    boxes.script({MbAnswer::Ok, MbAnswer::Cancel});
    host.actions = {type_ok(date_ids::Date, "25/03/04"), type_ok(date_ids::Date, "25/03/06")};
    commands.purge_day();
    EXPECT_EQ(texts(boxes),
              (std::vector<std::string>{"日付の指定が誤っています。", "25/03/06 のデータを削除します。"}));
    EXPECT_EQ(host.runs, 1);
    boxes.clear();
    host.actions = {type_ok(date_ids::Date, "25/03/06")};
    commands.purge_day();
    EXPECT_EQ(host.runs, 2);
    // The added day is gone again, which leaves the newest day as this test found it for the tests
    // that follow.
    EXPECT_EQ(date_text(ledra::Stock::latest_date()), "25/03/05");
}

// The trading-term dialog's entries: code, futures delivery (empty: spot), first and last day.
Action term(std::string code, std::string delivery, std::string first = "25/03/03", std::string last = "") {
    return [=](ControlModel& m) {
        m.type(term_ids::Code, code);
        m.click(delivery.empty() ? term_ids::Spot : term_ids::Futures);
        m.type(term_ids::Delivery, delivery);
        m.type(term_ids::First, first);
        m.type(term_ids::Last, last);
        return true;
    };
}

TEST(InstrumentCommands, RegisterDeleteChangeRename) {
    ScriptedHost host;
    DataCommands commands(host);
    testing_support::MessageBoxRecorder boxes;
    // The answers cover the refusal of 1001, which already exists, the question about the missing
    // last day of 9998, and the closing message. The instrument 9998 made here is renamed at the
    // end of this test.
    boxes.script({MbAnswer::Ok, MbAnswer::Yes, MbAnswer::Ok});
    host.actions = {term("1001", "25/06/13", "25/03/03", "25/06/13"), term("9998", "", "25/03/03", "")};
    commands.register_instrument();
    EXPECT_EQ(texts(boxes),
              (std::vector<std::string>{"既に登録されています。",
                                        "納会日が指定されていません。納会しないものとして扱いますか。",
                                        "新しい銘柄 9998 を登録しました。\n「データ管理」メニューの「銘柄名編集」コマン"
                                        "ドで名前を編集できます。"}));
    ledra::StockProperty p;
    p.code = ledra::StockCode("9998");
    EXPECT_NE(ledra::Stock::select_static(p, true), nullptr);

    boxes.clear();
    // Cancel spares 7203 and the command goes on to the second entry, so one call covers both a
    // refused and a confirmed deletion.
    boxes.script({MbAnswer::Cancel, MbAnswer::Ok});
    host.actions = {term("7203", ""), term("1001", "25/06/13")};
    commands.delete_instrument();
    EXPECT_EQ(texts(boxes), (std::vector<std::string>{"7203 を削除します。", "1001 25/06 月限 を削除します。"}));
    EXPECT_EQ(boxes.boxes()[0].default_button, 1);
    // The property is reused from the lookup above, so both code and delivery are set to name the
    // deleted contract.
    p.code = ledra::StockCode("1001");
    p.delivery = ledra::Date(25, 6, 13);
    const ledra::StockIndexRec* left = ledra::Stock::select_static(p, true);
    EXPECT_EQ(left, nullptr) << (left ? date_text(left->delivery) + " " + std::to_string(left->strike) : "");

    boxes.clear();
    // A last day is given so that the question about a missing one does not appear and the failure
    // message is the single box.
    host.actions = {term("6501", "", "25/03/03", "25/03/04")};
    commands.change_term();
    EXPECT_EQ(texts(boxes), std::vector<std::string>{"変更できませんでした。"});

    boxes.clear();
    boxes.script({MbAnswer::No, MbAnswer::Yes});
    auto rename_to = [](std::string name) {
        return [name](ControlModel& m) {
            // The code goes first, because typing it loads the stored name and would overwrite one
            // entered before it.
            m.type(rename_ids::Code, "9998");
            m.type(rename_ids::Name, name);
            return true;
        };
    };
    const std::string longest = "ａｂｃｄｅｆｇｈｉｊk"; // 21 bytes: what the name edit takes
    host.actions = {rename_to("x"), rename_to(longest)};
    // The commands above may have reported changes too, so only the difference counts. The answer
    // No must add nothing and the answer Yes exactly one.
    int changes = host.changes;
    commands.rename();
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].caption, "変更の確認");
    EXPECT_EQ(boxes.boxes()[0].default_button, 1);
    EXPECT_EQ(host.changes, changes + 1);
    const ledra::StockNameRec* rec = ledra::Stock::namerec(ledra::StockCode("9998"));
    ASSERT_NE(rec, nullptr);
    // strnlen keeps the read inside the field even if no terminator was stored; the next check
    // then requires one right after the 21 bytes.
    EXPECT_EQ(std::string(rec->name, strnlen(rec->name, sizeof rec->name)), longest);
    EXPECT_EQ(rec->name[21], '\0');
}

} // namespace
} // namespace cordtmgr
