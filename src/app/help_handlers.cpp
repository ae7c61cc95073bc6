// The help menu: the version page, the usage guide and the read-me.
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "app/affiliate.h"
#include "app/platform.h"
#include "app/window_messages.h"
#include "help/version_page.h"
#include "help/version_window.h"
#include "io/file_io.h"

namespace tabiro {

void TAffiliate::mnuVERClick() {
    EndStartupPhase();
    const std::string page = VersionPageHtml(version_.text);
    // Written anew each time, beside the program; deleted when the window closes.
    (void)WriteFileAtomically(paths_.dataFolder / kVersionPageFileName, page);
    // The window is created once and reused. The page is shown from memory even when writing the
    // file failed.
    if (frmVersion_ == nullptr) frmVersion_ = new TfrmVersion(this);
    frmVersion_->ShowPage(page);
}

void TAffiliate::mnuUsesClick() {
    const bool local = QFile::exists(In(paths_.docsFolder, "help/index.htm"));
    const std::string target =
        UsageGuideTarget((paths_.docsFolder / "").string(), local, serverHost_);
    // An empty target opens nothing and shows no message.
    if (target.empty()) return;
    const QString url = QString::fromStdString(target);
    if (!platform::OpenUrl(url)) {
        // For a file URL, the message names the local path instead of the URL.
        const QUrl parsed(url);
        platform::ShowMessage(this,
                              CannotOpenMessage(parsed.isLocalFile() ? parsed.toLocalFile() : url));
    }
}

void TAffiliate::mnuReadMeClick() {
    EndStartupPhase();
    // The first of the two names that exists is opened, and the search stops there even if opening
    // fails. When neither exists, nothing happens.
    for (const char* name : {"ReadMe.txt", "help/ReadMe.txt"}) {
        const QString path = In(paths_.docsFolder, name);
        if (QFile::exists(path)) {
            if (!platform::OpenUrl(QUrl::fromLocalFile(path).toString())) {
                platform::ShowMessage(this, CannotOpenMessage(path));
            }
            return;
        }
    }
}

}  // namespace tabiro
