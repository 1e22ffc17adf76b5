/*
 * Describes the ledgers' context menus as lists of commands and texts, and turns such a list into
 * a working menu on a table's window. The popup is built anew at each opening, so the enabled and
 * checked callbacks are asked for the state of that moment. The command handlers, in contrast, are
 * bound once, for the commands in the list at that time, and pass each choice to the window's
 * run_command.
 */
#include "ledgers/ledger_context_menu.h"

#include "search/option_doc.h"
#include "search/option_table.h"
#include "search/spread_doc.h"
#include "search/spread_table.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/wx_text.h>

#include <wx/menu.h>

#include <memory>

namespace chart {

// No item here is a radio item, so the `checked` callback stays empty.
LedgerContextMenu OptionLedgerMenu(std::function<bool(int)> enabled) {
    return {OptionTable::kContextMenu,
            {{OptionDoc::kCommandNextDay, "翌日(&N)"},
             {OptionDoc::kCommandPreviousDay, "前日(&P)"},
             {OptionDoc::kCommandGoToDate, "指定日(&D)..."},
             {0, ""},
             {OptionTable::kCommandChart, "チャート(&R)"}},
            std::move(enabled),
            {}};
}

LedgerContextMenu SpreadLedgerMenu(std::function<bool(int)> enabled, std::function<bool(int)> checked) {
    return {SpreadTable::kContextMenu,
            {{SpreadDoc::kCommandBlockView, "ブロック(&B)", true},
             {SpreadDoc::kCommandLeg1View, "銘柄&1終値", true},
             {SpreadDoc::kCommandLeg2View, "銘柄&2終値", true},
             {0, ""},
             {SpreadDoc::kCommandNextDay, "翌日(&N)"},
             {SpreadDoc::kCommandPreviousDay, "前日(&P)"},
             {SpreadDoc::kCommandGoToDate, "指定日(&D)..."},
             {0, ""},
             {SpreadDoc::kCommandRatio, "取引比率(&A)..."},
             {SpreadDoc::kCommandSwap, "銘柄交換(&X)"},
             {0, ""},
             {SpreadTable::kCommandChart, "チャート(&R)"}},
            std::move(enabled),
            std::move(checked)};
}

// Call this once per window: a second call would add another right-press handler beside the first,
// and the cell would be selected twice.
void BindLedgerContextMenu(platform::ui::ViewWindow& window, LedgerContextMenu menu) {
    // The popup handler runs long after this function returns, so it shares ownership of the menu.
    auto shared = std::make_shared<LedgerContextMenu>(std::move(menu));
    platform::ui::ViewWindow* target = &window;
    window.Bind(wxEVT_RIGHT_DOWN, [target](wxMouseEvent& event) {
        if (target->view()) target->view()->OnLButtonDown(platform::ui::MkLButton, {event.GetX(), event.GetY()});
        // Without Skip the press would end here and the toolkit's own handling of it would not
        // follow.
        event.Skip();
    });
    window.Bind(wxEVT_CONTEXT_MENU, [target, shared](wxContextMenuEvent& event) {
        platform::ui::CommandMenu popup;
        for (const LedgerMenuItem& item : shared->items) {
            // Separators are dealt with first, so the callbacks are not asked about command 0.
            if (item.command == 0) {
                popup.append_separator();
                continue;
            }
            // Radio items are shown as check items; without a `checked` callback they appear
            // unmarked. Keeping just one marked is up to that callback.
            if (item.radio)
                popup.append_check(item.command, platform::ui::to_wx(item.text),
                                   shared->checked && shared->checked(item.command));
            else
                popup.append(item.command, platform::ui::to_wx(item.text));
            if (shared->enabled) popup.enable(item.command, shared->enabled(item.command));
        }
        target->PopupMenu(popup.get(), platform::ui::context_menu_point(*target, event));
    });
    for (const LedgerMenuItem& item : shared->items) {
        if (item.command == 0) continue;
        // The command is copied into the handler, since wx_id gives the toolkit's number for it
        // and run_command needs the original one.
        window.Bind(
            wxEVT_MENU, [target, command = item.command](wxCommandEvent&) { target->run_command(command); },
            platform::ui::wx_id(item.command));
    }
}

} // namespace chart
