// A main window on a scratch program folder, with canned message boxes and fixed keys.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../scratch_folder.h"
#include "app/affiliate.h"
#include "app/memo_edit.h"
#include "app/platform.h"
#include "io/file_io.h"

namespace tabiro {

class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = FreshScratchFolder("tabiro-window");
        platform::UseCannedMessageBoxes(true);
        platform::UseRecordedLaunches(true);  // no editor or browser is started by a test
        Hold(false, false);
    }
    void TearDown() override {
        window_.reset();
        platform::OverrideKeyStateForTesting(std::nullopt);
        std::filesystem::remove_all(folder_);
    }

    // Opens the window anew on the same folder, as a new run of the program.
    TAffiliate& Open() {
        window_.reset();
        window_ = std::make_unique<TAffiliate>(QString::fromStdString(folder_.string()));
        window_->show();
        QApplication::setActiveWindow(window_.get());  // so that the error blink can give focus
        return *window_;
    }
    void Hold(bool shift, bool ctrl) {
        platform::OverrideKeyStateForTesting(platform::KeyState{shift, ctrl, false});
    }
    template <typename T>
    T* Control(const char* name) {
        T* control = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QLineEdit* Field(const char* name) { return Control<QLineEdit>(name); }
    QCheckBox* Box(const char* name) { return Control<QCheckBox>(name); }
    void Click(const char* name) { Control<QAbstractButton>(name)->click(); }
    std::string MemoBytes() { return window_->Memo()->Bytes().bytes; }
    std::optional<std::string> Snapshot(int n) {
        return ReadWholeFile(folder_ / "UndoRedo" / ("Un" + std::to_string(n) + ".txt"));
    }

    std::filesystem::path folder_;
    std::unique_ptr<TAffiliate> window_;
};

}  // namespace tabiro
