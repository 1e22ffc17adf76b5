/*
 * Keeps the ledger as two lists: fullList with its deals, and shownList with copies of those that
 * pass the filter, together with the shown profit and both counts. Changes made in the shown
 * copies return to fullList through MergeShownList, which pairs the lists by sequence number and
 * so needs fullList numbered 1, 2, 3 in order, as Load and the merge leave it. Load fills fullList
 * and rebuilds the shown list; Store merges first and writes only when every line reads back.
 */
#include "tallybook_doc.h"

#include "ledger_messages.h"
#include "lqp_format.h"

#include <istream>
#include <ostream>

namespace tallybook {

// Rebuilds from fullList alone, so edits still waiting in shownList must be merged before this is
// called or they are lost.
void TallybookDoc::RebuildShownList() {
    totalProfit = 0;
    shownList.clear();
    for (const CDealingData& deal : fullList) {
        if (filter.filterOn && !filter.Matches(deal)) continue;
        shownList.push_back(deal);
        totalProfit = AddProfits(totalProfit, deal.CalcProfit());
    }
    // A filter that hides nothing is switched off, which also happens for an empty ledger, as 0
    // equals 0.
    if (filter.filterOn && shownList.size() == fullList.size()) filter.SetFilterOn(0);
    totalCount = static_cast<int>(fullList.size());
    shownCount = static_cast<int>(shownList.size());
}

void TallybookDoc::MergeShownList() {
    if (!edited) return;
    edited = 0;
    std::vector<CDealingData> output;
    output.reserve(fullList.size() + shownList.size());
    std::vector<std::uint32_t> shownSequence(shownList.size(), 0);
    auto append = [&output](CDealingData deal) {
        deal.sequence = static_cast<std::uint32_t>(output.size() + 1);
        deal.newMark = 0;
        output.push_back(std::move(deal));
    };
    auto appendShown = [&](std::size_t s) {
        append(shownList[s]);
        shownSequence[s] = output.back().sequence;
    };
    std::size_t s = 0;
    // `j` is the sequence number of the next full deal. With full deals 1, 2, 3 and shown deals 1,
    // a new one and 3, the result is 1, the new deal, 2, 3, renumbered 1 to 4.
    for (std::size_t j = 1; j <= fullList.size();) {
        if (s < shownList.size() && shownList[s].newMark) {
            appendShown(s++);
        } else if (s < shownList.size() && shownList[s].sequence == j) {
            appendShown(s++);
            ++j;
        } else {
            // A full deal without a shown partner is either hidden by the filter and kept, or
            // marked as deleted and dropped.
            if (!fullList[j - 1].deletedMark) append(fullList[j - 1]);
            ++j;
        }
    }
    for (; s < shownList.size(); ++s)
        appendShown(s);
    fullList = std::move(output);
    totalCount = static_cast<int>(fullList.size());
    // The shown copies take the numbers of their merged twins, so that the next merge can pair
    // them again.
    for (std::size_t k = 0; k < shownList.size(); ++k) {
        shownList[k].sequence = shownSequence[k];
        shownList[k].newMark = 0;
    }
}

std::int64_t TallybookDoc::GetTotalProfitCell(platform::ui::Colorref& colour) const {
    // The colour is left as the caller set it unless the total is a loss.
    if (totalProfit < 0) colour = kLossColour;
    return totalProfit;
}

int TallybookDoc::CheckHeader(const std::string& line, const std::string& file) {
    LqpHeaderCheck header = CheckLqpHeader(line);
    if (header.failure) {
        ShowLedgerFileMessage(GetLedgerFileHeaderText(header.failure, file));
        return -1;
    }
    return header.count;
}

bool TallybookDoc::Load(std::istream& in, const std::string& file) {
    filter.Load();
    fullList.clear();
    std::string line;
    std::getline(in, line);
    totalCount = CheckHeader(line, file);
    if (totalCount < 0) return false;
    for (int number = 2; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An editor's trailing empty line is no deal.
        if (line.empty()) continue;
        LqpLineRead read = ReadLqpLine(line);
        if (read.fault) {
            // Refused whole: a deal read with a value its line does not hold would be saved so.
            ShowLedgerFileMessage(GetLedgerFileFaultText(file, number, *read.fault));
            fullList.clear();
            totalCount = -1;
            return false;
        }
        CDealingData deal;
        deal.Parse(line);
        deal.sequence = static_cast<std::uint32_t>(fullList.size() + 1);
        fullList.push_back(std::move(deal));
    }
    edited = 0;
    // Also replaces the header's count in totalCount by the number of deals read.
    RebuildShownList();
    return true;
}

bool TallybookDoc::Store(std::ostream& out, const std::string& file) {
    MergeShownList();
    std::string text = LqpHeaderLine(totalCount) + '\n';
    for (std::size_t k = 0; k < fullList.size(); ++k) {
        const std::string line = fullList[k].Format();
        if (std::optional<LqpFault> fault = ReadLqpLine(line).fault) {
            ShowLedgerFileMessage(GetLedgerFileFaultText(file, static_cast<int>(k) + 2, *fault));
            return false;
        }
        text += line + '\n';
    }
    // Written in one go after every deal has passed, so a refusal leaves `out` untouched.
    out << text;
    return true;
}

void TallybookDoc::SetModifiedFlag(bool modified) {
    modified_ = modified;
    if (onModified) onModified(modified);
}

void TallybookDoc::OnNewDocument() {
    filter.SetFilterOn(0);
    RebuildShownList();
}

} // namespace tallybook
