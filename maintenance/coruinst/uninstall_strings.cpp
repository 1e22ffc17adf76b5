#include "uninstall_strings.h"

#include <platform/text_encoding.h>

namespace coruinst {

namespace {

struct Entry {
    int id;
    const char* text;
};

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
    {32018, "このアンインストーラは、インストールされたフォルダからは実行できません。\r\nCUNINST.EXEを他のフォルダに移動"
            "した上で実行してください。"},
    {32019, "このコンピュータには、Corvane 相場アプリケーションはインストールされていません。"},
    {32021, "インストールの記録にあるフォルダ %1 は、このアンインストーラのあるフォルダ %2 と異なります。インストール"
            "したフォルダが移動されています。\r\n何も削除せずに終了します。次のコマンドで移動先のインストールを修復してから"
            "、もう一度実行してください。\r\n%2/bin/corvane-install %2"},
    {32022, "インストールの記録が利用者のデータまたはフォルダを指しているため、何も削除せずに終了します。\r\n%1"},
    {32023, "インストールの記録のファイルが、インストールで作られていないリンク %1 を経由しているため、何も削除せずに終了"
            "します。"},
    {61228, "以前のバージョンの相場アプリケーションメニューが動作中です。\r\n相場アプリケーションメニューを終了してから、"
            "再度インストールを行ってください。"},
};

} // namespace

std::string uninstall_string(int id) {
    for (const Entry& e : kStrings)
        if (e.id == id) return e.text;
    return {};
}

std::string uninstall_string(int id, const std::string& path1, const std::string& path2) {
    std::string text = uninstall_string(id);
    const std::string paths[] = {platform::text::utf8_to_cp932(path1), platform::text::utf8_to_cp932(path2)};
    for (std::string::size_type at = text.find('%'); at != std::string::npos && at + 1 < text.size();
         at = text.find('%', at)) {
        if (text[at + 1] != '1' && text[at + 1] != '2') {
            ++at;
            continue;
        }
        const std::string& path = paths[text[at + 1] - '1'];
        text.replace(at, 2, path);
        at += path.size();
    }
    return text;
}

} // namespace coruinst
