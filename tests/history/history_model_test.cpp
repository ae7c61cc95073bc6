// The history against a model of what the user expects to see: sequences of typing, commands,
// undo, redo, closes, starts and crashes, each step judged by the text the model shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "history_fixture.h"

namespace tabiro {
namespace {

// What the user expects: the states recorded so far, the one shown, and the text.
struct Model {
    std::vector<std::string> states;
    int shown = -1;  // index into states; -1 before the first
    std::string text;
    bool restored = false;

    void Push(const std::string& state) {
        states.resize(static_cast<std::size_t>(shown + 1));  // a change drops what was ahead
        states.push_back(state);
        shown = static_cast<int>(states.size()) - 1;
    }
    bool Typed() const { return shown >= 0 && text != states[static_cast<std::size_t>(shown)]; }
    void Command(const std::string& after) {
        if (shown < 0 || Typed()) Push(text);
        text = after;
        if (text != states[static_cast<std::size_t>(shown)]) Push(text);
    }
    void Enter() {
        text += "\r\n";
        if (shown < 0) Push("");
        Push(text);
    }
    void Undo() {
        if (Typed()) Push(text);
        if (shown >= 1) text = states[static_cast<std::size_t>(--shown)];
    }
    void Redo() {
        if (Typed()) {
            Push(text);
        } else if (shown >= 0 && shown + 1 < static_cast<int>(states.size())) {
            text = states[static_cast<std::size_t>(++shown)];
        }
    }
    bool LeftNothing() const { return states.empty() && !restored && text.empty(); }
    // What the next start with Shift and Ctrl shows of this session: after a close the text at
    // close, after a crash the state shown last; its history behind it.
    Model Restored(bool closed) const {
        Model next = *this;
        if (closed && shown >= 0 && Typed()) next.Push(text);
        if (closed && shown < 0 && !text.empty()) next.Push(text);
        next.text = next.shown >= 0 ? next.states[static_cast<std::size_t>(next.shown)] : "";
        next.restored = next.shown >= 0;
        return next;
    }
};

// A text kept for a start with Shift and Ctrl, and when it last changed (a step number).
struct KeptText {
    Model model;
    int at = 0;
};

// One history root, one window at a time, driven by a script of one-letter steps:
//   t typing, e Enter, q a quoting command, k clearing all, u undo, r redo,
//   c close and start with Shift and Ctrl, n close and start without, x crash and start with
//   Shift and Ctrl, z crash and start without.
// A start with Shift and Ctrl restores the newest of the crashed sessions and the last close; a
// restored session that changed nothing leaves them as they were, at a close or a crash.
class ModelRun {
  public:
    explicit ModelRun(const fs::path& root) : root_(root) { Start(false); }

    void Step(char step) {
        ++clock_;
        const Model was = model_;
        switch (step) {
            case 't': {
                const std::string typed = "t" + std::to_string(++counter_);
                session_->Type(typed);
                model_.text += typed;
                break;
            }
            case 'e':
                session_->Enter();
                model_.Enter();
                break;
            case 'q':
                session_->Command("> " + session_->text);
                model_.Command("> " + model_.text);
                break;
            case 'k':
                session_->Command("");
                model_.Command("");
                break;
            case 'u':
                session_->Undo();
                model_.Undo();
                break;
            case 'r':
                session_->Redo();
                model_.Redo();
                break;
            case 'c':
            case 'n':
                session_->history.Close(session_->text);
                if (Unchanged() && !model_.Typed()) {
                    if (origin_) crashes_.push_back(*origin_);
                } else if (!model_.LeftNothing()) {
                    lastClosed_ = KeptText{model_.Restored(true), clock_};
                }
                Start(step == 'c');
                return;
            case 'x':
            case 'z':
                // A crashed session with states is kept for a start with Shift and Ctrl.
                if (Unchanged() && origin_) {
                    crashes_.push_back(*origin_);
                } else if (!model_.states.empty()) {
                    crashes_.push_back({model_.Restored(false), changedAt_});
                }
                Start(step == 'x');
                return;
            default:
                FAIL() << "no step " << step;
        }
        if (model_.states != was.states || model_.shown != was.shown) changedAt_ = clock_;
    }

