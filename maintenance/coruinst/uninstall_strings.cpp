/*
 * Holds the uninstaller's Japanese texts in one constant table and turns an id into finished CP932
 * text. The plain lookup feeds both substituting functions, which work on their own copy of the
 * string. Paths come in as UTF-8 and are converted before insertion, while the table's texts and
 * the reasons go in unconverted. Reasons for failed removals come from an errno value put into
 * words here.
 */
#include "uninstall_strings.h"

#include <platform/text_encoding.h>

#include <cerrno>

namespace coruinst {

namespace {

struct Entry {
    int id;
    const char* text;
};

// The ids have gaps, so they are searched for, not used as indexes. The dialog adds its status to
// 32000, so 32000 to 32007 must keep matching statuses 0 to 7: status 6 shows 32006.
constexpr Entry kStrings[] = {
    {32000, "このアンインストーラを実行すると、このコンピュータ用にセットアップされているすべてのCorvane "
            "相場アプリケーションを一括削除します。\r\n続行する場合はOKボタンを、キャンセルする場合はキャンセルボタン"
            "を押してください。"},
    {32001, "Corvane 相場アプリケーション用のActiveXコントロールの登録を解除しています..."},
    {32002, "Corvane 相場アプリケーションが共有していたすべてのシステムファイルをアンインストールしています..."},
    {32003, "Corvane 相場アプリケーション用のすべてのショートカットを削除しています..."},
    {32004, "Corvane 相場アプリケーション用のすべてのファイルを削除しています..."},
    {32005, "Corvane 相場アプリケーション用のすべてのレジストリを削除しています..."},
    {32006, "Corvane 相場アプリケーションのアンインストールを終了しました。"},
    {32007, "Corvane 相場アプリケーションのアンインストールを終了しました。いくつかの項目で完全な削除ができませんでした"
            "が、システムに大きな影響は与えません。"},
    {32016, "アンインストールの実行を中断しました。"},
    {32017, "本当にアンインストールを実行してよろしいですか？"},
    {32018,
     "このアンインストーラは、インストールされたフォルダからは実行できません。\r\nCUNINST.EXEを他のフォルダに移動"
     "した上で実行してください。"},
    {32019, "このコンピュータには、Corvane 相場アプリケーションはインストールされていません。"},
    {32021,
     "インストールの記録にあるフォルダ %1 は、このアンインストーラのあるフォルダ %2 と異なります。インストール"
     "したフォルダが移動されています。\r\n何も削除せずに終了します。次のコマンドで移動先のインストールを修復してから"
     "、もう一度実行してください。\r\n%3"},
    {32022, "インストールの記録が利用者のデータまたはフォルダを指しているため、何も削除せずに終了します。\r\n%1"},
    {32023,
     "インストールの記録のファイルが、インストールで作られていないリンク %1 を経由しているため、何も削除せずに終了"
     "します。"},
    {32024, "インストールの記録 %1 を読むことができないため、何も削除せずに終了します。"},
    {32025,
     "インストールの記録にあるフォルダ %1 は、インストールで作られたものとして記録されていないため、何も削除せずに"
     "終了します。"},
    {32030, "削除できませんでした（%2）: %1"},
    {32031, "インストールの後で追加されたため残しました: %1"},
    {32032, "インストールの後で変更されたため残しました: %1"},
    {32033, "このインストールのものではないため残しました: %1"},
    {32034, "登録を解除できませんでした（%2）: %1"},
    {32035, "利用者のデータのため残しました: %1"},
    {32036, "残した項目を含むため残しました: %1"},
    {32037, "インストールの前からあったフォルダのため残しました: %1"},
    {32038, "インストールの後で作り直されたフォルダのため残しました: %1"},
    {32039, "プログラムグループの名前が正しくないため残しました: %1"},
    {32040, "プログラムグループに残る項目があるため残しました: %1"},
    {61228,
     "以前のバージョンの相場アプリケーションメニューが動作中です。\r\n相場アプリケーションメニューを終了してから、"
     "再度インストールを行ってください。"},
};

} // namespace

std::string uninstall_string(int id) {
    for (const Entry& e : kStrings)
        if (e.id == id) return e.text;
    // An unknown id gives an empty text, and item_line then returns an empty line without the
    // path.
    return {};
}

std::string uninstall_string(int id, const std::string& path1, const std::string& path2, const std::string& path3) {
    std::string text = uninstall_string(id);
    const std::string paths[] = {platform::text::utf8_to_cp932(path1), platform::text::utf8_to_cp932(path2),
                                 platform::text::utf8_to_cp932(path3)};
    // A byte search is enough: the second byte of a CP932 character is 0x40 or above, so it can't
    // be '%' (0x25).
    for (std::string::size_type at = text.find('%'); at != std::string::npos && at + 1 < text.size();
         at = text.find('%', at)) {
        if (text[at + 1] < '1' || text[at + 1] > '3') {
            ++at;
            continue;
        }
        // The digit picks the path: "%2" gives '2' - '1' = 1, which is path2. A path left out
        // replaces its mark with nothing.
        const std::string& path = paths[text[at + 1] - '1'];
        text.replace(at, 2, path);
        // Continues behind the inserted path, so a folder name that itself contains "%1" is not
        // expanded.
        at += path.size();
    }
    return text;
}

std::string item_line(int id, const std::string& path, const std::string& reason) {
    std::string text = uninstall_string(id);
    // The reason goes in before the path; the other way round, a "%2" within a file name could be
    // taken for the mark.
    if (auto at = text.find("%2"); at != std::string::npos) text.replace(at, 2, reason);
    if (auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, platform::text::utf8_to_cp932(path));
    return text;
}

std::string error_text(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "権限がありません";
    case EBUSY:
        return "使用中です";
    case EROFS:
        return "読み取り専用です";
    // POSIX lets rmdir report a folder that still has entries with either code.
    case ENOTEMPTY:
    case EEXIST:
        return "フォルダが空ではありません";
    case EISDIR:
        return "フォルダです";
    case ENOTDIR:
        return "フォルダがあるべき所にファイルがあります";
    case ELOOP:
        return "リンクを経由しています";
    case EIO:
        return "読み書きの誤りです";
    default:
        return "エラー番号 " + std::to_string(error);
    }
}

} // namespace coruinst
