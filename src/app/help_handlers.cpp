// The help menu: the version page, the usage guide and the read-me.
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "app/affiliate.h"
#include "app/file_io.h"
#include "app/platform.h"
#include "help/version_page.h"
#include "help/version_window.h"

namespace tabiro {

void TAffiliate::mnuVERClick() {
    EndStartupPhase();
    const std::string page = VersionPageHtml(version_.text);
    // Written anew each time, beside the program; deleted when the window closes.
    WriteFileAtomically(std::filesystem::path(programFolder_.toStdString()) / kVersionPageFileName,
                        page);
    if (frmVersion_ == nullptr) frmVersion_ = new TfrmVersion(this);
    frmVersion_->ShowPage(page);
}

void TAffiliate::mnuUsesClick() {
    const bool local = QFile::exists(programFolder_ + QStringLiteral("help/index.htm"));
    const std::string target = UsageGuideTarget(programFolder_.toStdString(), local, serverHost_);
    if (!target.empty()) platform::OpenUrl(QString::fromStdString(target));
}

void TAffiliate::mnuReadMeClick() {
    EndStartupPhase();
    for (const char* name : {"ReadMe.txt", "help/ReadMe.txt"}) {
        const QString path = programFolder_ + QString::fromLatin1(name);
        if (QFile::exists(path)) {
            platform::OpenUrl(QUrl::fromLocalFile(path).toString());
            return;
        }
    }
}

}  // namespace tabiro
