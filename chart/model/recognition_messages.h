#pragma once
// What the user is told when a file cannot be opened as a document of the charting program.
#include "model/document_recognition.h"

#include <string>

namespace chart {

// "ファイルを開けません。" for a file that cannot be opened, "Lumetraのファイルではありません。"
// for any other failure; empty for an outcome that is no failure.
std::string recognition_failure_text(DocumentRecognition::Outcome outcome);

// Shows that text with the exclamation icon; false when the outcome was no failure.
bool report_recognition_failure(DocumentRecognition::Outcome outcome);

} // namespace chart
