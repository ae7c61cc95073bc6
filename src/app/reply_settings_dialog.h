// The dialog "返信の設定…": the writer's name, company and signature for the frame of a reply,
// its style, the levels of quotation that tidying keeps, and the line above the quotation of a
// received message opened for a reply.
#pragma once

#include <QDialog>

#include "settings/reply_settings.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace tabiro {

class ReplySettingsDialog : public QDialog {
    Q_OBJECT

  public:
    ReplySettingsDialog(const ReplySettings& settings, QWidget* parent);

    // What the fields hold; valid after the dialog was accepted.
    const ReplySettings& Settings() const { return settings_; }

    void accept() override;

  private:
    ReplySettings settings_;
    QLineEdit* name_;
    QLineEdit* company_;
    QPlainTextEdit* signature_;
    QComboBox* style_;
    QSpinBox* depth_;
    QLineEdit* attribution_;
};

}  // namespace tabiro
