/*
 * Builds the record that tells the shared shell what the futures program consists of: its document
 * templates, texts, tool bar and callbacks. FuturesProgram makes it on the first call and hands
 * out the same constant object afterwards. A template row pairs a maker of documents with a maker
 * of views, both working through base-class types, so one table can hold them all. Favourites and
 * plain codes pass through CodeWithMode on their way to an open key, which carries the code's
 * method mode inside the value the document later opens with.
 */
#include "futures_program.h"

#include "rules/shell_commands.h"
#include "rules/shell_document_host.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"
#include "core/docs/all_delivery_hiashi_doc.h"
#include "core/docs/all_list_hiashi_doc.h"
#include "core/docs/batch_optimize_doc.h"
#include "core/docs/batch_position_doc.h"
#include "core/docs/hiashi4_doc.h"
#include "core/docs/morvid_doc.h"
#include "core/docs/morvid_report_doc.h"
#include "core/ui/views/candle_view.h"
#include "core/ui/views/chart_window.h"
#include "core/ui/views/display_font.h"
#include "core/ui/views/doc_chart_sources.h"
#include "core/ui/views/morvid_view.h"
#include "core/ui/views/profile_hooks.h"
#include "core/ui/views/sheet_text_view.h"
#include "core/ui/views/text_view.h"

#include <ledra/stock.h>

