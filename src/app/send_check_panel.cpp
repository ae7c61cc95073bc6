/*
 * Shows the findings of the check before sending in a table, with a before/after preview of fixes
 * beside it. Text reaches the panel through hooks: Refresh reads and checks it at once on the GUI
 * thread, while TextChanged restarts a single-shot pause timer whose timeout runs the check on a
 * worker through std::async, polled by a second, repeating timer. A generation counter, raised by
 * every change and every Refresh, lets a background result be dropped when anything happened after
 * it started. A fix is only previewed first and kept as a before/after pair; applying rewrites the
 * text through the apply hook only if it still equals the before.
 */
#include "app/send_check_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "commands/change_preview.h"

namespace tabiro {
namespace {

// Captions and kind names from the check are converted as UTF-8; text from the document goes
// through hooks_.show instead.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

SendCheckPanel::SendCheckPanel(Hooks hooks, QWidget* parent)
    : QWidget(parent), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("SendCheckPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);

    auto* kinds = new QHBoxLayout;
    // One check box per kind, stored at the kind's index; all start checked until SetOptions
    // applies the saved choice.
    for (std::size_t k = 0; k < kCheckKinds; ++k) {
        const auto kind = static_cast<CheckKind>(k);
        auto* box = new QCheckBox(Utf8(CheckKindCaption(kind)), this);
        box->setObjectName(QStringLiteral("chkSendCheck_") + Utf8(CheckKindName(kind)));
        box->setChecked(true);
        // A change of choice reruns the check at once, then tells the owner so it can store the
        // new choice.
        connect(box, &QCheckBox::toggled, this, [this] {
            Refresh();
            if (hooks_.choiceChanged) hooks_.choiceChanged();
        });
        kinds->addWidget(box);
        kindBoxes_[k] = box;
    }
    fixQuotedBox_ = new QCheckBox(QStringLiteral("引用も修正"), this);
    fixQuotedBox_->setObjectName(QStringLiteral("chkSendCheckFixQuoted"));
    fixQuotedBox_->setToolTip(
        QStringLiteral("引用した行も修正します（引用の改変は作法に反します）"));
    connect(fixQuotedBox_, &QCheckBox::toggled, this, [this] {
        Refresh();
        if (hooks_.choiceChanged) hooks_.choiceChanged();
    });
    kinds->addWidget(fixQuotedBox_);
    kinds->addStretch();
    layout->addLayout(kinds);
    // Needs the kind boxes made above; with no received message yet, the changed-quotation box
    // starts disabled.
    SetReceivedText(std::nullopt);

    auto* split = new QSplitter(Qt::Horizontal, this);
    table_ = new QTableWidget(0, 5, split);
    table_->setObjectName(QStringLiteral("tblSendCheck"));
    table_->setHorizontalHeaderLabels({QStringLiteral("行"), QStringLiteral("桁"),
                                       QStringLiteral("種類"), QStringLiteral("見つけた文字"),
                                       QStringLiteral("修正案")});
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 44);
    table_->setColumnWidth(1, 44);
    table_->setColumnWidth(2, 90);
    table_->setColumnWidth(3, 220);
    // Clicking a row selects the finding's bytes in the editor and sets whether Fix is enabled.
    connect(table_, &QTableWidget::cellClicked, this, [this](int row, int) { RowClicked(row); });
    preview_ = new QTextBrowser(split);
    preview_->setObjectName(QStringLiteral("txtSendCheckPreview"));
    preview_->setPlaceholderText(QStringLiteral("修正の前後がここに表示されます"));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& caption, const QString& tip,
                            void (SendCheckPanel::*handler)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    fixButton_ =
        button("cmdSendCheckFix", QStringLiteral("修正"),
               QStringLiteral("選んだ項目の修正を前後で見せます"), &SendCheckPanel::FixSelected);
    fixAllButton_ = button("cmdSendCheckFixAll", QStringLiteral("すべて修正"),
                           QStringLiteral("チェックした種類の修正をすべて前後で見せます"),
                           &SendCheckPanel::FixAll);
    applyButton_ = button("cmdSendCheckApply", QStringLiteral("適用"),
                          QStringLiteral("見せた修正を本文に適用します（元に戻せます）"),
                          &SendCheckPanel::ApplyPreview);
    cancelButton_ =
        button("cmdSendCheckCancel", QStringLiteral("取消"),
               QStringLiteral("見せた修正を適用しません"), &SendCheckPanel::CancelPreview);
    countLabel_ = new QLabel(this);
    countLabel_->setObjectName(QStringLiteral("lblSendCheckCount"));
    buttons->addWidget(countLabel_, 1);
    layout->addLayout(buttons);
    // Runs after the preview and buttons exist, so the panel starts with no pending fix and Apply
    // and Cancel disabled.
    CancelPreview();

