#pragma once
// The window of a kind the program does not draw yet (the charts, the monthly bar charts and the
// signal search's table): it says so, under the window's title.
#include <platform/ui/view.h>

#include <string>

namespace corspr {

inline constexpr const char* StandInText = "このｳｨﾝﾄﾞｳの表示は準備中です。";

class StandInView : public platform::ui::View {
public:
    explicit StandInView(std::string what) : what_(std::move(what)) {}
    void OnDraw(platform::ui::Canvas& canvas) override;

private:
    std::string what_;
};

} // namespace corspr
