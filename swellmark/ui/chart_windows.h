#pragma once
// The candlestick and wave result windows (analyses 1 to 8): a read-out row of labels and text
// fields over a picture box, a scroll bar for the day charts, and the four result buttons. The
// drawing and the rules live in the core's charts; these windows only bind their controls.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture_box.h"
#include "forms/scroll_bar.h"
#include "result_buttons.h"

#include <engine/day_chart.h>
#include <engine/histogram_chart.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace swellmark {

class Frame;

// A label of a window: its number (LabelN), place, text and colour.
struct LabelDesign {
    int number;
    forms::Twips place;
    const char* text;
    forms::Colorref color;
};

// A text field of the read-out or the statistics: its number (TextN), place and alignment.
struct FieldDesign {
    int number;
    forms::Twips place;
    forms::Alignment alignment = forms::Alignment::Left;
};

struct ChartWindowDesign {
    const char* name;
    int width, height;
    std::vector<LabelDesign> labels; // besides Label1, the stock
    forms::Twips stock_label;
    std::vector<FieldDesign> fields;
    forms::Twips picture;
    ResultButtonPlaces buttons;
    const char* end_caption = "終　　　了";
};

// A day chart with its scroll bar and mouse read-out.
class DayChartWindow : public forms::Form {
public:
    using MakeChart = std::function<std::unique_ptr<DayChart>(SwellState&)>;
    // `legends`: texts of the labels that depend on the parameters (LabelN -> text), set at load.
    using Legends = std::function<std::vector<std::pair<int, std::string>>(const DayChart&)>;

    DayChartWindow(Frame& frame, const ChartWindowDesign& design, const forms::Twips& scroll_place, MakeChart make,
                   Legends legends = {});

    DayChart* chart() const { return chart_.get(); }

protected:
    void on_load() override;

private:
    void scrolled(bool write_back);
    void show_readout();

    Frame& frame_;
    MakeChart make_;
    Legends legends_;
    std::unique_ptr<DayChart> chart_;
    forms::Label* stock_;
    std::map<int, forms::Label*> labels_;
    std::vector<std::pair<int, forms::Label*>> fields_;
    forms::PictureBox* picture_;
    forms::ScrollBar* scroll_;
};

// A histogram with its statistics; no scroll bar, no read-out.
class HistogramWindow : public forms::Form {
public:
    using MakeChart = std::function<HistogramChart(SwellState&)>;
    // `heading`: Label1's text at load.
    using Heading = std::function<std::string(const SwellState&)>;

    HistogramWindow(Frame& frame, const ChartWindowDesign& design, MakeChart make, Heading heading,
                    NextStock next = NextStock::Following);

protected:
    void on_load() override;

private:
    Frame& frame_;
    MakeChart make_;
    Heading heading_;
    forms::Label* stock_;
    std::vector<forms::Label*> fields_;
    forms::PictureBox* picture_;
    std::optional<HistogramChart> chart_; // drawn again when the picture takes a new size
};

// Defines ROSOKA, ROSOKB, ROSOKC, ROSOKD, TWOREA, TWOREB, TWOREC and TWORED.
void define_chart_windows(Frame& frame);

} // namespace swellmark
