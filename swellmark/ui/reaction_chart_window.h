#pragma once
// APPEAR, the bar graph of the over-reaction scan by trading day: the number of stocks with an
// over-reaction on each trading day of the reference stock, 300 days a screen with a scroll bar.
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture_box.h"
#include "forms/scroll_bar.h"

#include <engine/occurrence_chart.h>

#include <memory>

namespace swellmark {

class Frame;

class ReactionChartWindow : public forms::Form {
public:
    explicit ReactionChartWindow(Frame& frame);

protected:
    void on_load() override;

private:
    void scrolled(bool write_back);
    void draw();

    Frame& frame_;
    std::unique_ptr<OccurrenceChart> chart_;
    forms::Label* label1_;
    forms::PictureBox* picture1_;
    forms::ScrollBar* hscroll1_;
};

} // namespace swellmark
