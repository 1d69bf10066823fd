/*
 * Builds the editor form with fixed geometry and connects each control to a handler of the TMEdit
 * logic. It also implements the host calls through which that logic reaches the screen. Input
 * flows from the widgets into TMEdit, and button handlers run under Guard, so a std::exception
 * becomes a message box. TMEdit reports back through ControlsChanged and ViewChanged, which copy
 * its fields into the widgets or repaint the bitmap views. Signals are blocked while those fields
 * are copied, so the logic is not told about its own changes. The logic's idle handler runs each
 * time the event loop is about to block.
 */
#include "editor/qt/medit_window.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QThread>
#include <exception>
#include "editor/author_name.h"
#include "editor/qt/author_edit.h"
#include "editor/qt/bitmap_view.h"
#include "editor/qt/input_filter.h"

namespace {

// The window is fixed at this client size, and FormPosition uses the same size to place it on the
// primary screen.
constexpr int32_t ClientWidth = 450, ClientHeight = 466;

QString Text(const std::string& S) { return QString::fromStdString(S); }

QString Filter(const TFileFilter& F)
{
    // The pattern is listed twice, as given and in lower case, so lower-case extensions also
    // match: name "Map" with pattern "*.NBP" gives "Map (*.NBP *.nbp)".
    return Text(F.Name) + " (" + Text(F.Pattern) + " " + Text(F.Pattern).toLower() + ")";
}

}  // namespace

TMEditWindow::TMEditWindow(TInputFilter& In) : Input(In), FolderDialog1(this, "FolderDialog1")
{
    setObjectName("MEdit");
    setWindowTitle("Mirvo!EditorＳ for７");
    setFixedSize(ClientWidth, ClientHeight);
    QFont Small = font();
    Small.setPixelSize(11);
    setFont(Small);
    // A click anywhere but in the name field takes the keys from it: the form keeps
    // them, and no button ever holds the focus (Space and Return belong to the map).
    setFocusPolicy(Qt::ClickFocus);
    // The logic must exist before BuildControls, because the views are bound to its bitmaps there.
    MEdit = std::make_unique<TMEdit>(*this);
    BuildControls();
    // The form takes the focus, so keys reach the form's handlers and not the name field.
    setFocus();
    // FormCreate runs after every widget exists, because ControlsChanged dereferences the widget
    // pointers without checking them.
    MEdit->FormCreate();
    if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
        const QSize S = Screen->size();
        const TPoint At = FormPosition({S.width(), S.height()}, {ClientWidth, ClientHeight});
        move(At.X, At.Y);
    }
    // aboutToBlock fires whenever the event loop runs out of events, which gives the logic an idle
    // call after each burst of work.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { MEdit->MyIdleHandler(); });
}

TMEditWindow::~TMEditWindow() = default;

template <class F>
void TMEditWindow::Guard(F Handler)
{
    try {
        // Only std::exception is caught; any other exception leaves the slot.
        Handler();
    } catch (const std::exception& E) {
        QMessageBox::critical(this, "Vantorel", QString::fromUtf8(E.what()));
    }
}

QPushButton* TMEditWindow::Button(const char* Name, const char* Caption, const char* Hint, QRect Place,
                                  void (TMEdit::*Handler)())
{
    auto* B = new QPushButton(QString::fromUtf8(Caption), this);
    B->setObjectName(Name);
    B->setGeometry(Place);
    B->setToolTip(QString::fromUtf8(Hint));
    B->setFocusPolicy(Qt::NoFocus);
    // The member-function pointer is captured by value. Guard runs the inner lambda at once,
    // inside the slot, so its reference capture does not outlive the call.
    connect(B, &QPushButton::clicked, this, [this, Handler] { Guard([&] { (MEdit.get()->*Handler)(); }); });
    return B;
}

QCheckBox* TMEditWindow::CheckBox(const char* Name, const char* Caption, const char* Hint, QRect Place)
{
    auto* C = new QCheckBox(QString::fromUtf8(Caption), this);
    C->setObjectName(Name);
    C->setGeometry(Place);
    C->setToolTip(QString::fromUtf8(Hint));
    C->setFocusPolicy(Qt::NoFocus);
    return C;
}

