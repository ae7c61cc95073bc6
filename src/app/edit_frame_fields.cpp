// Input fields in the edit command frame: the empty-field check and their Shift_JIS text.
#include <QLineEdit>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "text/sjis.h"

namespace tabiro {

bool TAffiliate::RequireField(QLineEdit* field, const QString& message) {
    if (!field->text().isEmpty()) return true;
    platform::ShowMessage(this, message);
    platform::FlashControl(Qt::yellow, field);
    return false;
}

std::optional<std::string> TAffiliate::FieldBytes(const QLineEdit* field, bool escapes) {
    // With the text area's table, so a character beyond the code page is found in the text.
    cp932::Encoded encoded = Memo()->BytesOf(AsU16(field->text()));
    if (encoded.error) {
        platform::ShowMessage(this, UnencodableMessage(*encoded.error, field->accessibleName()));
        return std::nullopt;
    }
    return escapes ? ExpandEscapes(encoded.bytes) : std::move(encoded.bytes);
}

}  // namespace tabiro
