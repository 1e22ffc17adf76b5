/*
 * Turns a recognition outcome into a Japanese message and shows it in a warning box; an outcome
 * without a message gives empty text, and then no box appears and the result is false.
 */
#include "model/recognition_messages.h"

#include <platform/message_box.h>

namespace chart {

std::string recognition_failure_text(DocumentRecognition::Outcome outcome) {
    switch (outcome) {
    case DocumentRecognition::CannotOpen:
        return "ファイルを開けません。";
    case DocumentRecognition::NotDocument:
        return "Lumetraのファイルではありません。";
    default:
        return {};
    }
}

bool report_recognition_failure(DocumentRecognition::Outcome outcome) {
    const std::string text = recognition_failure_text(outcome);
    if (text.empty()) return false;
    platform::message_box(text, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
    return true;
}

} // namespace chart
