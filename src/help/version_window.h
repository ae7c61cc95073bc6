// The small window that shows the version page.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace tabiro {

class TfrmVersion : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmVersion(QWidget* parent = nullptr);

    // Shows the page (Shift_JIS bytes) and brings the window forward; it is not modal.
    void ShowPage(std::string_view page);

  private:
    QTextBrowser* wbINFO_;
};

}  // namespace tabiro