namespace morvid {

namespace {

// Each instantiation is a plain function with the same signature, whatever the document type,
// which lets the template rows name it directly as their maker.
template <typename Document> std::unique_ptr<CBaseDocument> Make(DocumentHost& host) {
    return std::make_unique<Document>(host);
}

// Each template's view is made here.
std::unique_ptr<platform::ui::View> MethodChart(CBaseDocument& document, ViewFrame& frame) {
    // The chart source needs the concrete document type. A document of another type gives a null
    // view instead of a chart over the wrong data, so callers must be ready for null.
    auto* method = dynamic_cast<CMorvidDoc*>(&document);
    if (!method) return nullptr;
    return std::make_unique<CMorvidView>(document.host().profile(), frame, std::make_unique<MorvidDocChart>(*method));
}

std::unique_ptr<platform::ui::View> CandleChart(CBaseDocument& document, ViewFrame& frame) {
    auto* bars = dynamic_cast<CHiashi4Doc*>(&document);
    if (!bars) return nullptr;
    return std::make_unique<CCandleView>(document.host().profile(), frame, std::make_unique<Hiashi4DocChart>(*bars));
}

// Takes a document of any type, since the view works on the base-class pointer; no cast and no
// null result here, unlike the chart makers.
std::unique_ptr<platform::ui::View> TextView(CBaseDocument& document, ViewFrame& frame) {
    return std::make_unique<CTextView>(document.host().profile(), frame, &document);
}

std::unique_ptr<platform::ui::View> SheetView(CBaseDocument& document, ViewFrame& frame) {
    return std::make_unique<CSheetTextView>(document.host().profile(), frame, &document);
}

std::vector<TemplateSpec> Templates() {
    // A document type may stand in more than one row with different views: CHiashi4Doc is shown as
    // a sheet under 162 and as a candle chart under 160.
    return {
        {164, DOC_METHOD, true, Make<CMorvidDoc>, MethodChart},
        {166, DOC_METHOD, true, Make<CMorvidReportDoc>, TextView},
        {162, DOC_DAILY_BARS, true, Make<CHiashi4Doc>, SheetView},
        {160, DOC_DAILY_BARS, true, Make<CHiashi4Doc>, CandleChart},
        {163, DOC_ALL_CODES, false, Make<CAllListHiashiDoc>, SheetView},
        {171, DOC_ALL_MONTHS, false, Make<CAllDeliveryHiashiDoc>, SheetView},
        {168, DOC_BATCH_SIGNALS, false, Make<CBatchPositionDoc>, TextView},
        {161, DOC_BATCH_OPTIMISER, false, Make<CBatchOptimizeDoc>, SheetView},
    };
}

ProgramEdition MakeEdition() {
    ProgramEdition edition;
    edition.title = PROFILE_APPLICATION;
    edition.caption = "Morvid商品版";
    edition.instance_name = "_FM_morvidf";
    edition.about_caption = "Morvid建玉法98について";
    edition.about_product = std::string(LoadString(IDS_PRODUCT));
    edition.version = "Version 1.2";
    edition.method_help_book = "morvida.htb";
    edition.method_help_command = ID_METHOD_HELP;
    edition.load_string = LoadString;
    edition.templates = Templates();
    edition.tool_bar = {ID_ACTION_BAR_SELECT, 0, ID_FILE_OPEN, 0, ID_SAVE_TEXT, ID_FILE_PRINT, 0,
                        ID_MORVID, ID_REPORT, ID_SHEET, ID_CANDLE, 0, ID_FAVOURITE_DAILY, 0,
                        ID_FAVOURITES, 0, ID_APP_ABOUT, ID_HELP};
    // The parameter file is dealt with before the profile is constructed; keep this order, so that
    // the profile never exists ahead of that step.
    edition.make_profile = [] {
        // A first start over the demo database finds its futures' trading parameters.
        TakeSettingsFileFromDatabase(FUTURES_PARAM_FILE, ledra::Stock::datafile.path());
        return std::make_unique<PAppProfile>(ViewProfileHooks());
    };
    // The chart labels are written in the display font.
    edition.profile_ready = [](PAppProfile& profile) {
        ChartWindow::SetLabelFont(GetDisplayFont(profile).CanvasFont());
    };
    edition.make_host = [](PAppProfile& profile, ShellServices& services) -> std::unique_ptr<DocumentHost> {
        return std::make_unique<ShellDocumentHost>(profile, services);
    };
    edition.open = [](CBaseDocument& document, const OpenKey& key, PContext* context) {
        return document.OpenWithValue(key.value, context);
    };
    // The code bits alone decide. A value with a mode but code 0, such as 0x20000000, counts as
    // opening nothing.
    edition.opens_something = [](const OpenKey& key) { return OpenValueCode(key.value) != 0; };
    edition.favourites = [](PAppProfile& profile) {
        std::vector<FavouriteItem> items;
        for (std::uint16_t code : profile.favourites()) {
            // One value serves both the label and the key, so the mode named in the label is the
            // mode the item opens with.
            const std::int32_t value = CodeWithMode(profile, code);
            items.push_back({profile.code_tables()->FormatOpenValueLabel(value, LABEL_MODE_NAME), OpenKey{value, {}}});
        }
        return items;
    };
    edition.key_of_code = [](PAppProfile& profile, int code) {
        // The cast keeps the low 16 bits, so the code passed in must lie between 0 and 65535.
        return OpenKey{CodeWithMode(profile, static_cast<std::uint16_t>(code)), {}};
    };
    edition.all_codes_key = OpenKey{0, {}};
    edition.favourite_codes_key = OpenKey{1, {}};
    return edition;
}

} // namespace

// The contract-month bits 16-27 stay 0 in the result; the code itself fills bits 0-15.
std::int32_t CodeWithMode(const PAppProfile& profile, std::uint16_t code) {
    PKizami step;
    profile.GetKizami(code, step);
    // The mask keeps the mode within its four bits, and the shift is done unsigned because modes 8
    // to 15 reach the sign bit. Code 101 with mode 2 gives 0x20000065, while mode 8 gives
    // 0x80000065, a negative open value; test the bits, not the sign.
    return static_cast<std::int32_t>(code | (static_cast<std::uint32_t>(step.mode & 0xF) << 28));
}

const ProgramEdition& FuturesProgram() {
    // Initialised once, on the first call, so the string loading in MakeEdition does not run
    // during static initialisation. The reference stays valid until the program exits.
    static const ProgramEdition edition = MakeEdition();
    return edition;
}

} // namespace morvid
