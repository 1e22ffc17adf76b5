#include <platform/ui/button_labels.h>

#include "gtk_calls.h"

#include <wx/defs.h>
#include <wx/translation.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace platform::ui {
namespace {

// The suite's texts are UTF-8 here (u8 literals, untouched by the CP932 execution character
// set): they feed wx's catalogs and GTK, never the programs' CP932 strings.
struct Label {
    int id;
    const char* wx_mnemonic; // the wx stock label with its mnemonic, "&Cancel"
    const char* wx_plain;    // and without, "Cancel"
    const char* gtk_stock;   // GTK's stock item for the id, "gtk-cancel"
    const char* gtk_own;     // the label GTK's own dialogs give such a button, "_Cancel"
    const char8_t* shown;    // what the suite shows
    const char* text() const { return reinterpret_cast<const char*>(shown); }
};

constexpr Label labels[] = {
    {wxID_OK, "&OK", "OK", "gtk-ok", "_OK", u8"OK"},
    {wxID_CANCEL, "&Cancel", "Cancel", "gtk-cancel", "_Cancel", u8"キャンセル"},
    {wxID_YES, "&Yes", "Yes", "gtk-yes", "_Yes", u8"はい"},
    {wxID_NO, "&No", "No", "gtk-no", "_No", u8"いいえ"},
    {wxID_APPLY, "&Apply", "Apply", "gtk-apply", "_Apply", u8"適用"},
    {wxID_HELP, "&Help", "Help", "gtk-help", "_Help", u8"ヘルプ"},
    {wxID_CLOSE, "&Close", "Close", "gtk-close", "_Close", u8"閉じる"},
    // The action buttons of GTK's own dialogs (file, font, colour, print).
    {wxID_OPEN, "&Open", "Open", "gtk-open", "_Open", u8"開く"},
    {wxID_SAVE, "&Save", "Save", "gtk-save", "_Save", u8"保存"},
    {wxID_ANY, nullptr, nullptr, nullptr, "_Select", u8"選択"},
    {wxID_PRINT, "&Print", "Print", "gtk-print", "_Print", u8"印刷"},
};

// ---- wx's stock labels: a catalog of wx's own domain, made in memory ----

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A message catalog in the gettext binary form (little endian, no hash table).
std::string make_catalog() {
    std::vector<std::pair<std::string, std::string>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"}};
    for (const Label& l : labels) {
        if (!l.wx_mnemonic) continue;
        entries.emplace_back(l.wx_mnemonic, l.text());
        entries.emplace_back(l.wx_plain, l.text());
    }
    std::sort(entries.begin(), entries.end());
    const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    std::string tables, strings;
    for (int side = 0; side < 2; ++side) {
        for (const auto& entry : entries) {
            const std::string& s = side == 0 ? entry.first : entry.second;
            put32(tables, static_cast<std::uint32_t>(s.size()));
            put32(tables, at + static_cast<std::uint32_t>(strings.size()));
            strings += s;
            strings.push_back('\0');
        }
    }
    std::string mo;
    for (std::uint32_t v : {0x950412deu, 0u, n, originals, translations, 0u, at})
        put32(mo, v);
    return mo + tables + strings;
}

// The suite's button labels as a catalogue of their own; every other domain (the toolkit's own
// texts: the print preview's "Page 1 of 11", the file dialogs' columns) from the toolkit's
// Japanese catalogue where the setup installed it.
constexpr const char* kButtonDomain = "corvane-buttons";

class SuiteCatalogLoader : public wxTranslationsLoader {
public:
    SuiteCatalogLoader() {
        // The toolkit's catalogues live under its own prefix; wx would look under the prefix it
        // guesses from the program's folder (the suite's, which has none).
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxT(wxINSTALL_PREFIX) wxT("/share/locale"));
    }
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override {
        if (domain != kButtonDomain) return files_.LoadCatalog(domain, language);
        static const std::string catalog = make_catalog();
        return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(catalog.data(), catalog.size()),
                                            domain);
    }
    wxArrayString GetAvailableTranslations(const wxString& domain) const override {
        if (domain != kButtonDomain) return files_.GetAvailableTranslations(domain);
        wxArrayString languages;
        languages.Add("ja");
        return languages;
    }

private:
    wxFileTranslationsLoader files_;
};

void install_wx_catalog() {
    auto* translations = new wxTranslations;
    translations->SetLoader(new SuiteCatalogLoader);
    translations->SetLanguage("ja");
    // The catalogue added last is looked in first: the suite's labels over the toolkit's.
    translations->AddStdCatalog();
    translations->AddCatalog(kButtonDomain);
    wxTranslations::Set(translations);
}

// ---- GTK: its stock items, and the buttons of its own dialogs ----
// wx brings GTK into the process; the few calls needed here are looked up in it at run time,
// so the suite builds without GTK's headers. Without them nothing happens.

using detail::GType;
using detail::gtk_call;
struct GtkStockItem {
    const char* stock_id;
    const char* label;
    int modifier;
    unsigned keyval;
    const char* translation_domain; // none: the label is shown as given
};
using EmissionHook = int (*)(void* hint, unsigned n_values, const void* values, void* data);