    // The pause timer is single-shot and restarted by each change, so a background check starts
    // only kPauseMs after the last change; the collect timer repeats and polls for its result.
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    connect(pause_, &QTimer::timeout, this, &SendCheckPanel::RefreshAfterPause);
    collect_ = new QTimer(this);
    collect_->setInterval(kCollectMs);
    connect(collect_, &QTimer::timeout, this, &SendCheckPanel::TakeBackgroundResult);
}

SendCheckPanel::~SendCheckPanel() {
    // The check reads its own copy; it is waited for, at most one run.
    if (background_) background_->findings.wait();
}

// The boxes are set with their signals blocked, so loading the saved choice neither reruns the
// check nor writes the choice back through choiceChanged; the caller refreshes afterwards.
void SendCheckPanel::SetOptions(CheckKinds kinds, bool fixQuoted, int width) {
    width_ = width;
    for (std::size_t k = 0; k < kCheckKinds; ++k) {
        const QSignalBlocker block(kindBoxes_[k]);
        kindBoxes_[k]->setChecked(kinds.Has(static_cast<CheckKind>(k)));
    }
    const QSignalBlocker block(fixQuotedBox_);
    fixQuotedBox_->setChecked(fixQuoted);
}

// Built from the boxes on every call, so it always matches what is ticked.
CheckKinds SendCheckPanel::Kinds() const {
    CheckKinds kinds = CheckKinds::None();
    for (std::size_t k = 0; k < kCheckKinds; ++k) {
        if (kindBoxes_[k]->isChecked()) kinds = kinds.With(static_cast<CheckKind>(k));
    }
    return kinds;
}

bool SendCheckPanel::FixQuoted() const { return fixQuotedBox_->isChecked(); }

// Without a received message the changed-quotation kind has nothing to compare with, so its box is
// disabled while keeping its ticked state.
void SendCheckPanel::SetReceivedText(std::optional<std::string> received) {
    received_ = std::move(received);
    QCheckBox* box = kindBoxes_[static_cast<std::size_t>(CheckKind::ChangedQuotation)];
    box->setEnabled(received_.has_value());
    box->setToolTip(received_ ? QStringLiteral("引用した行を受信したメールと比べます")
                              : QStringLiteral("受信したメールを開いたときに比べます"));
}

// options.received only points at the message, so a run that outlives this call must supply its
// own copy, as the background run does.
CheckOptions SendCheckPanel::Options() const {
    CheckOptions options;
    options.kinds = Kinds();
    options.fixQuoted = FixQuoted();
    options.width = width_;
    if (received_) options.received = *received_;
    if (!signature_.empty()) options.signature = signature_;
    options.foreign = hooks_.foreign;
    return options;
}

// A pending preview was made of the old text, so it is dropped; raising the generation marks a
// running background check as stale.
void SendCheckPanel::TextChanged() {
    CancelPreview();
    ++generation_;
    pause_->start();  // restarted by every change: one run per pause
}

// The synchronous path, used when the choice changes, the panel opens or a preview was applied; it
// also stops a waiting pause so no background run follows.
void SendCheckPanel::Refresh() {
    pause_->stop();
    ++generation_;             // a run in the background is stale
    if (!isVisible()) return;  // made again when the panel is opened
    // When readText gives nothing the old findings stay shown.
    std::optional<std::string> text = hooks_.readText();
    if (!text) return;
    ++runCount_;
    text_ = std::move(*text);
    // The signature is fetched again only here; background runs use the one fetched by the last
    // Refresh.
    signature_ = hooks_.signature ? hooks_.signature() : std::string();
    findings_ = CheckBeforeSending(text_, Options());
    ShowFindings();
}

void SendCheckPanel::RefreshAfterPause() {
    if (!isVisible()) return;
    // At most one background run exists; a pause ending while one runs restarts the pause instead
    // of queuing a second run.
    if (background_) {
        pause_->start();  // one run at a time: again after the next pause
        return;
    }
    std::optional<std::string> text = hooks_.readText();
    if (!text) return;
    ++runCount_;
    // The worker and background_ share one unchangeable copy of the text; it becomes text_ only if
    // the result is accepted.
    auto copy = std::make_shared<const std::string>(std::move(*text));
    // The received message goes with it too: the options only point at it.
    std::future<std::vector<CheckFinding>> findings =
        std::async(std::launch::async, [copy, options = Options(), received = received_]() mutable {
            if (received) options.received = *received;
            return CheckBeforeSending(*copy, options);
        });
    // The generation at start is kept so TakeBackgroundResult can tell whether the text or choice
    // changed while the check ran.
    background_ = Background{std::move(copy), std::move(findings), generation_};
    collect_->start();
}

void SendCheckPanel::TakeBackgroundResult() {
    // A zero wait_for returns at once, so polling never blocks the GUI thread on the worker.
    if (!background_ ||
        background_->findings.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    collect_->stop();
    // The run is taken out of background_ before its result is read, so a new run can start even
    // when this result is thrown away.
    Background done = std::move(*background_);
    background_.reset();
    std::vector<CheckFinding> findings = done.findings.get();
    // A stale result, or one arriving while the panel is hidden, is discarded and the table keeps
    // its older findings.
    if (done.generation != generation_ || !isVisible()) return;  // the text changed meanwhile
    text_ = *done.text;
    findings_ = std::move(findings);
    ShowFindings();
}

// Builds the fix column: the note when the check gives a reason for no fix, a caption for width
// findings, otherwise the replacement text.
QString SendCheckPanel::FixCaption(const CheckFinding& finding) const {
    // Without a fix: why, and how to let it be for this mail.
    if (const std::string note = NoFixNote(text_, finding, Options()); !note.empty()) {
        return hooks_.show(note);
    }
    // A reflow is made when it is shown, not for every row.
    if (finding.kind == CheckKind::Width)
        return QStringLiteral("段落を %1 桁で折り返す").arg(width_);
    const std::optional<TextEdit> fix = FixOf(text_, finding, Options());
    if (!fix) return QStringLiteral("（置き換えられません）");
    return hooks_.show(fix->replacement);
}

void SendCheckPanel::ShowFindings() {
    // At most kMaxRows rows are built, while the label still counts every finding; with more than
    // kMaxRows findings it reads the total and that only the first kMaxRows are shown.
    const int rows = static_cast<int>(std::min<std::size_t>(findings_.size(), kMaxRows));
    // Updates are off while every cell is replaced, so the table repaints once.
    table_->setUpdatesEnabled(false);
    table_->clearContents();
    table_->setRowCount(rows);
    const CheckOptions options = Options();
    for (int row = 0; row < rows; ++row) {
        const CheckFinding& f = findings_[static_cast<std::size_t>(row)];
        const std::string message = CheckMessage(text_, f, options);
        // A zero-length finding has no text of its own, so its message stands in; otherwise at
        // most 200 bytes from the finding's offset are shown.
        const QString found = f.length == 0 ? hooks_.show(message)
                                            : hooks_.show(std::string_view(text_).substr(
                                                  f.offset, std::min<std::size_t>(f.length, 200)));
        const QStringList cells{QString::number(f.line), QString::number(f.column),
                                Utf8(CheckKindCaption(f.kind)), found, FixCaption(f)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The found-text column carries the full message as its tooltip.
            if (c == 3) item->setToolTip(hooks_.show(message));
            table_->setItem(row, c, item);
        }
    }
    table_->setUpdatesEnabled(true);
    countLabel_->setText(
        findings_.empty() ? QStringLiteral("見つかったものはありません")
        : findings_.size() > kMaxRows
            ? QStringLiteral("%1 件（最初の %2 件を表示）").arg(findings_.size()).arg(kMaxRows)
            : QStringLiteral("%1 件").arg(findings_.size()));
    // Fix All is enabled whenever there are findings, even if none can be fixed; FixAll then says
    // so in the preview.
    fixAllButton_->setEnabled(!findings_.empty());
}

void SendCheckPanel::RowClicked(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= findings_.size()) return;
    const CheckFinding& f = findings_[static_cast<std::size_t>(row)];
    hooks_.select(text_, f.offset, f.length);
    fixButton_->setEnabled(f.fixable);
}

void SendCheckPanel::FixSelected() {
    // Uses the table's current row; one outside findings_ does nothing.
    const int row = table_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= findings_.size()) return;
    const CheckFinding& f = findings_[static_cast<std::size_t>(row)];
    const std::optional<TextEdit> fix = FixOf(text_, f, Options());
    if (!fix) {
        preview_->setPlainText(QStringLiteral("この項目には修正がありません。"));
        return;
    }
    // Splices the single replacement into a copy of text_: the bytes before fix->offset, the
    // replacement, then the bytes from offset plus length. For "abcdef" with offset 2, length 2
    // and replacement "X" the result is "abXef".
    std::string after =
        text_.substr(0, fix->offset) + fix->replacement + text_.substr(fix->offset + fix->length);
    ShowPreview(text_, std::move(after), QStringLiteral("修正"), {f});
}

