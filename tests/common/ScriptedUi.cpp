/*
 * Implements the scripted Ui: each Answer method appends one Queued entry and returns the object,
 * so answers can be chained. Each Ui override builds a Call describing the prompt and passes it to
 * Take. Take records the call and pops the front answer only when that answer is of the same kind.
 * The override then turns the answer into its return value, with cancel carried as an empty path,
 * an empty optional or printerChosen false. The constructor installs the object as the current Ui
 * and the destructor reinstalls the previous one, so answers must be queued before the code under
 * test prompts.
 */
#include "tests/common/ScriptedUi.h"

#include <gtest/gtest.h>

namespace testsupport {

// Used in failure messages and Summary lines; a value cast from outside the enumerators falls
// through to "?".
const char* KindName(ScriptedUi::Kind kind) {
    switch (kind) {
    case ScriptedUi::Kind::Message: return "message";
    case ScriptedUi::Kind::OpenFile: return "open";
    case ScriptedUi::Kind::SaveFile: return "save";
    case ScriptedUi::Kind::Color: return "color";
    case ScriptedUi::Kind::Font: return "font";
    case ScriptedUi::Kind::Folder: return "folder";
    case ScriptedUi::Kind::Printer: return "printer";
    case ScriptedUi::Kind::Dialog: return "dialog";
    }
    return "?";
}

const char* IconName(ui::Icon icon) {
    switch (icon) {
    case ui::Icon::None: return "none";
    case ui::Icon::Information: return "information";
    case ui::Icon::Question: return "question";
    case ui::Icon::Warning: return "warning";
    case ui::Icon::Stop: return "stop";
    }
    return "?";
}

const char* ButtonsName(ui::Buttons buttons) {
    switch (buttons) {
    case ui::Buttons::Ok: return "ok";
    case ui::Buttons::OkCancel: return "ok-cancel";
    case ui::Buttons::YesNo: return "yes-no";
    case ui::Buttons::YesNoCancel: return "yes-no-cancel";
    }
    return "?";
}

// Keeps what ui::SetCurrent returns so the destructor can put it back; nested ScriptedUi objects
// therefore unwind in reverse order of construction.
ScriptedUi::ScriptedUi() : previous_(ui::SetCurrent(this)) {}

ScriptedUi::~ScriptedUi() {
    // Restores the previous Ui before the check, so a failing expectation cannot leave this object
    // installed. The streamed message is evaluated only when the expectation fails, so front() is
    // never reached on an empty queue.
    ui::SetCurrent(previous_);
    EXPECT_TRUE(queue_.empty()) << queue_.size() << " scripted answer(s) never asked for, the next "
                                << KindName(queue_.front().kind);
}

ScriptedUi& ScriptedUi::AnswerMessage(ui::Answer answer) {
    Queued q;
    q.kind = Kind::Message;
    q.answer = answer;
    queue_.push_back(q);
    return *this;
}

ScriptedUi& ScriptedUi::AnswerOpenFile(std::optional<QString> path) {
    Queued q;
    q.kind = Kind::OpenFile;
    // A missing path is stored as an empty string, which GetOpenFileName reads as a cancel; an
    // empty QString passed in therefore also cancels.
    q.path = path.value_or(QString());
    queue_.push_back(q);
    return *this;
}

ScriptedUi& ScriptedUi::AnswerSaveFile(std::optional<QString> path) {
    Queued q;
    q.kind = Kind::SaveFile;
    q.path = path.value_or(QString());
    queue_.push_back(q);
    return *this;
}

ScriptedUi& ScriptedUi::AnswerColor(std::optional<COLORREF> color) {
    Queued q;
    q.kind = Kind::Color;
    q.color = color;
    queue_.push_back(q);
    return *this;
}

ScriptedUi& ScriptedUi::AnswerFont(std::optional<ui::FontChoice> choice) {
    Queued q;
    q.kind = Kind::Font;
    q.font = choice;
    queue_.push_back(q);
    return *this;
}

ScriptedUi& ScriptedUi::AnswerFolder(std::optional<QString> path) {
    Queued q;
    q.kind = Kind::Folder;
    q.path = path.value_or(QString());
    queue_.push_back(q);
    return *this;
}

ScriptedUi& ScriptedUi::AnswerPrinter(std::optional<ui::PrinterChoice> choice) {
    Queued q;
    q.kind = Kind::Printer;
    // PrinterChoice is stored by value and is not optional, so this flag is what tells a cancelled
    // printer dialog from a chosen printer.
    q.printerChosen = choice.has_value();
    if (choice) q.printer = std::move(*choice);
    queue_.push_back(q);
    return *this;
}

ScriptedUi& ScriptedUi::AnswerDialog(int result) {
    Queued q;
    q.kind = Kind::Dialog;
    q.result = result;
    queue_.push_back(q);
    return *this;
}

// One line per recorded call, in call order, e.g. "message|Save|warning|yes-no-cancel" for a
// message box and "open|Open file" for an open dialog; only messages carry icon and buttons.
std::vector<std::string> ScriptedUi::Summary() const {
    std::vector<std::string> out;
    for (const Call& c : calls_) {
        std::string line = std::string(KindName(c.kind)) + "|" + c.caption.toStdString();
        if (c.kind == Kind::Message)
            line += std::string("|") + IconName(c.icon) + "|" + ButtonsName(c.buttons);
        out.push_back(line);
    }
    return out;
}

std::optional<ScriptedUi::Queued> ScriptedUi::Take(const Call& call) {
    // The call is recorded before the check, so Calls and Summary list unexpected prompts as well.
    calls_.push_back(call);
    // A kind mismatch fails the test but leaves the queue untouched, so the waiting answer can
    // still serve a later prompt of its own kind.
    if (queue_.empty() || queue_.front().kind != call.kind) {
        ADD_FAILURE() << "unexpected " << KindName(call.kind) << " \"" << call.caption.toStdString()
                      << "\": " << call.text.toStdString()
                      << (queue_.empty() ? " (no answer queued)"
                                         : std::string(" (the next answer is for a ") +
                                               KindName(queue_.front().kind) + ")");
        return std::nullopt;
    }
    std::optional<Queued> q(std::move(queue_.front()));
    queue_.pop_front();
    return q;
}

ui::Answer ScriptedUi::MessageBox(const QString& caption, const QString& text, ui::Icon icon,
                                  ui::Buttons buttons) {
    // call.kind keeps its default, Kind::Message, so it is not set here.
    Call call;
    call.caption = caption;
    call.text = text;
    call.icon = icon;
    call.buttons = buttons;
    const auto q = Take(call);
    // An unexpected message box gets whatever ui::DecliningAnswer gives for these buttons instead
    // of the queued default Cancel.
    return q ? q->answer : ui::DecliningAnswer(buttons);
}

std::optional<QString> ScriptedUi::GetOpenFileName(const ui::FileDialog& dialog) {
    Call call;
    call.kind = Kind::OpenFile;
    call.caption = dialog.caption;
    call.dialog = dialog;
    const auto q = Take(call);
    // Both an unexpected prompt and an empty queued path return nothing, i.e. the dialog was
    // cancelled.
    if (!q || q->path.isEmpty()) return std::nullopt;
    return q->path;
}

std::optional<QString> ScriptedUi::GetSaveFileName(const ui::FileDialog& dialog) {
    Call call;
    call.kind = Kind::SaveFile;
    call.caption = dialog.caption;
    call.dialog = dialog;
    const auto q = Take(call);
    if (!q || q->path.isEmpty()) return std::nullopt;
    return q->path;
}

std::optional<COLORREF> ScriptedUi::ChooseColor(COLORREF initial) {
    Call call;
    call.kind = Kind::Color;
    call.color = initial;
    const auto q = Take(call);
    // q->color is itself optional, so a queued nullopt and an unexpected prompt both read as a
    // cancelled colour dialog.
    return q ? q->color : std::nullopt;
}

std::optional<ui::FontChoice> ScriptedUi::ChooseFont(const LogFont& font, COLORREF color,
                                                     const QString& sampleText) {
    Call call;
    call.kind = Kind::Font;
    call.font = font;
    call.color = color;
    call.sampleText = sampleText;
    const auto q = Take(call);
    return q ? q->font : std::nullopt;
}

std::optional<QString> ScriptedUi::ChooseFolder(const QString& caption) {
    Call call;
    call.kind = Kind::Folder;
    call.caption = caption;
    const auto q = Take(call);
    if (!q || q->path.isEmpty()) return std::nullopt;
    return q->path;
}

std::optional<ui::PrinterChoice> ScriptedUi::ChoosePrinter(const ui::PrinterChoice& initial) {
    Call call;
    call.kind = Kind::Printer;
    call.printer = initial;
    const auto q = Take(call);
    // Cancelled when the prompt was unexpected or the answer was queued as nullopt.
    if (!q || !q->printerChosen) return std::nullopt;
    return q->printer;
}

int ScriptedUi::RunDialog(const ui::ModalDialog& dialog) {
    Call call;
    call.kind = Kind::Dialog;
    call.caption = dialog.caption;
    call.text = dialog.text;
    const auto q = Take(call);
    // An unexpected dialog yields 0 rather than any queued result.
    return q ? q->result : 0;
}

} // namespace testsupport