void TMEditWindow::BuildControls()
{
    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The panel is 2 pixels larger than the view, which sits at 1,1 and leaves a one-pixel border
    // for the sunken frame.
    Panel1->setGeometry(4, 4, ViewWidth + 2, ViewHeight + 2);
    Vmap = new TBitmapView(Panel1, MEdit->Vmap);
    Vmap->setObjectName("Vmap");
    Vmap->setGeometry(1, 1, ViewWidth, ViewHeight);
    Vmap->OnMouseDown = [this](TShiftState S, int32_t X, int32_t Y) { MEdit->VmapMouseDown(S, X, Y); };
    Vmap->OnMouseMove = [this](TShiftState S, int32_t X, int32_t Y) { MEdit->VmapMouseMove(S, X, Y); };
    Vmap->OnMouseUp = [this](TShiftState S, int32_t X, int32_t Y) { MEdit->VmapMouseUp(S, X, Y); };
    // The export picture and the map chip sheet are part of the form, never shown.
    for (auto [Name, Picture] : {std::pair{"Vmap2", &MEdit->Vmap2}, std::pair{"PB", &MEdit->PB}}) {
        auto* Hidden = new TBitmapView(Panel1, *Picture);
        Hidden->setObjectName(Name);
        Hidden->hide();
    }
    Chip = new TBitmapView(this, MEdit->Chip);
    Chip->setObjectName("Chip");
    // The palette is a grid of 10 by 4 chips.
    Chip->setGeometry(4, 250, 10 * PaletteChipSize, 4 * PaletteChipSize);
    Chip->OnMouseUp = [this](TShiftState, int32_t X, int32_t Y) { MEdit->ChipMouseUp(X, Y); };
    SelectedView = new TBitmapView(this, MEdit->SelectedView);
    SelectedView->setObjectName("SelectedView");
    SelectedView->setGeometry(322, 252, PaletteChipSize, PaletteChipSize);
    SelectedView->setToolTip("今有効なパーツです。");

    // The right-hand column of buttons sits at x 370; each button is 76 by 22, one every 24 pixels
    // down.
    const int32_t R = 370, W = 76, H = 22;
    Button("Load", "Load", "既存のデータを読み込みます。", {R, 4, W, H}, &TMEdit::LoadClick);
    Button("Save", "Save", "データをセーブします。", {R, 28, W, H}, &TMEdit::SaveClick);
    LetSave = Button("LetSave", "SaveAnyway", "データをセーブします。", {R, 52, W, H}, &TMEdit::LetSaveClick);
    Button("Clear", "Base", "小部屋を作ります。", {R, 76, W, H}, &TMEdit::ClearClick);
    Button("Undo", "Undo", "一つ前に戻せます。", {R, 100, W, H}, &TMEdit::UndoClick);
    ToPaste = Button("ToPaste", "Paste", "", {R, 124, W, H}, &TMEdit::ToPasteClick);
    Button("ClearByFloor", "Ｆｉｌｌ", "エディット面選択中のパーツで埋めます。", {R, 148, W, H}, &TMEdit::ClearByFloorClick);
    auto* ShiftLabel = new QLabel("Shift", this);
    ShiftLabel->setGeometry(R, 174, 30, 16);
    const char* ShiftHint = "全体をずらします。";
    Button("UpperShift", "↑", ShiftHint, {R + 28, 172, 20, 18}, &TMEdit::UpperShiftClick);
    Button("LeftShift", "←", ShiftHint, {R + 8, 190, 20, 18}, &TMEdit::LeftShiftClick);
    Button("RightShift", "→", ShiftHint, {R + 48, 190, 20, 18}, &TMEdit::RightShiftClick);
    Button("LowerShift", "↓", ShiftHint, {R + 28, 208, 20, 18}, &TMEdit::LowerShiftClick);
    Button("Horizontal", "左右反転", "", {R, 230, W, H}, &TMEdit::HorizontalClick);
    Button("Vertical", "上下反転", "", {R, 254, W, H}, &TMEdit::VerticalClick);
    Button("RotateRight", "左側を左回転", "", {R, 278, W, H}, &TMEdit::RotateRightClick);
    BitBtn1 = Button("BitBtn1", "Make\nBMP", "", {R, 304, W, 30}, &TMEdit::BitBtn1Click);
    Button("SpeedButton1", "MINI\nBMP\nALL", "全ＢＭＰ（大小）を作成します", {R, 336, W, 42}, &TMEdit::SpeedButton1Click);
    MINIOnly = CheckBox("MINIOnly", "MINIのみ", "", {R, 380, W, 18});
    WriteLevel = CheckBox("WriteLevel", "難度印字", "難度をチビBMPにプリントします", {R, 398, W, 18});
    // This button bypasses Guard and only closes the window, so closeEvent lets the logic accept
    // or refuse.
    auto* AllOver = new QPushButton("終わる", this);
    AllOver->setObjectName("AllOver");
    AllOver->setGeometry(R, 440, W, H);
    AllOver->setToolTip("エディタを終了します。データは保存しときましょう。");
    AllOver->setFocusPolicy(Qt::NoFocus);
    connect(AllOver, &QPushButton::clicked, this, &QWidget::close);

    Test = Button("test", "Test it", "セーブしてから、テストプレイします。", {308, 288, 58, H}, &TMEdit::testClick);
    BitBtn2 = Button("BitBtn2", "Test File", "面を選んでプレイします。", {308, 312, 58, H}, &TMEdit::BitBtn2Click);
    BitBtn3 = Button("BitBtn3", "Replay",
                     "一度解いた面を選んでリプレイします。SHIFTを押しながら選ぶと、一歩ごとに画面を保存しながら再生します。",
                     {308, 336, 58, H}, &TMEdit::BitBtn3Click);

    Entrance = CheckBox("Entrance", "入口", "キャラの出現場所。面に一つだけ。", {4, 374, 50, 18});
    ExitQ = CheckBox("ExitQ", "出口", "出口か、出口壁。面に一つだけ。", {56, 374, 50, 18});
    Key = CheckBox("Key", "カギ", "鍵・鍵ブロックは面に一つだけ。", {108, 374, 50, 18});
    // The entrance, exit and key boxes only show the map's state: they ignore the mouse, and only
    // ControlsChanged sets them.
    for (QCheckBox* Status : {Entrance, ExitQ, Key})
        Status->setAttribute(Qt::WA_TransparentForMouseEvents);
    Center = CheckBox("Center", "センタリング", "これがＯＮの時には、実行時に横方向に中心あわせされます。", {166, 374, 96, 18});
    NonPerfect = CheckBox("NonPerfect", "余りＯＫ", "面クリアで絶対に1000点取れない面のときはオンにします", {266, 374, 96, 18});
    // clicked fires only on a user action, so setChecked in ControlsChanged does not call the
    // logic. MINIOnly and WriteLevel use toggled and rely on the signal blocking there.
    connect(Center, &QCheckBox::clicked, this, [this](bool On) { MEdit->CenterClick(On); });
    connect(NonPerfect, &QCheckBox::clicked, this, [this](bool On) { MEdit->NonPerfectClick(On); });
    connect(MINIOnly, &QCheckBox::toggled, this, [this](bool On) { MEdit->MINIOnlyChecked = On; });
    connect(WriteLevel, &QCheckBox::toggled, this, [this](bool On) { MEdit->WriteLevelChecked = On; });

    auto* Difficulty = new QGroupBox("Difficulty", this);
    Difficulty->setObjectName("NEH");
    Difficulty->setGeometry(4, 394, 200, 50);
    Difficulty->setToolTip("TINYのみ、面開始時から出口壁が判ります");
    NEH = new QButtonGroup(this);
    static const char* const Levels[6] = {"Tiny", "Easy", "Normal", "Hard", "Super", "Hyper"};
    // The six levels form a 3-by-2 grid; index 4, Super, lands in column 1 of row 1, at x 2 + 65 =
    // 67 and y 14 + 16 = 30.
    for (int I = 0; I < 6; ++I) {
        auto* Item = new QRadioButton(Levels[I], Difficulty);
        Item->setGeometry(2 + (I % 3) * 65, 14 + (I / 3) * 16, 65, 16);
        Item->setFocusPolicy(Qt::NoFocus);
        // The button id is the level index, passed to NEHClick and matched against NEHIndex.
        NEH->addButton(Item, I);
    }
    connect(NEH, &QButtonGroup::idClicked, this, [this](int Id) { MEdit->NEHClick(Id); });

    // The note is wider than the name field: it takes two lines above it.
    auto* Note = new QLabel("↓全角と半角ｶﾅは使わないでください。", this);
    Note->setWordWrap(true);
    Note->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Note->setGeometry(208, 392, 158, 30);
    Edit1 = new TAuthorEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(208, 422, 158, 20);
    Edit1->setToolTip("面に埋めこめる作者の名前です。半角英数字のみ使えます。");
    // Keep gets each typed or pasted text and returns what the field holds, moving the cursor
    // through its reference.
    Edit1->Keep = [this](const QString& Typed, int& Cursor) { return Edit1Edited(Typed, Cursor); };
    Edit1Note = new QLabel(this);
    Edit1Note->setObjectName("Edit1Note");
    Edit1Note->setGeometry(208, 445, 158, 16);
    Edit1Note->setStyleSheet("color: rgb(192,0,0)");

    FileNameLabel = new QLabel(this);
    FileNameLabel->setObjectName("FileNameLabel");
    FileNameLabel->setGeometry(4, 446, 200, 16);
    FileNameLabel->setToolTip("この面のファイル名です。");
}

