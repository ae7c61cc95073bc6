// A scratch history root, and a window's text area and history driven as the window drives them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../scratch_folder.h"
#include "history/edit_history.h"
#include "io/file_io.h"

namespace tabiro {

namespace fs = std::filesystem;

class ScratchFolder : public ::testing::Test {
  public:
    void SetUp() override { root_ = FreshScratchFolder("tabiro-history"); }
    void TearDown() override { fs::remove_all(root_); }

  protected:
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    bool Has(const std::string& name) const { return fs::exists(root_ / name); }
    std::string Read(const std::string& name) const { return *ReadWholeFile(root_ / name); }

    fs::path root_;
};

// A window's text area and history, driven as the window drives them.
struct Session {
    Session(const fs::path& root, bool restore) : history(EditHistory::Open(root, restore)) {
        if (auto restored = history.TakeRestored()) Shows(*restored);
    }
    void Shows(const Snapshot& state) {
        text = state.bytes;
        foreign = state.foreign;
    }
    void Command(const std::string& result) {
        const std::string before = text;
        text = result;
        history.RecordChange(before, text);
    }
    void Type(const std::string& typed) { text += typed; }
    void Enter() {
        text += "\r\n";
        history.RecordTyping(text);
    }
    void Undo() {
        if (auto state = history.Undo(text)) Shows(*state);
    }
    void Redo() {
        if (auto state = history.Redo(text)) Shows(*state);
    }

    EditHistory history;
    std::string text;
    cp932::ForeignChars foreign;  // of the state shown last
};

}  // namespace tabiro
