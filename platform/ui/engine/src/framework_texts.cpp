/*
 * Builds the Japanese message texts for input limits, file errors and the save question, with the
 * caller's values or names placed in front. Numbers that go through a stream use the classic
 * locale, so the user's locale changes neither the decimal point nor the digit grouping.
 */
#include <platform/ui/framework_texts.h>

#include <sstream>

namespace platform::ui::framework_texts {

std::string real_text(double value) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    // Fifteen significant digits keep typed decimals as they were: 0.1 gives "0.1", without binary
    // rounding digits.
    os.precision(15);
    os << value;
    return os.str();
}

std::string integer_out_of_range(long low, long high) {
    return std::to_string(low) + " から " + std::to_string(high) + " までの整数を入力してください。";
}

std::string number_out_of_range(double low, double high) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << low << " から " << high << " までの数値を入力してください。";
    return os.str();
}

std::string text_too_long(int limit) {
    return std::to_string(limit) + " 文字以内で入力してください。";
}

std::string file_not_found(const std::string& file) {
    return file + " が見つかりません。";
}

std::string file_read_failed(const std::string& file) {
    return file + " を読み込み中にエラーが発生しました。";
}

std::string file_write_failed(const std::string& file) {
    return file + " を保存中にエラーが発生しました。";
}

std::string ask_to_save(const std::string& name) {
    return name + " への変更を保存しますか?";
}

std::string unsupported_format(const std::string& file) {
    return file + " は、このプログラムで開けるファイル形式ではありません。";
}

} // namespace platform::ui::framework_texts