// The field takes what the author typed or pasted less what the game cannot print;
// the cursor stays after the characters it followed.
QString TMEditWindow::Edit1Edited(const QString& Typed, int& Cursor)
{
    // The logic filters the text, and the field takes whatever is then in Edit1Text.
    MEdit->Edit1Change(Typed.toStdString());
    const QString Kept = Text(MEdit->Edit1Text);
    if (Kept != Typed) {
        std::string Dropped;
        // The new cursor is the filtered length of the text before the old cursor. For "aXb" with
        // the cursor at 3, where X is a character the game cannot print, the cursor becomes 2. The
        // cursor is left alone when nothing was dropped.
        Cursor = int(Text(PrintableAuthor(Typed.left(Cursor).toStdString(), Dropped)).size());
    }
    ShowEdit1Note();
    return Kept;
}

void TMEditWindow::ShowEdit1Note()
{
    const QString Note = Text(MEdit->Edit1Note);
    Edit1Note->setToolTip(Note);
    // The full note stays in the tooltip, and the label shows it shortened in the middle to fit
    // its width.
    Edit1Note->setText(Edit1Note->fontMetrics().elidedText(Note, Qt::ElideMiddle, Edit1Note->width()));
}

void TMEditWindow::ControlsChanged()
{
    const TMEdit& M = *MEdit;
    FileNameLabel->setText(Text(M.FileNameLabel));
    LetSave->setEnabled(M.LetSaveEnabled);
    BitBtn1->setEnabled(M.BitBtn1Enabled);
    Test->setEnabled(M.TestEnabled);
    BitBtn2->setEnabled(M.BitBtn2Enabled);
    BitBtn3->setEnabled(M.BitBtn3Enabled);
    ToPaste->setEnabled(M.ToPasteEnabled);
    ToPaste->setText(Text(M.ToPasteCaption));
    const TColor C = M.ToPasteColour;
    // TColor keeps red in the low byte and blue in the third, so 0x3200FE gives rgb(254,0,50). A
    // colour of 0 clears the style sheet and brings back the default text colour.
    const QString Style =
        C ? QString("color: rgb(%1,%2,%3)").arg(C & 0xFF).arg((C >> 8) & 0xFF).arg((C >> 16) & 0xFF) : QString();
    // An equal style sheet is not set again, because setting one makes Qt restyle the button.
    if (ToPaste->styleSheet() != Style)
        ToPaste->setStyleSheet(Style);
    Entrance->setChecked(M.EntranceChecked);
    ExitQ->setChecked(M.ExitQChecked);
    Key->setChecked(M.KeyChecked);
    // Blocking signals stops these programmatic changes from calling back into the logic. The
    // three status boxes have no handlers, so they are set before the block.
    const QSignalBlocker B1(Center), B2(NonPerfect), B3(MINIOnly), B4(WriteLevel), B5(Edit1);
    Center->setChecked(M.CenterChecked);
    NonPerfect->setChecked(M.NonPerfectChecked);
    MINIOnly->setChecked(M.MINIOnlyChecked);
    WriteLevel->setChecked(M.WriteLevelChecked);
    // An NEHIndex outside 0 to 5 finds no button and leaves the current choice.
    if (QAbstractButton* Item = NEH->button(M.NEHIndex))
        Item->setChecked(true);
    // The field is reset only when its text differs, so an edit in progress keeps its cursor.
    if (Edit1->text().toStdString() != M.Edit1Text)
        Edit1->Reset(Text(M.Edit1Text));
    ShowEdit1Note();
}

