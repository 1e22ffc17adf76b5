// The longest display period over a calendar of 3000 weekdays (2000-01-03 to 2011-07-01).
#include "rules/zoom_rules.h"

#include "core/docs/text_sink.h"

#include "common/instrument/control_model.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace {

using namespace morvid::zoom_ids;

// The limit is 2560 trading days, ten times the 256 days of the one-year choice.
TEST(LongestPeriod, TenYearsOfTradingDaysFitOneMoreIsRefused) {
    const morvid::TradingCalendar& calendar = morvid::DatabaseCalendar();
    const int newest = calendar.newest_position();
    // The longest case reaches back exactly to the oldest day: newest - 3000 + 1. A shorter
    // calendar would give it a position before the first day.
    ASSERT_EQ(newest - calendar.oldest_position() + 1, 3000);
    struct Case {
        int days;
        bool accepted;
    } cases[] = {{2560, true}, {2561, false}, {3000, false}};
    for (const Case& c : cases) {
        common::instrument::ControlModel model;
        for (int id : {ThreeMonths, SixMonths, OneYear, Custom, From, To})
            model.add(id);
        morvid::ZoomRules rules(model, calendar, "MorvidFutures");
        // 100 matches none of the fixed choices, so the dialog opens on the custom period and uses
        // the date fields.
        rules.period = 100;
        rules.OnInitDialog();
        // Both end days count, hence the + 1. Only the from date is typed; the to date stays at
        // the newest day OnInitDialog filled in.
        const ledra::Date from = calendar.date(newest - c.days + 1);
        model.type(From, morvid::ShortDateText(from.year(), from.month(), from.day()));
        // The focus starts on the other field, so finding it on From after a refusal shows that
        // OnOK moved it.
        model.focus(To);
        testing_support::MessageBoxRecorder boxes;
        EXPECT_EQ(rules.OnOK(), c.accepted) << c.days;
        if (c.accepted) {
            EXPECT_EQ(rules.period, c.days);
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "1つのチャートに表示できる期間は最長10年です。");
        EXPECT_EQ(model.focused(), From);
    }
}

} // namespace