void SendCheckPanel::FixAll() {
    // ApplyFixes makes every fix for the ticked choice at once; an unchanged result means nothing
    // could be fixed.
    std::string after = ApplyFixes(text_, findings_, Options());
    if (after == text_) {
        preview_->setPlainText(QStringLiteral("修正できるものはありません。"));
        return;
    }
    ShowPreview(text_, std::move(after), QStringLiteral("すべて修正"), findings_);
}

void SendCheckPanel::ShowPreview(std::string before, std::string after, const QString& what,
                                 const std::vector<CheckFinding>& fixed) {
    // Wraps bytes from `from` up to `to` of s in a coloured span, escaping HTML and showing each
    // line break as ⏎ followed by a break.
    const auto marked = [&](const std::string& s, std::size_t from, std::size_t to,
                            const char* colour) {
        const auto part = [&](std::size_t a, std::size_t b) {
            return hooks_.show(std::string_view(s).substr(a, b - a))
                .toHtmlEscaped()
                .replace(QStringLiteral("\n"), QStringLiteral("⏎<br>"));
        };
        QString mark = part(from, to);
        // An empty marked range means text was taken out there, so a caret mark shows the place.
        if (mark.isEmpty()) mark = QStringLiteral("&#x2038;");  // where something was taken out
        return part(0, from) +
               QStringLiteral("<span style=\"background:%1\">").arg(QLatin1String(colour)) + mark +
               QStringLiteral("</span>") + part(to, s.size());
    };
    QString html = QStringLiteral("<p><b>%1</b>（「適用」で本文を変えます）</p>").arg(what);
    for (const PreviewBlock& b : PreviewChanges(before, after)) {
        // What changes these lines: the kinds of the fixes made in them.
        const std::size_t last =
            b.line + static_cast<std::size_t>(std::count(b.before.begin(), b.before.end(), '\n'));
        QStringList kinds;
        for (CheckKind kind : FixedKindsOnLines(fixed, b.line, last)) {
            kinds << Utf8(CheckKindCaption(kind));
        }
        const QString why = kinds.isEmpty()
                                ? QString()
                                : QStringLiteral("（%1）").arg(kinds.join(QStringLiteral("・")));
        html += QStringLiteral(
                    "<p style=\"font-family:monospace\">%1 行目%2<br>"
                    "前: %3<br>後: %4</p>")
                    .arg(b.line)
                    .arg(why)
                    .arg(marked(b.before, b.beforeMarkStart, b.beforeMarkEnd, "#ffc8c8"),
                         marked(b.after, b.afterMarkStart, b.afterMarkEnd, "#c8f0c8"));
    }
    preview_->setHtml(html);
    // The before text is kept with the after so applying can check that the document is still what
    // was previewed.
    pending_ = Pending{std::move(before), std::move(after)};
    applyButton_->setEnabled(true);
    cancelButton_->setEnabled(true);
}

QString SendCheckPanel::PreviewHtml() const { return preview_->toHtml(); }

void SendCheckPanel::ApplyPreview() {
    if (!pending_) return;
    // The pair is moved out before CancelPreview resets pending_.
    const Pending pending = std::move(*pending_);
    CancelPreview();
    // The text the preview was made of; if it changed since, nothing is applied.
    hooks_.apply([&](std::string_view text) {
        // If the document changed after the preview, the rewrite returns it unchanged.
        return text == pending.before ? pending.after : std::string(text);
    });
    // Checks again at once so the table matches the rewritten text.
    Refresh();
}

void SendCheckPanel::CancelPreview() {
    pending_.reset();
    applyButton_->setEnabled(false);
    cancelButton_->setEnabled(false);
    if (preview_ != nullptr) preview_->clear();
}

}  // namespace tabiro
