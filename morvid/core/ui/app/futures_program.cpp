#include "futures_program.h"

#include "rules/shell_commands.h"
#include "rules/shell_document_host.h"
#include "rules/stand_in_view.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"
#include "core/docs/all_delivery_hiashi_doc.h"
#include "core/docs/all_list_hiashi_doc.h"
#include "core/docs/batch_optimize_doc.h"
#include "core/docs/batch_position_doc.h"
#include "core/docs/hiashi4_doc.h"
#include "core/docs/morvid_doc.h"
#include "core/docs/morvid_report_doc.h"

namespace morvid {

namespace {

template <typename Document> std::unique_ptr<CBaseDocument> Make(DocumentHost& host) {
    return std::make_unique<Document>(host);
}

// The views until the program's own replace them: each template's view is made here.
std::unique_ptr<platform::ui::View> ListView(CBaseDocument& document) {
    return std::make_unique<StandInView>(document);
}

std::unique_ptr<platform::ui::View> ChartView(CBaseDocument& document) {
    return std::make_unique<StandInView>(document, StandInView::ChartBars());
}

std::vector<TemplateSpec> Templates() {
    return {
        {164, DOC_METHOD, true, Make<CMorvidDoc>, ChartView},
        {166, DOC_METHOD, false, Make<CMorvidReportDoc>, ListView},
        {162, DOC_DAILY_BARS, true, Make<CHiashi4Doc>, ListView},
        {160, DOC_DAILY_BARS, true, Make<CHiashi4Doc>, ListView},
        {163, DOC_ALL_CODES, false, Make<CAllListHiashiDoc>, ListView},
        {171, DOC_ALL_MONTHS, false, Make<CAllDeliveryHiashiDoc>, ListView},
        {168, DOC_BATCH_SIGNALS, false, Make<CBatchPositionDoc>, ListView},
        {161, DOC_BATCH_OPTIMISER, false, Make<CBatchOptimizeDoc>, ListView},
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
    edition.make_profile = [] { return std::make_unique<PAppProfile>(); };
    edition.make_host = [](PAppProfile& profile, ShellServices& services) -> std::unique_ptr<DocumentHost> {
        return std::make_unique<ShellDocumentHost>(profile, services);
    };
    edition.open = [](CBaseDocument& document, const OpenKey& key, PContext* context) {
        return document.OpenWithValue(key.value, context);
    };
    edition.opens_something = [](const OpenKey& key) { return OpenValueCode(key.value) != 0; };
    edition.favourites = [](PAppProfile& profile) {
        std::vector<FavouriteItem> items;
        for (std::uint16_t code : profile.favourites()) {
            const std::int32_t value = CodeWithMode(profile, code);
            items.push_back({FormatOpenValueLabel(value, LABEL_MODE_NAME), OpenKey{value, {}}});
        }
        return items;
    };
    edition.key_of_code = [](PAppProfile& profile, int code) {
        return OpenKey{CodeWithMode(profile, static_cast<std::uint16_t>(code)), {}};
    };
    edition.all_codes_key = OpenKey{0, {}};
    edition.favourite_codes_key = OpenKey{1, {}};
    return edition;
}

} // namespace

std::int32_t CodeWithMode(const PAppProfile& profile, std::uint16_t code) {
    PKizami step;
    profile.GetKizami(code, step);
    return static_cast<std::int32_t>(code | (static_cast<std::uint32_t>(step.mode & 0xF) << 28));
}

const ProgramEdition& FuturesProgram() {
    static const ProgramEdition edition = MakeEdition();
    return edition;
}

} // namespace morvid
