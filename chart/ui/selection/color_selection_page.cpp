/*
 * Builds the pen page from wxWidgets controls and joins it to the logic in ColorSelection.
 * CreateControls lays out one group per pen from a table, registers the controls by id, then binds
 * the events, attaches the controls and sets the callbacks. An event reaches a handler as a
 * control id, the handler changes the pen and calls redraw, and the refreshed sample window asks
 * Sample what to paint. The arrows skip the bound events and call OnSpin themselves.
 */
#include "selection/color_selection_page.h"

#include "common/selection/control_builder.h"
#include "common/selection/selection_dialog.h"

#include <platform/ui/wx_text.h>

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/statbox.h>

#include <algorithm>
#include <functional>

namespace chart::selection {

using common::selection::box_caption;
using common::selection::ControlBuilder;

using namespace color_ids;

namespace {

// Unpacks from the low byte up: 0x00804020 becomes red 0x20, green 0x40 and blue 0x80.
wxColour to_colour(Colorref c) {
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The reverse of to_colour: red 0x20, green 0x40 and blue 0x80 give 0x00804020. Alpha has no place
// in a Colorref and is dropped.
Colorref to_colorref(const wxColour& c) {
    return static_cast<Colorref>(c.Red()) | static_cast<Colorref>(c.Green()) << 8 |
           static_cast<Colorref>(c.Blue()) << 16;
}

// A sample: the pen's line across the middle, nothing while disabled.
class PenSampleWindow : public wxWindow {
public:
    // Only a reference to the page is kept, so the page must live as long as this window can
    // paint.
    PenSampleWindow(wxWindow* parent, const ColorSelection& page, int sampleId)
        : wxWindow(parent, sampleId, wxDefaultPosition, wxSize(80, 24), wxBORDER_SUNKEN), page_(page),
          sampleId_(sampleId) {
        // With this style the toolkit leaves the background to OnPaint, which therefore has to
        // clear the whole area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &PenSampleWindow::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        PenSample sample = page_.Sample(sampleId_);
        // The return comes after Clear, so a pen that has just become automatic leaves an empty
        // sample and not its old line.
        if (!IsThisEnabled() || !sample.line) return;
        wxSize size = GetClientSize();
        dc.SetPen(wxPen(to_colour(sample.colour), sample.width, wxPENSTYLE_SOLID));
        dc.DrawLine(0, size.y / 2, size.x, size.y / 2);
    }

    const ColorSelection& page_;
    int sampleId_;
};

// The up-down arrows beside a width's edit, one above the other: a click on either moves the
// width by one. Drawn here rather than a toolkit spin button, whose GTK form carries an entry of
// its own, laid out zero pixels wide, holding a second number and taking the keyboard.
class SpinArrows : public wxWindow {
public:
    // step: called with +1 (the upper arrow) or -1.
    SpinArrows(wxWindow* parent, wxWindowID id, std::function<void(int)> step)
        : wxWindow(parent, id, wxDefaultPosition, wxSize(16, 20), wxBORDER_NONE), step_(std::move(step)) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &SpinArrows::OnPaint, this);
        // The upper half steps up and the lower half down: at a height of 20, y 0 to 9 gives +1
        // and 10 to 19 gives -1. The pressed half is remembered until the release, for OnPaint to
        // fill it.
        auto press = [this](wxMouseEvent& event) {
            pressed_ = event.GetY() < GetClientSize().y / 2 ? +1 : -1;
            Refresh();
            if (step_) step_(pressed_);
        };
        Bind(wxEVT_LEFT_DOWN, press);
        // A quick second click is a double click on GTK: it steps again.
        Bind(wxEVT_LEFT_DCLICK, press);
        auto release = [this](wxMouseEvent& event) {
            event.Skip();
            pressed_ = 0;
            Refresh();
        };
        Bind(wxEVT_LEFT_UP, release);
        // The button may be let go outside the window, where no button-up arrives here; without
        // this binding the arrow would stay drawn as pressed.
        Bind(wxEVT_LEAVE_WINDOW, release);
    }

