#include "gtk_calls.h"

#include <platform/ui/japanese_face.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/dcmemory.h>
#include <wx/fontenum.h>

#include <cmath>
#include <limits>
#include <map>

namespace platform::ui {
namespace {

struct FaceKind {
    bool proportional = true;
    bool mincho = false;
    bool operator<(const FaceKind& other) const {
        return proportional != other.proportional ? proportional < other.proportional : mincho < other.mincho;
    }
};

// What a stored face was on Windows: "Ｐ" (or "P", "UI") names the proportional faces, "明朝" the
// Mincho ones; a face of another script is shown in the proportional Gothic.
FaceKind kind_of(const wxString& face) {
    const wxString fixed_markers[] = {to_wx("ゴシック"), to_wx("明朝"), "Gothic",
                                      "Mincho", "Courier", "Mono", "Fixed", "Terminal"};
    FaceKind kind;
    for (const wxString& marker : fixed_markers)
        if (face.Contains(marker)) kind.proportional = false;
    if (face.Contains(to_wx("Ｐ")) || face.Contains("P") || face.Contains("UI")) kind.proportional = true;
    kind.mincho = face.Contains(to_wx("明朝")) || face.Contains("Mincho");
    return kind;
}

// Japanese faces Debian ships; on a tie of measurements the earlier one wins.
const char* const kCandidates[] = {
    "IPAPGothic",   "IPAGothic",   "TakaoPGothic",  "TakaoGothic",  "Ume P Gothic",     "Ume Gothic",
    "VL PGothic",   "VL Gothic",   "IPAexGothic",   "BIZ UDPGothic", "BIZ UDGothic",    "Noto Sans CJK JP",
    "Noto Sans Mono CJK JP", "IPAPMincho", "IPAMincho", "TakaoPMincho", "TakaoMincho", "Ume P Mincho",
    "Ume Mincho",   "IPAexMincho", "Noto Serif CJK JP",
};

// The face the windows were laid out for, at a 12-pixel em.
constexpr double kEmPixels = 12;
constexpr double kLinePixels = 13;
constexpr double kProportionalSamplePixels = 225; // kana narrower than the em
constexpr double kFixedSamplePixels = 22 * kEmPixels;
const char* const kSample = "立会日数を入れ、ＯＫを左クリックしてください";

bool is_mincho(const wxString& face) {
    return face.Contains("Mincho") || face.Contains("Serif");
}

// How far a face is from the laid-out one, in pixels of the 12-pixel em: the line height, the
// sample's width and a wrong family (a Gothic shown for a Mincho or the other way) weigh alike.
double distance(const wxString& face, FaceKind kind) {
    wxMemoryDC measuring;
    measuring.SetFont(wxFont(wxFontInfo(kEmPixels * 72 / 96).FaceName(face)));
    const double line = measuring.GetCharHeight();
    const double width = measuring.GetTextExtent(to_wx(kSample)).x;
    const double target = kind.proportional ? kProportionalSamplePixels : kFixedSamplePixels;
    const double family = is_mincho(face) != kind.mincho ? 2 * kEmPixels : 0;
    return std::abs(line - kLinePixels) + std::abs(width - target) + family;
}

wxString closest_face(FaceKind kind) {
    wxString best;
    double best_distance = std::numeric_limits<double>::max();
    for (const char* candidate : kCandidates) {
        if (!wxFontEnumerator::IsValidFacename(candidate)) continue;
        const double d = distance(candidate, kind);
        if (d < best_distance) {
            best = candidate;
            best_distance = d;
        }
    }
    return best;
}

} // namespace

wxString installed_face(const wxString& stored_face) {
    // Views set their font at every paint: each face is looked up once.
    static std::map<wxString, wxString> known;
    static std::map<FaceKind, wxString> chosen;
    auto it = known.find(stored_face);
    if (it != known.end()) return it->second;
    wxString face = stored_face;
    if (face.empty() || !wxFontEnumerator::IsValidFacename(face)) {
        const FaceKind kind = kind_of(stored_face);
        auto made = chosen.find(kind);
        if (made == chosen.end()) made = chosen.emplace(kind, closest_face(kind)).first;
        face = made->second;
    }
    known.emplace(stored_face, face);
    return face;
}

void use_chosen_face_for_controls() {
    const wxString face = installed_face(to_wx("ＭＳ Ｐゴシック"));
    if (face.empty()) return;
    // The controls' face is GTK's setting; wx reads its default GUI font from it too. A Pango
    // description: the family list ends at the comma, so a face named like a style stays whole.
    using DefaultSettings = void* (*)();
    using SetProperty = void (*)(void* object, const char* name, ...);
    const auto default_settings = detail::gtk_call<DefaultSettings>("gtk_settings_get_default");
    const auto set_property = detail::gtk_call<SetProperty>("g_object_set");
    void* settings = default_settings ? default_settings() : nullptr;
    if (!settings || !set_property) return;
    const double points = 12.0 * 72.0 / kLogicalDpi;
    const std::string description = (face + wxString::Format(", %g", points)).utf8_string();
    set_property(settings, "gtk-font-name", description.c_str(), static_cast<const char*>(nullptr));
}

} // namespace platform::ui
