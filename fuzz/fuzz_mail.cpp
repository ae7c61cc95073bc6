// A received message is whatever a sender wrote: its reading and the reply made of it must end
// without a crash or a leak for any bytes, and the reply must be valid UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "mail/received_message.h"
#include "mail/reply_start.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = tabiro::mail::ReadReceivedMessage(bytes);
    const auto* message = std::get_if<tabiro::mail::ReceivedMessage>(&read);
    if (message == nullptr) return 0;
    const std::string reply =
        tabiro::mail::ReplyStart(*message, tabiro::mail::kDefaultAttributionPattern, 540);
    if (!tabiro::utf8::ToUtf16(reply)) __builtin_trap();
    (void)tabiro::mail::ReadingNotes(*message);
    return 0;
}
