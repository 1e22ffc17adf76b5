// The position-method dialogs over a long code list: the code settings dialog filling its list
// of 4,000 codes and moving from one code to another, and the open dialog matching typed digits
// against the list (the worst case: digits no code begins with).
#include "rules/config_dialog.h"
#include "rules/open_dialog.h"

#include <common/instrument/control_model.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int Codes = 4000;

morvid::DialogServices ManyCodes() {
    morvid::DialogServices services;
    services.codes = [] {
        std::vector<std::int32_t> codes;
        for (int code = 1000; code < 1000 + Codes; ++code)
            codes.push_back(code);
        return codes;
    };
    services.code_label = [](std::int32_t code) { return std::to_string(code) + "  name"; };
    return services;
}

void BM_CodeSettingsList(benchmark::State& state) {
    const morvid::DialogServices services = ManyCodes();
    for (auto _ : state) {
        common::instrument::ControlModel model;
        morvid::CMorvidConfigDialog::SetUpTemplate(model);
        morvid::CMorvidConfigDialog dialog(services, model);
        model.on_selection = [&](int id) { dialog.OnSelectionChange(id); };
        dialog.OnInitDialog();
        model.choose(morvid::config_ids::List, Codes - 1);
        benchmark::DoNotOptimize(model.selection(morvid::config_ids::List));
    }
}
BENCHMARK(BM_CodeSettingsList);

void BM_OpenDialogPrefix(benchmark::State& state) {
    const morvid::DialogServices services = ManyCodes();
    common::instrument::ControlModel model;
    morvid::COpenDialog dialog(services, model);
    model.on_text = [&](int id) { dialog.OnTextChange(id); };
    dialog.OnInitDialog();
    for (auto _ : state) {
        model.type(morvid::open_ids::CodeEdit, "9");
        model.type(morvid::open_ids::CodeEdit, "4999");
        benchmark::DoNotOptimize(model.selection(morvid::open_ids::List));
    }
}
BENCHMARK(BM_OpenDialogPrefix);

} // namespace

BENCHMARK_MAIN();
