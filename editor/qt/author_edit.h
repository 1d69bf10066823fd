#pragma once
#include <QLineEdit>
#include <functional>
#include <vector>

// The author-name field. What the author types or pastes passes through Keep,
// which gives the text the field holds and moves the cursor into it; undo and
// redo (the keys and the context menu) step through the field's own history, in
// which a run of typing is one step, so one undo gives back what an edit dropped.
class TAuthorEdit : public QLineEdit {
public:
    explicit TAuthorEdit(QWidget* Parent);

    std::function<QString(const QString& Typed, int& Cursor)> Keep;

    // Shows a name the form set (a loaded map): a new history.
    void Reset(const QString& Name);
    void Undo();
    void Redo();

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    struct TState {
        QString Text;
        int Cursor;
    };
    void Edited(const QString& Typed);
    // Shows a state of the history and gives it to the form.
    void StepTo(std::vector<TState>& From, std::vector<TState>& To);
    void Show(const TState& State);

    std::vector<TState> Undos, Redos;
    TState Current;
    bool Typing = false;
};