    // The session agrees with the model: the text, and what the buttons offer.
    void Check(const std::string& where) const {
        ASSERT_EQ(session_->text, model_.text) << where;
        const bool typed = model_.Typed();
        EXPECT_EQ(session_->history.CanUndo(typed),
                  model_.shown >= 1 || (model_.shown >= 0 && typed))
            << where;
        EXPECT_EQ(session_->history.CanRedo(false),
                  model_.shown + 1 < static_cast<int>(model_.states.size()))
            << where;
    }

  private:
    // Nothing recorded nor stepped since a restored session started.
    bool Unchanged() const { return model_.restored && changedAt_ == startedAt_; }

    void Start(bool restore) {
        session_.reset();  // a crash: nothing more of it is written
        session_ = std::make_unique<Session>(root_, restore);
        model_ = Model();
        origin_.reset();
        startedAt_ = changedAt_ = ++clock_;
        if (!restore) return;
        const auto newest =
            std::max_element(crashes_.begin(), crashes_.end(),
                             [](const KeptText& a, const KeptText& b) { return a.at < b.at; });
        if (newest != crashes_.end() && (!lastClosed_ || newest->at > lastClosed_->at)) {
            origin_ = *newest;  // a crash: until it changes, it stays one
            crashes_.erase(newest);
            model_ = origin_->model;
        } else if (lastClosed_) {
            model_ = lastClosed_->model;
        }
    }

    fs::path root_;
    std::unique_ptr<Session> session_;
    Model model_;
    std::optional<KeptText> lastClosed_;
    std::vector<KeptText> crashes_;
    std::optional<KeptText> origin_;  // the crash this session restored
    int clock_ = 0;
    int startedAt_ = 0;
    int changedAt_ = 0;  // when the session last recorded or stepped
    int counter_ = 0;
};

using HistoryModelTest = ScratchFolder;

TEST_F(HistoryModelTest, ScriptsOfStepsShowWhatTheModelShows) {
    const char* scripts[] = {
        // Undo more than one step, then a new change: nothing ahead is left to redo.
        "tqquuqrr",
        "tqqquuutuur",
        // Undo at the oldest state with typing since: the typing is a state, undone.
        "tquutuurr",
        "teeuutur",
        // Redo with typing starts a new line of states.
        "tqqutrur",
        // Clearing, and undoing it.
        "tqkuurrk",
        // A close after undos comes back where it stood, redo included.
        "tqqqeuucrrr",
        "tqqucuuurrrr",
        // A session that changed nothing does not hide the last close.
        "tqquncuur",
        "teeunnncrr",
        // A crash restores the state shown last, not one undone before it.
        "tqqquuxrrr",
        "tqqquuqxuurr",
        "teeeuuteuxrr",
        // A crashed session is kept for the next start with Shift and Ctrl, even after a
        // start without them.
        "tqqnteetexuu",
        "tqqcuuntqqzcrr",
        // The position of an older close never stands for a later session in its folder.
        "tqquunteqntqeqxuu",
        "tqqquuuntqntqqeexuur",
        // The newest of the crashes and the last close comes back, however old the crash; a
        // restored text left as it was leaves what the next start finds as it was.
        "teztqqcuu",
        "teztqqccnccu",
        "tqqntezcxxcu",
        "teexztqccuxcc",
        "tezteztqqnxxcu",
    };
    for (const char* script : scripts) {
        SetUp();
        ModelRun run(root_);
        std::string done;
        for (const char* step = script; *step != '\0'; ++step) {
            done += *step;
            run.Step(*step);
            run.Check(std::string(script) + " after " + done);
            if (::testing::Test::HasFatalFailure()) break;
        }
    }
}

TEST_F(HistoryModelTest, RandomScriptsShowWhatTheModelShows) {
    std::mt19937 random(24);
    const std::string steps = "tttteqkuuurrrcnxz";
    for (int run = 0; run < 40; ++run) {
        SetUp();
        ModelRun model(root_);
        std::string script;
        for (int k = 0; k < 40; ++k) {
            script += steps[random() % steps.size()];
            model.Step(script.back());
            model.Check(script);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace
}  // namespace tabiro
