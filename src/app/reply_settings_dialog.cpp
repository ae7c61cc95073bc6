/*
 * Edits a copy of the reply settings in a form of labelled fields above OK and Cancel. The
 * constructor fills the widgets from the given settings, turning stored Shift_JIS into display
 * text. accept checks that every text field can be held in Shift_JIS before it copies all fields
 * into settings_, so Settings() changes only when acceptance succeeds.
 */
#include "app/reply_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/memo_edit.h"
#include "app/platform.h"
#include "commands/quote_tidy.h"
#include "settings/settings.h"

namespace tabiro {
namespace {

// A field's text in Shift_JIS; nullopt after telling which character it cannot hold.
std::optional<std::string> FieldSjis(QWidget* dialog, const QString& text, const QString& field) {
    // The first character Shift_JIS cannot hold comes back in encoded.error with its code point;
    // the message names it and the field, and no bytes are returned.
    cp932::Encoded encoded = cp932::Encode(AsU16(text), cp932::LineBreaks::TextArea);
    if (encoded.error) {
        platform::ShowMessage(
            dialog,
            QString::fromStdString(cp932::DescribeForMessage(encoded.error->codePoint)) +
                QStringLiteral(" は Shift_JIS にない文字のため、%1に使えません。").arg(field));
        return std::nullopt;
    }
    return std::move(encoded.bytes);
}

}  // namespace

ReplySettingsDialog::ReplySettingsDialog(const ReplySettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("frmReplySettings"));
    setWindowTitle(QStringLiteral("返信の設定"));
    name_ = new QLineEdit(FromSjis(settings.name), this);
    name_->setObjectName(QStringLiteral("txtReplyName"));
    name_->setAccessibleName(QStringLiteral("名前"));
    name_->setPlaceholderText(QStringLiteral("佐藤"));
    company_ = new QLineEdit(FromSjis(settings.company), this);
    company_->setObjectName(QStringLiteral("txtReplyCompany"));
    company_->setAccessibleName(QStringLiteral("会社名"));
    company_->setPlaceholderText(QStringLiteral("株式会社テスト"));
    // The signature is kept in the settings in a joined form; it is split into lines here for
    // editing and joined again by JoinLinesForSettings in accept.
    signature_ = new QPlainTextEdit(FromSjis(SplitLinesFromSettings(settings.signature)), this);
    signature_->setObjectName(QStringLiteral("txtReplySignature"));
    signature_->setAccessibleName(QStringLiteral("署名"));
    // Tab moves to the next field instead of typing a tab into the signature.
    signature_->setTabChangesFocus(true);
    style_ = new QComboBox(this);
    style_->setObjectName(QStringLiteral("cmbReplyStyle"));
    style_->addItems({QStringLiteral("普通（お世話になっております）"),
                      QStringLiteral("改まった（時候の挨拶を添える）")});
    // Only the stored value "1" selects the formal style; any other value, empty included, shows
    // the plain one, and accept writes back only "0" or "1".
    style_->setCurrentIndex(settings.style == "1" ? 1 : 0);
    depth_ = new QSpinBox(this);
    depth_->setObjectName(QStringLiteral("spnQuoteDepth"));
    // The spin box holds its value inside the tidying limits, so accept never stores a depth
    // outside them.
    depth_->setRange(kTidyQuoteMinDepth, kTidyQuoteMaxDepth);
    depth_->setValue(QuoteDepthOf(settings));
    // The standard attribution line serves as placeholder and is named in the tooltip; accept
    // stores it when the field is left empty.
    const QString standardAttribution = FromSjis(SettingDefault("ReplyAttribution"));
    attribution_ = new QLineEdit(FromSjis(settings.attribution), this);
    attribution_->setObjectName(QStringLiteral("txtReplyAttribution"));
    attribution_->setAccessibleName(QStringLiteral("引用の前書き"));
    attribution_->setPlaceholderText(standardAttribution);
    attribution_->setCursorPosition(0);  // its start, where the date stands
    attribution_->setToolTip(
        QStringLiteral("受け取ったメール（.eml）を開いたとき、引用の上に置く 1 行。\n"
                       "%Y 年、%m 月、%d 日、%a 曜日、%H 時、%M 分、%n 差出人の名前、"
                       "%e アドレス、%s 件名、%% は %。\n空にすると「%1」に戻ります。")
            .arg(standardAttribution));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("名前(&N):"), name_);
    form->addRow(QStringLiteral("会社名(&C):"), company_);
    form->addRow(QStringLiteral("署名(&S):"), signature_);
    form->addRow(QStringLiteral("文体(&T):"), style_);
    form->addRow(QStringLiteral("残す引用の深さ(&D):"), depth_);
    form->addRow(QStringLiteral("引用の前書き(&A):"), attribution_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("「返信の書き出しと結び」で名乗りと署名に使います。"), this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void ReplySettingsDialog::accept() {
    // Fields are checked in form order and the first one that fails ends accept early, so the
    // dialog stays open and settings_ keeps its earlier values.
    const std::optional<std::string> name = FieldSjis(this, name_->text(), QStringLiteral("名前"));
    if (!name) return;
    const std::optional<std::string> company =
        FieldSjis(this, company_->text(), QStringLiteral("会社名"));
    if (!company) return;
    const std::optional<std::string> signature =
        FieldSjis(this, signature_->toPlainText(), QStringLiteral("署名"));
    if (!signature) return;
    std::optional<std::string> attribution =
        FieldSjis(this, attribution_->text(), QStringLiteral("引用の前書き"));
    if (!attribution) return;
    // An emptied attribution becomes the standard line rather than an empty setting.
    if (attribution->empty()) attribution = std::string(SettingDefault("ReplyAttribution"));
    settings_.name = *name;
    settings_.company = *company;
    settings_.signature = JoinLinesForSettings(*signature);
    settings_.style = style_->currentIndex() == 1 ? "1" : "0";
    settings_.quoteDepth = std::to_string(depth_->value());
    settings_.attribution = std::move(*attribution);
    // The dialog closes as accepted only after every field was copied into settings_.
    QDialog::accept();
}

}  // namespace tabiro
