// The panel "送信前チェック": the findings of the check before sending, one row each, and a
// preview of a fix that is applied only when confirmed. The window gives it the text and takes
// its changes through the hooks, so the panel knows nothing of the history or the text area.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/send_check.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTextBrowser;
class QTimer;

namespace tabiro {

class SendCheckPanel : public QWidget {
    Q_OBJECT

  public:
    struct Hooks {
        // The text as the commands see it; nullopt when it cannot be read.
        std::function<std::optional<std::string>()> readText;
        // Selects bytes of the text (as read) in the text area.
        std::function<void(std::string_view text, std::size_t offset, std::size_t length)> select;
        // Replaces the whole text as one step of the history: the rewrite gets the text.
        std::function<void(const std::function<std::string(std::string_view)>& rewrite)> apply;
        // Shift_JIS bytes as the text area shows them.
        std::function<QString(std::string_view bytes)> show;
        // The kinds or the quoted-lines box changed (for the settings).
        std::function<void()> choiceChanged;
        // The table the text is read through (the text area's).
        const cp932::ForeignChars* foreign = nullptr;
        // The writer's signature set for replies (Shift_JIS, CR LF), "" for none: its lines
        // are the writer's own and never fixed.
        std::function<std::string()> signature;
    };

    // At most this many rows are listed; the count says how many there are in all.
    static constexpr int kMaxRows = 500;
    // The pause in typing after which the list is made again.
    static constexpr int kPauseMs = 400;
    // How often the window looks whether a check away from its thread is done.
    static constexpr int kCollectMs = 15;

    explicit SendCheckPanel(Hooks hooks, QWidget* parent = nullptr);

    void SetOptions(CheckKinds kinds, bool fixQuoted, int width);
    CheckKinds Kinds() const;
    bool FixQuoted() const;
    void SetWidth(int width) { width_ = width; }
    // The message the draft answers (Shift_JIS), or nothing: only with it are quotations
    // compared, and only then can that kind be chosen.
    void SetReceivedText(std::optional<std::string> received);

    // The text changed: the list is made again after the next pause in typing, away from the
    // window's thread (see RefreshAfterPause).
    void TextChanged();
    // Makes the list now.
    void Refresh();
    ~SendCheckPanel() override;

    // What the panel shows, for the tests.
    const std::vector<CheckFinding>& Findings() const { return findings_; }
    bool PreviewPending() const { return pending_.has_value(); }
    QString PreviewHtml() const;
    int RunCount() const { return runCount_; }
    bool CheckingInBackground() const { return background_.has_value(); }

    // The buttons.
    void FixSelected();
    void FixAll();
    void ApplyPreview();
    void CancelPreview();

  private:
    // After a pause: the text is read here, checked on another thread and listed when the check
    // is done, so that a key typed meanwhile never waits for it; a change meanwhile makes the
    // result stale, and the next pause starts again.
    void RefreshAfterPause();
    void TakeBackgroundResult();
    CheckOptions Options() const;
    void ShowFindings();
    void RowClicked(int row);
    // `fixed`: the findings whose fixes made `after`, named beside the lines they change.
    void ShowPreview(std::string before, std::string after, const QString& what,
                     const std::vector<CheckFinding>& fixed);
    QString FixCaption(const CheckFinding& finding) const;

    Hooks hooks_;
    int width_ = kReflowDefaultWidth;
    std::optional<std::string> received_;
    std::string signature_;  // hooks_.signature's, read at each refresh
    std::array<QCheckBox*, kCheckKinds> kindBoxes_{};
    QCheckBox* fixQuotedBox_ = nullptr;
    QTableWidget* table_ = nullptr;
    QTextBrowser* preview_ = nullptr;
    QPushButton* fixButton_ = nullptr;
    QPushButton* fixAllButton_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QTimer* pause_ = nullptr;

    std::string text_;  // the text the findings are of
    std::vector<CheckFinding> findings_;
    struct Pending {
        std::string before;
        std::string after;
    };
    std::optional<Pending> pending_;
    int runCount_ = 0;
    // The check running away from the window's thread, on its own copy of the text.
    struct Background {
        std::shared_ptr<const std::string> text;
        std::future<std::vector<CheckFinding>> findings;
        unsigned generation = 0;
    };
    std::optional<Background> background_;
    unsigned generation_ = 0;  // moves on at each change and each run made now
    QTimer* collect_ = nullptr;
};

}  // namespace tabiro
