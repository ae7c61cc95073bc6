// A file named like mail is either a message received or a draft a mail client hands its
// editor; only the header tells which.
#pragma once

#include <string_view>

namespace tabiro::mail {

// Whether the bytes are a draft to be edited as the text it is: a header with none of the fields
// a message gains on its way (Date, Message-ID, Received), or with the fields an external-editor
// add-on writes into its draft (X-ExtEditorR-…). Bytes with no header at all are no draft.
bool IsMailDraft(std::string_view bytes);

}  // namespace tabiro::mail
