/*
 * Lays out the header with LayOutMessage and judges by field names alone: an X-ExtEditorR field
 * makes a draft, else any Date, Message-ID or Received field makes none.
 */
#include "mail/mail_draft.h"

#include <algorithm>
#include <array>
#include <optional>

#include "mail/message_layout.h"

namespace tabiro::mail {

bool IsMailDraft(std::string_view bytes) {
    const std::optional<MessageLayout> layout = LayOutMessage(bytes);
    if (!layout) return false;
    const std::vector<std::string>& names = layout->fieldNames;
    // Names arrive lower-cased, so any case the header used matches.
    if (std::ranges::any_of(
            names, [](const std::string& name) { return name.starts_with("x-exteditorr-"); })) {
        return true;
    }
    constexpr std::array<std::string_view, 3> kSentFields{"date", "message-id", "received"};
    return std::ranges::none_of(names, [&](const std::string& name) {
        return std::ranges::find(kSentFields, name) != kSentFields.end();
    });
}

}  // namespace tabiro::mail
