/*
 * A line edit that keeps its own undo history of text and cursor states. Edited runs on each user
 * edit, passes the text through Keep and pushes the state before it. Single characters typed one
 * after another at the cursor merge into one step. Undo and Redo move states between the two
 * stacks and apply Keep again. The context menu's undo and redo actions are rewired to this
 * history.
 */
#include "editor/qt/author_edit.h"
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

TAuthorEdit::TAuthorEdit(QWidget* Parent) : QLineEdit(Parent), Current{text(), 0}
{
    connect(this, &QLineEdit::textEdited, this, &TAuthorEdit::Edited);
}

void TAuthorEdit::Reset(const QString& Name)
{
    setText(Name);
    // Loading a name starts a fresh history.
    Current = {Name, cursorPosition()};
    Undos.clear();
    Redos.clear();
    Typing = false;
}

void TAuthorEdit::Edited(const QString& Typed)
{
    // Keep may move the cursor, so it is passed in and read back.
    int Cursor = cursorPosition();
    const QString Kept = Keep ? Keep(Typed, Cursor) : Typed;
    // If Keep gives back the current text, for example after rejecting the one character typed,
    // the field reverts with the new cursor and no history step.
    if (Kept == Current.Text) {
        Current.Cursor = Cursor;
        Show(Current);
        return;
    }
    const int At = Current.Cursor;
    // One character was inserted at the old cursor, which moved one place right; typing "c" into
    // "ab" with the cursor at 2 gives "abc" at 3.
    const bool OneTyped = Typed.size() == Current.Text.size() + 1 && cursorPosition() == At + 1 &&
                          Typed.left(At) == Current.Text.left(At) && Typed.mid(At + 1) == Current.Text.mid(At);
    // A run of such typing pushes only the state before its first character.
    if (!(OneTyped && Typing))
        Undos.push_back(Current);
    Redos.clear();
    Typing = OneTyped;
    Current = {Kept, Cursor};
    // The field is rewritten only when Keep changed the text or the cursor.
    if (Kept != Typed || Cursor != cursorPosition())
        Show(Current);
}

void TAuthorEdit::Show(const TState& State)
{
    if (text() != State.Text)
        setText(State.Text);
    setCursorPosition(State.Cursor);
}

void TAuthorEdit::StepTo(std::vector<TState>& From, std::vector<TState>& To)
{
    if (From.empty())
        return;
    To.push_back(Current);
    Current = From.back();
    From.pop_back();
    // Clearing Typing makes the next typed character start a new step.
    Typing = false;
    int Cursor = Current.Cursor;
    // Keep is applied again to the state that comes back, and the result is shown.
    if (Keep)
        Current.Text = Keep(Current.Text, Cursor);
    Current.Cursor = Cursor;
    Show(Current);
}

void TAuthorEdit::Undo() { StepTo(Undos, Redos); }

void TAuthorEdit::Redo() { StepTo(Redos, Undos); }

void TAuthorEdit::keyPressEvent(QKeyEvent* Event)
{
    // The standard undo and redo keys go to this history, not to QLineEdit's.
    if (Event->matches(QKeySequence::Undo))
        Undo();
    else if (Event->matches(QKeySequence::Redo))
        Redo();
    else
        QLineEdit::keyPressEvent(Event);
}

void TAuthorEdit::contextMenuEvent(QContextMenuEvent* Event)
{
    // The unique_ptr deletes the menu once exec returns.
    const std::unique_ptr<QMenu> Menu(createStandardContextMenu());
    // The menu's undo and redo are the actions connected to the line edit's own.
    for (QAction* Action : Menu->actions()) {
        // disconnect succeeds only for the action wired to QLineEdit's undo slot, which is how
        // that action is found; it is then enabled by this history and reconnected to it.
        if (disconnect(Action, SIGNAL(triggered()), this, SLOT(undo()))) {
            Action->setEnabled(!Undos.empty());
            connect(Action, &QAction::triggered, this, &TAuthorEdit::Undo);
        } else if (disconnect(Action, SIGNAL(triggered()), this, SLOT(redo()))) {
            Action->setEnabled(!Redos.empty());
            connect(Action, &QAction::triggered, this, &TAuthorEdit::Redo);
        }
    }
    Menu->exec(Event->globalPos());
}
