/*
 * Describes the stock edition to the shell as one ProgramEdition: its texts, commands, document
 * templates, and the functions the shell calls to make and open things. A request to open a code
 * travels as an OpenKey from StockShellHost to the shell's services, and OpenForKey then loads the
 * document by the key's text or number. The shell passes general types, so the functions cast them
 * to the stock types and answer null, zero, false or nothing when the cast fails. The edition is
 * built once and shared as a constant.
 */
#include "stock_program.h"

#include "stock_charts.h"

#include "rules/shell_commands.h"

#include "core/data/string_table.h"
#include "core/ui/views/candle_view.h"
#include "core/ui/views/chart_window.h"
#include "core/ui/views/display_font.h"
#include "core/ui/views/morvid_view.h"
#include "core/ui/views/profile_hooks.h"
#include "core/ui/views/sheet_text_view.h"
#include "core/ui/views/text_view.h"
#include "stock/data/stock_code_tables.h"
#include "stock/data/stock_strings.h"
#include "stock/docs/stock_batch_docs.h"
#include "stock/docs/stock_documents.h"
#include "stock/settings/stock_profile.h"

namespace morvid::stock {

namespace {

template <typename Document> std::unique_ptr<CBaseDocument> Make(DocumentHost& host) {
    auto* stock = dynamic_cast<StockDocumentHost*>(&host);
    // A host of another kind gives no document rather than one without its stock services.
    return stock ? std::make_unique<Document>(*stock) : nullptr;
}

std::unique_ptr<platform::ui::View> MethodChart(CBaseDocument& document, ViewFrame& frame) {
    auto* method = dynamic_cast<StockMethodDocument*>(&document);
    if (!method) return nullptr;
    // The view owns the chart object made here, while the document stays with its caller.
    return std::make_unique<CMorvidView>(document.host().profile(), frame, std::make_unique<StockMethodChart>(*method));
}

std::unique_ptr<platform::ui::View> CandleChart(CBaseDocument& document, ViewFrame& frame) {
    auto* sheet = dynamic_cast<StockDailySheet*>(&document);
    if (!sheet) return nullptr;
    return std::make_unique<CCandleView>(document.host().profile(), frame, std::make_unique<StockCandleChart>(*sheet));
}

std::unique_ptr<platform::ui::View> TextView(CBaseDocument& document, ViewFrame& frame) {
    return std::make_unique<CTextView>(document.host().profile(), frame, &document);
}

std::unique_ptr<platform::ui::View> SheetView(CBaseDocument& document, ViewFrame& frame) {
    return std::make_unique<CSheetTextView>(document.host().profile(), frame, &document);
}

std::vector<TemplateSpec> Templates() {
    // The two StockDailySheet rows share a document kind and alone set the last flag, as the sheet
    // and the candles show one document. The method chart and the report share a kind too, but
    // each has its own document class.
    return {
        {164, STOCK_DOC_METHOD, true, Make<StockMethodDocument>, MethodChart},
        {166, STOCK_DOC_METHOD, true, Make<StockReportDocument>, TextView},
        {162, STOCK_DOC_DAILY_BARS, true, Make<StockDailySheet>, SheetView, true},
        {160, STOCK_DOC_DAILY_BARS, true, Make<StockDailySheet>, CandleChart, true},
        {163, STOCK_DOC_DAILY_LIST, false, Make<StockAllListHiashiDoc>, SheetView},
        {168, STOCK_DOC_SCAN, false, Make<StockBatchPositionDoc>, TextView},
        {161, STOCK_DOC_OPTIMISER, false, Make<StockBatchOptimizeDoc>, SheetView},
    };
}

// A code's document loads the code (the method chart runs the step setting it was opened with,
// else the code's own); the batch documents take the key's number.
int OpenForKey(CBaseDocument& document, const OpenKey& key, PContext* context) {
    // Tested ahead of StockDocument, because that branch returns straight after loading and the
    // method would not be run.
    if (auto* method = dynamic_cast<StockMethodDocument*>(&document)) {
        auto* host = dynamic_cast<StockDocumentHost*>(&document.host());
        // Zero reports failure, and DoMorvid is reached only with the code loaded.
        if (!host || !method->OpenWithCode(key.code, context)) return 0;
        auto* step = dynamic_cast<StockStepContext*>(context);
        // A null context, or one of another type, leaves step null. Opening "7203" without a
        // context therefore runs the step that GetKizami("7203") gives.
        return method->DoMorvid(step ? step->step : host->settings().GetKizami(key.code));
    }
    if (auto* stock = dynamic_cast<StockDocument*>(&document)) return stock->OpenWithCode(key.code, context);
    // Only the number counts here: favourite_codes_key passes 1 and all_codes_key passes 0.
    return document.OpenWithValue(key.value, context);
}

ProgramEdition MakeEdition() {
    ProgramEdition edition;
    edition.title = STOCK_PROFILE_APPLICATION;
    edition.caption = "Morvid株式版";
    edition.instance_name = "_FM_morvids";
    edition.about_caption = "Morvid建玉法98について";
    // Has to be filled before StockEdition is called below, which takes this text.
    edition.about_product = std::string(LoadStockString(IDS_PRODUCT));
    edition.version = "Version 1.4";
    edition.splash_ms = 5000;
    edition.splash_waits = true;
    edition.contract_months = false;
    edition.period_commands.assign(std::begin(STOCK_PERIOD_COMMANDS), std::end(STOCK_PERIOD_COMMANDS));
    edition.zoom_layout = STOCK_ZOOM_LAYOUT;
    edition.period_calendar = [](CBaseDocument& document) -> std::unique_ptr<TradingCalendar> {
        auto* stock = dynamic_cast<StockDocument*>(&document);
        // A document whose prices are not there yet has no source, and so no calendar.
        if (!stock || !stock->source()) return nullptr;
        return std::make_unique<StockBarCalendar>(*stock->source());
    };
    edition.method_help_book = "morvida.htb";
    edition.method_help_command = ID_STOCK_METHOD_HELP;
    edition.load_string = LoadStockString;
    edition.views = StockEdition(edition.about_product);
    edition.templates = Templates();
    edition.tool_bar = {ID_ACTION_BAR_SELECT, 0, ID_FILE_OPEN, 0, ID_SAVE_TEXT, ID_FILE_PRINT, 0,
                        ID_MORVID, ID_REPORT, ID_SHEET, ID_CANDLE, 0, ID_FAVOURITE_DAILY, 0,
                        ID_FAVOURITES, 0, ID_APP_ABOUT, 0, ID_HELP};
    edition.make_profile = [] { return std::make_unique<StockProfile>(ViewProfileHooks()); };
    edition.profile_ready = [](PAppProfile& profile) {
        // The label font is set on the ChartWindow class, not on one window, so it waits only for
        // the profile that names the font.
        ChartWindow::SetLabelFont(GetDisplayFont(profile).CanvasFont());
    };
    edition.make_host = [](PAppProfile& profile, ShellServices& services) -> std::unique_ptr<DocumentHost> {
        auto* stock = dynamic_cast<StockProfile*>(&profile);
        if (!stock) return nullptr;
        return std::make_unique<StockShellHost>(*stock, services);
    };
    edition.open = OpenForKey;
    edition.run_batch = [](DocumentHost& host, int result) {
        if (auto* stock = dynamic_cast<StockDocumentHost*>(&host)) RunStockBatchCommand(*stock, result);
    };
    // Compares the code text and ignores the number, so {0, "7203"} and {7203, "7203"} both match
    // a document open on 7203.
    edition.has_key = [](const CBaseDocument& document, const OpenKey& key) {
        auto* stock = dynamic_cast<const StockDocument*>(&document);
        return stock && stock->code() == key.code;
    };
    edition.opens_something = [](const OpenKey& key) { return !key.code.empty(); };
    edition.favourites = [](PAppProfile& profile) {
        std::vector<FavouriteItem> items;
        // Another kind of profile gives an empty list. The key keeps the code as text, so a
        // lettered code such as K12 survives.
        if (auto* stock = dynamic_cast<StockProfile*>(&profile))
            for (const std::string& code : stock->Favourites())
                items.push_back({stock->CodeTable()->FormatCodeLabel(code), OpenKey{0, code}});
        return items;
    };
    // The text "0" is needed although the number says it all: with an empty text opens_something
    // would refuse the key.
    edition.all_codes_key = OpenKey{0, "0"};
    edition.favourite_codes_key = OpenKey{1, "1"};
    return edition;
}

} // namespace

// The one profile fills both profile arguments of the base.
StockShellHost::StockShellHost(StockProfile& profile, ShellServices& services)
    : ShellHost(services, profile, profile) {}

void StockShellHost::OpenCode(int template_index, const std::string& code, PContext* context) {
    // An empty code stops here, before the shell is asked for a document.
    if (code.empty()) return;
    services().OpenDocument(template_index, OpenKey{0, code}, context);
}

OpenKey StockShellHost::ValueKey(std::int32_t value) const {
    // Both halves are filled, so the key suits documents opened by code and those opened by
    // number: 1301 becomes {1301, "1301"}.
    return OpenKey{value, std::to_string(value)};
}

const ProgramEdition& StockProgram() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const ProgramEdition edition = MakeEdition();
    return edition;
}

} // namespace morvid::stock
