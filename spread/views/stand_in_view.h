#pragma once
// The window of a template handed a document it cannot show (never meant to happen: every window
// kind has its own view): it says so, under the window's title, rather than showing nothing.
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
