#pragma once
// The framework's own texts that the programs' dialogs show (data exchange and the like), in code
// page 932. Programs add their texts where they need more of the framework's messages.
#include <string>

namespace platform::ui::framework_texts {

// A number edit whose text is not a number.
inline constexpr const char* NotANumber = "数値を入力してください。";
// The status bar's idle text.
inline constexpr const char* Ready = "レディ";
// A document or its window that could not be made.
inline constexpr const char* DocumentCreateFailed = "ドキュメントを作成できませんでした。";
// An integer edit whose text is not an integer.
inline constexpr const char* NotAnInteger = "整数を入力してください。";

// A real as a number edit shows it: 15 significant digits, shortest form.
std::string real_text(double value);

// An integer outside [low, high].
std::string integer_out_of_range(long low, long high);
// A number outside [low, high].
std::string number_out_of_range(double low, double high);
// A text longer than `limit` characters.
std::string text_too_long(int limit);

// A document file that does not exist, cannot be read or written, or is not of the document's
// format. `file` is the path as the user knows it (code page 932).
std::string file_not_found(const std::string& file);
std::string file_read_failed(const std::string& file);
std::string file_write_failed(const std::string& file);
std::string unsupported_format(const std::string& file);
// The question before a modified document closes; `name` is the document's title.
std::string ask_to_save(const std::string& name);
// What the archive of a document read reports, by cause: a file of another kind, a version or
// kind the program does not read, a file that ends too early.
inline constexpr const char* ArchiveBadIndex = "ファイル形式が正しくありません。";
inline constexpr const char* ArchiveBadSchema = "このファイルのバージョンまたは種類には対応していません。";
inline constexpr const char* ArchiveEndOfFile = "ファイルの終わりを越えて読み込もうとしました。";

} // namespace platform::ui::framework_texts