    // The edit beside holds the keyboard.
    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.Clear();
        const wxSize size = GetClientSize();
        const wxColour edge = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        const wxColour arrow = wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
        for (int direction : {+1, -1}) {
            const int top = direction > 0 ? 0 : size.y / 2;
            // The lower half takes what the division leaves, so a height of 21 splits into 10 and
            // 11 with no row undrawn.
            const wxRect half(0, top, size.x, direction > 0 ? size.y / 2 : size.y - size.y / 2);
            dc.SetPen(wxPen(edge));
            dc.SetBrush(pressed_ == direction ? wxBrush(edge) : *wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(half);
            const int cx = half.x + half.width / 2, cy = half.y + half.height / 2;
            // The arrow scales with the smaller side of its half but never goes below 2. For a 16
            // by 10 half, w is 10 / 3 = 3.
            const int w = std::max(2, std::min(half.width, half.height) / 3);
            // Two base corners and a tip, turned over by direction. With w 3 and the upper centre
            // at (8, 5), they are (5, 6), (11, 6) and (8, 3); in the lower half, centred at (8,
            // 15), the tip points down to (8, 17).
            const wxPoint points[] = {{cx - w, cy + direction * w / 2}, {cx + w, cy + direction * w / 2},
                                      {cx, cy - direction * w / 2 - direction}};
            dc.SetPen(wxPen(arrow));
            dc.SetBrush(wxBrush(arrow));
            dc.DrawPolygon(3, points);
        }
    }

    std::function<void(int)> step_;
    int pressed_ = 0;
};

} // namespace

ColorSelectionPage::ColorSelectionPage(std::string caption)
    : PropertyPage(caption.empty() ? std::string("色") : std::move(caption)) {}

void ColorSelectionPage::CreateControls() {
    ControlBuilder make(this, controls_);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // One row for each pen. The access keys must differ between the rows, since both groups share
    // the page: T, W and C for the screen, M, D and L for printing.
    struct Group {
        const char* title;
        int automatic, widthLabel, width, spin, colour, sampleLabel, sample;
        const char *automaticText, *widthText, *colourText;
    } groups[] = {
        {"画面", ScreenAutomatic, ScreenWidthLabel, ScreenWidth, ScreenSpin, ScreenColour, ScreenSampleLabel,
         ScreenSample, "自動(&T)", "幅(&W):", "色選択(&C)..."},
        {"印刷", PrintAutomatic, PrintWidthLabel, PrintWidth, PrintSpin, PrintColour, PrintSampleLabel, PrintSample,
         "自動(&M)", "幅(&D):", "色選択(&L)..."},
    };
    for (const Group& g : groups) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, platform::ui::to_wx(g.title));
        box->Add(make.Check(g.automatic, g.automaticText), 0, wxALL, 4);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(make.Label(g.widthLabel, g.widthText), 0, wxALIGN_CENTER_VERTICAL);
        auto* width = make.Edit(g.width);
        width->SetMinSize(wxSize(40, -1));
        // Copied into the lambda by value, because the arrows are clicked long after the groups
        // table is gone.
        row->Add(width, 0, wxLEFT, 4);
        // The arrows keep no value of their own: each moves the edit's width by one.
        const int spinId = g.spin;
        auto* spin = new SpinArrows(this, common::instrument::WxDialogControls::WindowId(g.spin),
                                    [this, spinId](int direction) { OnSpin(spinId, direction); });
        controls_.add(g.spin, spin);
        row->Add(spin, 0, wxLEFT | wxEXPAND, 2);
        row->Add(make.Button(g.colour, g.colourText), 0, wxLEFT, 12);
        box->Add(row, 0, wxALL, 4);
        auto* sampleRow = new wxBoxSizer(wxHORIZONTAL);
        sampleRow->Add(make.Label(g.sampleLabel, "見本:"), 0, wxALIGN_CENTER_VERTICAL);
        auto* sample = new PenSampleWindow(this, *this, g.sample);
        // The sample is not made by ControlBuilder, so it is registered here; redraw finds its
        // window through this entry.
        controls_.add(g.sample, sample);
        sampleRow->Add(sample, 1, wxLEFT | wxEXPAND, 4);
        box->Add(sampleRow, 0, wxALL | wxEXPAND, 4);
        top->Add(box, 0, wxALL | wxEXPAND, 6);
    }
    SetSizerAndFit(top);

    // An event that arrives before Attach is ignored, because the handlers return while
    // ColorSelection has no controls.
    controls_.bind(this, {[this](int id) { OnTextChanged(id); }, {}, [this](int id) { OnClicked(id); }, {}});
    Attach(controls_);
    boxCaption = box_caption();
    // Refresh only marks the window for painting, so Sample is read later, once the handler has
    // stored the new value. An id with no window is passed over.
    redraw = [this](int id) {
        if (wxWindow* w = controls_.window(id)) w->Refresh();
    };
    chooseColour = [this](Colorref current) -> std::optional<Colorref> {
        wxColourData data;
        data.SetColour(to_colour(current));
        wxColourDialog dialog(this, &data);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        // The choice is read from the dialog, which works on its own copy; data still holds the
        // colour it was opened with.
        return to_colorref(dialog.GetColourData().GetColour());
    };
}

// Must run after CreateControls, since OnInitDialog uses the attached controls without checking
// for them.
void ColorSelectionPage::OnInitPage() {
    ColorSelection::OnInitDialog();
}

} // namespace chart::selection
