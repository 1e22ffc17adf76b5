#pragma once
// The numbered messages through which the ledger shows every warning and question: each text
// ends with its number in parentheses and a line feed.
#include "lqp_format.h"

#include <functional>
#include <string>

namespace tallybook {

// The numbers of the messages.
enum LedgerMessage : int {
    MsgDateForm = 1,
    MsgDateRequired = 2,
    MsgPriceAtLeastOne = 3,
    MsgQuantityAtLeastOne = 4,
    MsgMultiplierAtLeastOne = 5,
    MsgFixedFeeNotNegative = 6,
    MsgFeeRateRange = 7,
    MsgDeliveryRequired = 8,
    MsgInstrumentNotFound = 9,
    MsgDateRangeReversed = 10,
    MsgDeleteOpenDeal = 11,
    MsgPartialClose = 12,
    MsgDeleteDeal = 13,
    MsgFileVersion = 14,
    MsgFileCount = 15,
};

std::string GetLedgerMessageText(int n);

// A ledger file refused as it opens (or a ledger not saved): the file, the line and the field.
// A header refused says message 14 or 15 first; a deal line says a message of the same form
// that names its field ("ファイルの形式（売値）が異なっています。"), then the field's text, or
// where the line breaks off.
std::string GetLedgerFileHeaderText(int n, const std::string& file);
std::string GetLedgerFileFaultText(const std::string& file, int line, const LqpFault& fault);
// Shows such a text as ShowLedgerMessage shows a warning.
void ShowLedgerFileMessage(const std::string& text);

// Shows the message in a box captioned with the program's title: Yes and No with the question
// icon for the questions 11, 12 and 13, else OK with the exclamation icon; the matching sound
// follows the box. The answer is Yes or No for a question, OK otherwise (platform::MbAnswer).
int ShowLedgerMessage(int n);
// Whether the answer to a question is consent: anything but No.
bool Consents(int answer);

// The sound after a box (the original platform's beep types: 0x20 question, 0x30
// exclamation). The program installs the toolkit's beep; none is made without one.
using LedgerSound = std::function<void(unsigned type)>;
void SetLedgerSound(LedgerSound sound);

} // namespace tallybook
