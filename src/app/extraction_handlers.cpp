// Extraction and encodings: addresses and URLs, half-width, URL encoding, Base64, EUC-JP and
// masking.
#include <QAbstractButton>
#include <QLineEdit>

#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "app/window_messages.h"
#include "commands/byte_encodings.h"
#include "commands/extraction.h"
#include "commands/halfwidth.h"
#include "commands/masking.h"
#include "commands/messages.h"
#include "commands/url_encoding.h"
#include "ui_affiliate.h"

namespace tabiro {

// Binds the extraction and encoding buttons. Commands in the two tables run through the history
// frame, so each click is one recorded step that resets the search position. The rest are bound to
// the handlers below.
void TAffiliate::ConnectExtraction() {
    using Rewrite = std::string (*)(std::string_view);
    const std::pair<QAbstractButton*, Rewrite> wholeText[] = {
        {ui_->cmd_CopyMail, ExtractMailAddresses},
        {ui_->cmd_CopyURL, ExtractUrls},
        {ui_->cmd_Mask, MaskPersonalData},
    };
    // These read the text's Shift_JIS bytes as bytes: they refuse characters beyond the code
    // page, which have none.
    const std::pair<QAbstractButton*, Rewrite> byteEncodings[] = {
        {ui_->cmd_URLEncode, UrlEncode},     {ui_->cmdURLDecode, UrlDecode},
        {ui_->cmdTagUrlEnc, EncodeTagLinks}, {ui_->cmdToBase64, Base64Encode},
        {ui_->cmdFromBase64, Base64Decode},
    };
    // Each runs the history frame and rewrites the whole text; no field, no key, no message.
    for (const auto& [button, rewrite] : wholeText) {
        connect(button, &QAbstractButton::clicked, this,
                [this, rewrite = rewrite] { RunWholeTextCommand(rewrite); });
    }
    for (const auto& [button, rewrite] : byteEncodings) {
        connect(button, &QAbstractButton::clicked, this, [this, rewrite = rewrite] {
            // The text is read once, and the same bytes are checked for foreign characters and
            // then rewritten.
            const std::optional<std::string> text = ReadText();
            if (!text || RefusesForeignChars(AsJapaneseBytes(*text))) return;
            // The step's before is the text as the window encodes it. Only the rewrite sees the
            // bytes with variants folded by AsJapaneseBytes.
            ApplyRewrite(
                *text, [&](std::string_view t) { return rewrite(AsJapaneseBytes(t)); }, true);
        });
    }
    connect(ui_->cmdZenHan, &QAbstractButton::clicked, this, &TAffiliate::cmdZenHanClick);
    connect(ui_->cmdUrlEnc, &QAbstractButton::clicked, this,
            [this] { UrlFieldCommand(UrlEncode); });
    connect(ui_->cmdUrlDec, &QAbstractButton::clicked, this,
            [this] { UrlFieldCommand(UrlDecode); });
    connect(ui_->cmdToEUCJP, &QAbstractButton::clicked, this, &TAffiliate::cmdToEUCJPClick);
    connect(ui_->cmdFromEUCJP, &QAbstractButton::clicked, this, &TAffiliate::cmdFromEUCJPClick);
}

void TAffiliate::cmdZenHanClick() {
    // The byte selection is taken before the rewrite and passed as start and length to
    // ConvertToHalfWidth.
    const MemoEdit::ByteSelection sel = ui_->MemoX->Selection();
    // Whether Shift is held at the click is read once and passed as the last argument.
    const bool discImageName = platform::ShiftHeld();
    RunWholeTextCommand([&](std::string_view text) {
        return ConvertToHalfWidth(text, sel.start, sel.length, discImageName);
    });
}

// Works on the URL field alone. The result replaces the field and goes to the clipboard, and the
// text area and its history stay as they were.
void TAffiliate::UrlFieldCommand(std::string (*convert)(std::string_view)) {
    const auto field = FieldBytes(ui_->txtURLDECENC);
    if (!field || RefusesForeignChars(AsJapaneseBytes(*field))) return;
    // The converted bytes are read back as Shift_JIS for the field and the clipboard.
    const QString result = FromSjis(convert(AsJapaneseBytes(*field)));
    platform::SetClipboardText(result);
    ui_->txtURLDECENC->setText(result);
}

// The conversion is refused with a message when the check finds the text already in the target
// encoding or in UTF-8. The verdicts Runs and Undecided go on to the rewrite.
void TAffiliate::ConvertEucJp(EucJpConversion conversion,
                              std::string (*convert)(std::string_view)) {
    const std::optional<std::string> text = ReadText();
    if (!text || RefusesForeignChars(AsJapaneseBytes(*text))) return;
    switch (CheckEucJpConversion(conversion, AsJapaneseBytes(*text))) {
        case EucJpVerdict::AlreadyEucJp:
            return platform::ShowMessage(this, Utf8Message(messages::kAlreadyEucJp));
        case EucJpVerdict::AlreadyShiftJis:
            return platform::ShowMessage(this, Utf8Message(messages::kAlreadyShiftJis));
        case EucJpVerdict::Utf8:
            return platform::ShowMessage(this, Utf8Message(messages::kUtf8NotEucJp));
        case EucJpVerdict::Runs:
        case EucJpVerdict::Undecided:
            break;
    }
    // One recorded step, with the search position reset, the same as the byte encodings above.
    ApplyRewrite(
        *text, [&](std::string_view t) { return convert(AsJapaneseBytes(t)); }, true);
}

void TAffiliate::cmdToEUCJPClick() { ConvertEucJp(EucJpConversion::ToEucJp, SjisToEucJp); }

void TAffiliate::cmdFromEUCJPClick() { ConvertEucJp(EucJpConversion::FromEucJp, EucJpToSjis); }

}  // namespace tabiro