void TMEditWindow::ViewChanged()
{
    // The views are null until BuildControls has run; Vmap stands for all of them, since they are
    // created together.
    if (Vmap) {
        Vmap->update();
        SelectedView->update();
    }
}

bool TMEditWindow::AskYesNo(const std::string& Question)
{
    return QMessageBox::question(this, "確認", Text(Question), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TMEditWindow::ShowMessage(const std::string& Message)
{
    QMessageBox::information(this, "Vantorel", Text(Message));
}

bool TMEditWindow::RunFileDialog(const TFileDialogSpec& Spec, bool Save, std::string& FileName)
{
    QFileDialog Dialog(this, Text(Spec.Title));
    Dialog.setObjectName(Text(Spec.Name));
    QStringList Filters;
    for (const TFileFilter& F : Spec.Filters)
        Filters << Filter(F);
    Dialog.setNameFilters(Filters);
    // A FilterIndex past the end of the list keeps Qt's default filter.
    if (Spec.FilterIndex < Filters.size())
        Dialog.selectNameFilter(Filters[Spec.FilterIndex]);
    Dialog.setDefaultSuffix(Text(Spec.DefaultExt));
    const QFileInfo Initial(Text(Spec.InitialPath));
    Dialog.setDirectory(Initial.absolutePath());
    // A name with a wildcard is a pattern, not a file, so only its folder is used.
    if (!Initial.fileName().contains('*'))
        Dialog.selectFile(Initial.fileName());
    if (Save) {
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's own overwrite question is turned off for saving.
        Dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        Dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancel, or an accepted dialog with no file, leaves FileName unchanged.
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    FileName = Dialog.selectedFiles().first().toStdString();
    return true;
}

bool TMEditWindow::OpenFileDialog(const TFileDialogSpec& Spec, std::string& FileName)
{
    return RunFileDialog(Spec, false, FileName);
}

bool TMEditWindow::SaveFileDialog(const TFileDialogSpec& Spec, std::string& FileName)
{
    return RunFileDialog(Spec, true, FileName);
}

bool TMEditWindow::FolderDialog(std::string& Folder)
{
    FolderDialog1.StartFolder = Folder;
    // On cancel Folder keeps the value passed in.
    if (!FolderDialog1.Execute())
        return false;
    Folder = FolderDialog1.Folder;
    return true;
}

void TMEditWindow::FlushInput() { Input.FlushInput(); }

void TMEditWindow::UpdateAndWait(int32_t Ms)
{
    // repaint draws at once rather than on a later pass of the event loop, so the picture is on
    // screen before the sleep.
    repaint();
    if (Ms <= 0)
        return;
    // Pending events are handled with key and mouse input dropped, and then the thread sleeps for
    // Ms, blocking the event loop. A Ms of 0 or less only repaints.
    Input.FlushInput();
    QThread::msleep(unsigned(Ms));
}

void TMEditWindow::keyPressEvent(QKeyEvent* Event)
{
    // Escape is handled here because the form holds the focus; any other key goes to the base
    // class.
    if (Event->key() == Qt::Key_Escape)
        MEdit->CancelPaste();
    else
        QWidget::keyPressEvent(Event);
}

void TMEditWindow::closeEvent(QCloseEvent* Event)
{
    // FormCloseQuery decides; ignoring the event keeps the window open and the event loop running.
    if (MEdit->FormCloseQuery())
        Event->accept();
    else
        Event->ignore();
}