struct Gtk {
    GType (*button_type)() = gtk_call<GType (*)()>("gtk_button_get_type");
    GType (*label_type)() = gtk_call<GType (*)()>("gtk_label_get_type");
    GType (*container_type)() = gtk_call<GType (*)()>("gtk_container_get_type");
    GType (*widget_type)() = gtk_call<GType (*)()>("gtk_widget_get_type");
    int (*is_a)(void*, GType) = gtk_call<int (*)(void*, GType)>("g_type_check_instance_is_a");
    void* (*class_ref)(GType) = gtk_call<void* (*)(GType)>("g_type_class_ref");
    unsigned (*signal_lookup)(const char*, GType) = gtk_call<unsigned (*)(const char*, GType)>("g_signal_lookup");
    unsigned long (*add_emission_hook)(unsigned, unsigned, EmissionHook, void*, void*) =
        gtk_call<unsigned long (*)(unsigned, unsigned, EmissionHook, void*, void*)>("g_signal_add_emission_hook");
    void* (*value_get_object)(const void*) = gtk_call<void* (*)(const void*)>("g_value_get_object");
    const char* (*button_get_label)(void*) = gtk_call<const char* (*)(void*)>("gtk_button_get_label");
    void (*button_set_label)(void*, const char*) = gtk_call<void (*)(void*, const char*)>("gtk_button_set_label");
    int (*button_get_use_stock)(void*) = gtk_call<int (*)(void*)>("gtk_button_get_use_stock");
    const char* (*label_get_text)(void*) = gtk_call<const char* (*)(void*)>("gtk_label_get_text");
    void* (*container_get_children)(void*) = gtk_call<void* (*)(void*)>("gtk_container_get_children");
    void (*list_free)(void*) = gtk_call<void (*)(void*)>("g_list_free");
    int (*widget_get_visible)(void*) = gtk_call<int (*)(void*)>("gtk_widget_get_visible");
    void (*stock_add_static)(const GtkStockItem*, unsigned) =
        gtk_call<void (*)(const GtkStockItem*, unsigned)>("gtk_stock_add_static");

    bool usable() const {
        return button_type && label_type && container_type && widget_type && is_a && class_ref && signal_lookup &&
               add_emission_hook && value_get_object && button_get_label && button_set_label &&
               button_get_use_stock && label_get_text && container_get_children && list_free && widget_get_visible && stock_add_static;
    }
};

const Gtk& gtk() {
    static const Gtk calls;
    return calls;
}

struct GList {
    void* data;
    GList* next;
    GList* prev;
};

// Every button GTK realizes passes here once: one of its own English labels becomes ours.
int relabel_button(void*, unsigned, const void* values, void*) {
    const Gtk& g = gtk();
    void* widget = g.value_get_object(values);
    if (!widget || !g.is_a(widget, g.button_type()) || g.button_get_use_stock(widget)) return 1;
    const char* label = g.button_get_label(widget);
    if (!label) return 1;
    for (const Label& l : labels) {
        if (std::strcmp(label, l.gtk_own) == 0) {
            g.button_set_label(widget, l.text());
            break;
        }
    }
    return 1; // stay installed
}

void install_gtk_labels() {
    const Gtk& g = gtk();
    if (!g.usable()) return;
    static const std::vector<GtkStockItem> items = [] {
        std::vector<GtkStockItem> v;
        for (const Label& l : labels)
            if (l.gtk_stock) v.push_back({l.gtk_stock, l.text(), 0, 0, nullptr});
        return v;
    }();
    g.stock_add_static(items.data(), static_cast<unsigned>(items.size()));
    // The class must exist before its signal can be looked up.
    g.class_ref(g.button_type());
    if (unsigned realize = g.signal_lookup("realize", g.widget_type()))
        g.add_emission_hook(realize, 0, relabel_button, nullptr, nullptr);
}

template <typename Visit> void for_each_child(void* widget, Visit visit) {
    const Gtk& g = gtk();
    if (!g.is_a(widget, g.container_type())) return;
    void* children = g.container_get_children(widget);
    for (auto* item = static_cast<GList*>(children); item; item = item->next)
        visit(item->data);
    g.list_free(children);
}

// The text of the labels inside a widget, as drawn (mnemonic marks gone).
void collect_label_text(void* widget, wxString& text) {
    const Gtk& g = gtk();
    if (g.is_a(widget, g.label_type())) text += wxString::FromUTF8(g.label_get_text(widget));
    for_each_child(widget, [&](void* child) { collect_label_text(child, text); });
}

void collect_button_texts(void* widget, std::vector<wxString>& out) {
    // A hidden button (a dialog's unused Help) shows nothing.
    if (!gtk().widget_get_visible(widget)) return;
    if (gtk().is_a(widget, gtk().button_type())) {
        // A stock item's label or the one set: either way a label inside the button.
        wxString text;
        collect_label_text(widget, text);
        out.push_back(text);
        return;
    }
    for_each_child(widget, [&](void* child) { collect_button_texts(child, out); });
}

} // namespace

wxString button_label(int wx_id) {
    if (wx_id == wxID_ANY) return {};
    for (const Label& l : labels)
        if (l.id == wx_id) return wxString::FromUTF8(l.text());
    return {};
}

void install_button_labels() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        install_wx_catalog();
        install_gtk_labels();
    });
}

std::vector<wxString> shown_button_texts(wxWindow* window) {
    std::vector<wxString> texts;
    if (window && window->GetHandle() && gtk().usable()) collect_button_texts(window->GetHandle(), texts);
    return texts;
}

} // namespace platform::ui
