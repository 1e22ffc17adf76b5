/*
 * Turns one import request into a run of the receiver that the hardware setting selects, and its
 * outcome into a date or a message. The progress and cancel handles stored by initialize go into
 * the receiver's context, so they must be set before convert if they are to have an effect.
 */
#include "moji_converter.h"

#include "kc20w_receiver.h"
#include "moji_file_receiver.h"
#include "moji_texts.h"
#include "txr301_receiver.h"

#include <platform/private_profile.h>

#include <memory>

namespace cormoji {

std::string MojiConverter::default_capture_file() {
    return platform::private_profile::settings_file("moji.txt");
}

void MojiConverter::initialize(platform::Handle progress_window, unsigned progress_message,
                               platform::Handle cancel_event) {
    progress_window_ = progress_window;
    progress_message_ = progress_message;
    cancel_event_ = cancel_event;
}

ImportDate MojiConverter::convert(const std::string& output_path, const MojiSettings& settings,
                                  const std::string& capture_file) {
    ReceiverContext context{settings,   &ui_,        progress_window_, progress_message_,
                            cancel_event_, output_path, capture_file,     timing_};
    std::unique_ptr<MojiReceiver> receiver;
    const int hardware = settings.properties().hardware;
    switch (hardware) {
    case static_cast<int>(Hardware::Txr301):
        receiver = std::make_unique<Txr301Receiver>(std::move(context));
        break;
    case static_cast<int>(Hardware::Kc20w):
        receiver = std::make_unique<Kc20wReceiver>(std::move(context));
        break;
    case static_cast<int>(Hardware::SavedFile):
        receiver = std::make_unique<MojiFileReceiver>(std::move(context));
        break;
    // An unknown setting is reported before a receiver exists, and the default date of -1, -1, -1
    // goes back.
    default:
        ui_.message_box(0, {texts::InternalError, "", platform::MbButtons::Ok, platform::MbIcon::None, -1});
        return {};
    }
    bool converted = false;
    try {
        // The zeros are placeholders; decoding replaces them with the date found in the data.
        converted = receiver->convert(0, 0, 0);
    } catch (const CreateStkdatException&) {
        // Cancelled: nothing to show, nothing to import.
        return {};
    }
    // The flag is set when receiving or writing the output fails. A failed open or decode leaves
    // it clear and ends below without a message from here.
    if (receiver->error_flag()) {
        const bool saved_file = hardware == static_cast<int>(Hardware::SavedFile);
        ui_.show_error(progress_window_, saved_file ? std::string(texts::NoCapture) + "\r\n   " + capture_file
                                                    : std::string(texts::TimeOut));
        return {};
    }
    if (!converted) return {};
    return {receiver->year(), receiver->month(), receiver->day()};
}

} // namespace cormoji
