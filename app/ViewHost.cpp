// vellumark-viewhost: a plain window around one label view over one project, to draw and
// edit before the program's main window exists.
//
//     vellumark-viewhost (FILE.vlm | --new TYPE) [--catalogue FILE]
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/LabelContext.h"
#include "model/TrackListItem.h"
#include "platform/CommandIds.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "view/CVellumarkView.h"
#include "view/QtUi.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

// Combo-box text for a page's coverSide; any value not listed shows as "Page".
QString SideName(int side) {
    switch (side) {
    case FrontCover: return QStringLiteral("Front Cover");
    case BackCover: return QStringLiteral("Back Cover");
    case SlimlineCdInsert: return QStringLiteral("Slimline Insert");
    case DvdCaseWrap: return QStringLiteral("DVD Case Wrap");
    case SlimlineDvdCaseWrap: return QStringLiteral("Slimline DVD Case Wrap");
    case Disc: return QStringLiteral("Disc");
    default: return QStringLiteral("Page");
    }
}

// Makes a 16 by 16 icon on a transparent background. An outline swatch is a 3 px frame in the
// colour with an empty middle; a fill swatch is a square filled with the colour and edged in
// black.
QIcon Swatch(COLORREF color, bool outline) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor c(GetRValue(color), GetGValue(color), GetBValue(color));
    if (outline) {
        p.setPen(QPen(c, 3));
        p.drawRect(2, 2, 12, 12);
    } else {
        p.setPen(Qt::black);
        p.setBrush(c);
        p.drawRect(1, 1, 13, 13);
    }
    return QIcon(pixmap);
}

// Main window around one CVellumarkView. It holds the document only by reference, so the document
// must outlive the window; main declares it first.
class HostWindow : public QMainWindow {
public:
    HostWindow(CVellumarkDoc& doc, QString path) : doc_(doc), path_(std::move(path)) {
        auto* frame = new QWidget(this);
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        // The view comes first, because the command handlers of the menus and tool bar built next
        // use view_.
        view_ = new CVellumarkView(&doc_, frame);
        layout->addWidget(view_);
        setCentralWidget(frame);

        BuildMenus();
        BuildToolBar();

        PageEditor& editor = view_->Editor();
        // Both editor signals resync the controls. They are connected before OnInitialUpdate, so
        // changes made during it are seen.
        connect(&editor, &PageEditor::toolsStateChanged, this, [this] { SyncTools(); });
        connect(&editor, &PageEditor::toolsBarChanged, this, [this] { SyncTools(); });
        connect(&doc_, &CVellumarkDoc::modifiedChanged, this, [this] { UpdateTitle(); });
        connect(&doc_, &CVellumarkDoc::updateAllViewsRequested, this,
                [this] { view_->viewport()->update(); });
        view_->OnInitialUpdate();
        // Page 0 is shown first, matching the combo box's initial selection.
        editor.SwitchToPage(0);
        // One explicit sync, so the controls start from the editor's state.
        SyncTools();
        UpdateTitle();
        resize(1100, 800);
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        // An edit still open in the text editor is committed first, so IsModified takes it into
        // account.
        view_->Editor().CommitTextEditor();
        if (doc_.IsModified()) {
            const ui::Answer a =
                ui::Current().MessageBox(QStringLiteral("Vellumark"),
                                         QStringLiteral("Save changes to %1?").arg(DisplayName()),
                                         ui::Icon::Warning, ui::Buttons::YesNoCancel);
            // Cancel, or Yes with a save that fails or is cancelled, keeps the window open; No
            // closes without saving.
            if (a == ui::Answer::Cancel || (a == ui::Answer::Yes && !Save(false))) {
                e->ignore();
                return;
            }
        }
        e->accept();
    }

private:
    QAction* AddCommand(QWidget* owner, const QString& text, cmd::CommandId id,
                        const QList<QKeySequence>& keys = {}) {
        // The command id travels in the action's data, and SyncTools reads it back to ask
        // IsCommandEnabled.
        auto* a = new QAction(text, this);
        a->setData(id);
        a->setShortcuts(keys);
        // WindowShortcut lets the keys work wherever focus is in the window, the view included.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, id] {
            view_->Editor().OnCommand(id);
            // Each command is followed by a sync, since it may change the tool, the selection or
            // the page.
            SyncTools();
        });
        owner->addAction(a);
        commands_.push_back(a);
        return a;
    }

    void BuildMenus() {
        QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
        // Save, Save As and Close are not made through AddCommand, so they are not in commands_
        // and SyncTools never disables them.
        QAction* save = file->addAction(QStringLiteral("&Save"), this, [this] { Save(false); });
        save->setShortcut(QKeySequence::Save);
        file->addAction(QStringLiteral("Save &As..."), this, [this] { Save(true); });
        file->addSeparator();
        QAction* close = file->addAction(QStringLiteral("&Close"), this, &QWidget::close);
        close->setShortcut(QKeySequence::Close);

        QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
        AddCommand(edit, QStringLiteral("Cu&t"), cmd::Cut,
                   {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
        AddCommand(edit, QStringLiteral("&Copy"), cmd::Copy,
                   {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
        AddCommand(edit, QStringLiteral("&Paste"), cmd::Paste,
                   {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
        AddCommand(edit, QStringLiteral("&Delete"), cmd::Delete, {QKeySequence(Qt::Key_Delete)});
        // Enabling is refreshed as the menu opens, so Cut, Copy and Delete reflect the editor's
        // state at that moment.
        connect(edit, &QMenu::aboutToShow, this, [this] { SyncTools(); });

        QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
        AddCommand(help, QStringLiteral("Help Topics"), cmd::HelpTopics,
                   {QKeySequence(Qt::Key_F1)});
    }

    void BuildToolBar() {
        QToolBar* bar = addToolBar(QStringLiteral("Tools"));
        pages_ = new QComboBox(bar);
        // Items are added in page order, so a combo index is also the page index passed to
        // SwitchToPage.
        for (const auto& page : doc_.Pages())
            pages_->addItem(SideName(page->coverSide));
        // activated fires only on the user's choice, not on the setCurrentIndex in SyncTools, so
        // the two do not feed each other.
        connect(pages_, &QComboBox::activated, this, [this](int index) {
            view_->Editor().SwitchToPage(index);
            SyncTools();
        });
        bar->addWidget(new QLabel(QStringLiteral(" Page: "), bar));
        bar->addWidget(pages_);
        bar->addSeparator();

        // A QActionGroup is exclusive by default, so checking one tool unchecks the others.
        auto* tools = new QActionGroup(this);
        const struct {
            const char* text;
            cmd::CommandId id;
            DrawTool tool;
        } toolList[] = {
            {"Select", cmd::SelectTool, DrawTool::Select},
            {"Line", cmd::LineTool, DrawTool::Line},
            {"Circle", cmd::CircleTool, DrawTool::Circle},
            {"Ellipse", cmd::EllipseTool, DrawTool::Ellipse},
            {"Rectangle", cmd::RectangleTool, DrawTool::Rectangle},
            {"Triangle", cmd::TriangleTool, DrawTool::Triangle},
            {"Pen", cmd::PenTool, DrawTool::Pen},
            {"Text", cmd::TextTool, DrawTool::Text},
        };
        for (const auto& t : toolList) {
            QAction* a = AddCommand(bar, QString::fromLatin1(t.text), t.id);
            a->setCheckable(true);
            tools->addAction(a);
            toolActions_.push_back({a, t.tool});
        }
        AddCommand(bar, QStringLiteral("Picture..."), cmd::InsertPicture);
        bar->addSeparator();
        outline_ = AddCommand(bar, QStringLiteral("Outline Color"), cmd::OutlineColor);
        fill_ = AddCommand(bar, QStringLiteral("Fill Color"), cmd::FillColor);
        AddCommand(bar, QStringLiteral("Font..."), cmd::Font);
        bar->addSeparator();
        AddCommand(bar, QStringLiteral("Zoom In"), cmd::ZoomIn);
        AddCommand(bar, QStringLiteral("Zoom Out"), cmd::ZoomOut);
        AddCommand(bar, QStringLiteral("Rotate +90"), cmd::RotateLeft)
            ->setToolTip(QStringLiteral("Rotate"));
        AddCommand(bar, QStringLiteral("Rotate -90"), cmd::RotateRight)
            ->setToolTip(QStringLiteral("Rotate"));
        bar->addSeparator();
        // These three switches are checkable so that SyncTools can show the page's state. A click
        // also toggles them, and the sync after the command sets them back from the page.
        showTracks_ = AddCommand(bar, QStringLiteral("Show Tracks"), cmd::ShowTracks);
        showTracks_->setCheckable(true);
        AddCommand(bar, QStringLiteral("Edit Tracks"), cmd::EditTracks);
        overHole_ = AddCommand(bar, QStringLiteral("Print Over Hole"), cmd::PrintOverHole);
        overHole_->setCheckable(true);
        borders_ = AddCommand(bar, QStringLiteral("Borders"), cmd::PrintBorders);
        borders_->setCheckable(true);
    }

    // The window's controls follow the view: tool, colour buttons, switches, enabling.
    void SyncTools() {
        const PageEditor& editor = view_->Editor();
        for (const auto& [action, tool] : toolActions_)
            action->setChecked(editor.CurrentTool() == tool);
        const ToolsBarState& bar = editor.ToolsBar();
        outline_->setVisible(bar.outlineButtonShown);
        fill_->setVisible(bar.fillButtonShown);
        outline_->setIcon(Swatch(bar.outlineSwatch, true));
        fill_->setIcon(Swatch(bar.fillSwatch, false));
        // Every action made by AddCommand, tool buttons included, is enabled or disabled by the
        // editor.
        for (QAction* a : commands_)
            a->setEnabled(editor.IsCommandEnabled(static_cast<cmd::CommandId>(a->data().toInt())));
        // Without a current page, the switches and the page box keep their last state.
        if (const CoverPage* page = editor.Page()) {
            overHole_->setChecked(page->printOverInnerCircle != 0);
            // Print Over Hole is enabled only on a Disc page.
            overHole_->setEnabled(page->coverSide == Disc);
            borders_->setChecked(page->showBorder != 0);
            const TrackListItem* list = editor.TrackList();
            // Show Tracks is checked only when the page has a track list whose data has track
            // text.
            showTracks_->setChecked(list && list->Data().hasTrackText != 0);
            const int index = doc_.PageIndex(page);
            // A negative index leaves the box alone; otherwise the box moves only when it differs
            // from the page.
            if (index >= 0 && index != pages_->currentIndex()) pages_->setCurrentIndex(index);
        }
    }

    QString DisplayName() const {
        return path_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(path_).fileName();
    }

    void UpdateTitle() {
        // Example: a modified cd.vlm gives "cd.vlm * - Vellumark (label view)"; the asterisk goes
        // once the document reports it unmodified.
        setWindowTitle(DisplayName() + (doc_.IsModified() ? QStringLiteral(" *") : QString()) +
                       QStringLiteral(" - Vellumark (label view)"));
    }

    bool Save(bool askName) {
        view_->Editor().CommitTextEditor();
        QString target = path_;
        // Save As always asks; plain Save asks only when the project has no path yet.
        if (askName || target.isEmpty()) {
            ui::FileDialog dialog;
            dialog.caption = QStringLiteral("Save As");
            dialog.proposedName = path_.isEmpty() ? QStringLiteral("Untitled.vlm") : path_;
            dialog.filter = QStringLiteral("Label Files (*.vlm);;All Files (*)");
            dialog.defaultExtension = QStringLiteral("vlm");
            const std::optional<QString> chosen = ui::Current().GetSaveFileName(dialog);
            // Cancelling the dialog leaves path_ and the title unchanged.
            if (!chosen) return false;
            target = *chosen;
        }
        // path_ changes only after a successful write, so a failed Save As keeps the old name.
        if (!doc_.OnSaveDocument(target)) return false;
        path_ = target;
        UpdateTitle();
        return true;
    }

    CVellumarkDoc& doc_;
    QString path_;
    CVellumarkView* view_ = nullptr;
    QComboBox* pages_ = nullptr;
    QAction* outline_ = nullptr;
    QAction* fill_ = nullptr;
    QAction* showTracks_ = nullptr;
    QAction* overHole_ = nullptr;
    QAction* borders_ = nullptr;
    std::vector<std::pair<QAction*, DrawTool>> toolActions_;
    std::vector<QAction*> commands_;
};

// Exit code 2 marks bad arguments, as distinct from 1 for no display or a file that does not open.
int Fail(const char* message) {
    fprintf(stderr, "vellumark-viewhost: %s\n", message);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Without a display Qt would abort; say what is missing instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        fprintf(stderr, "vellumark-viewhost: needs a display (DISPLAY or WAYLAND_DISPLAY is not "
                        "set)\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellumark"));
    // The program name is dropped; recognised options are then removed until at most the file name
    // is left.
    QStringList args = app.arguments().mid(1);
    QString catalogueFile = LabelTemplateCatalogue::DefaultPath();
    if (const qsizetype at = args.indexOf(QStringLiteral("--catalogue")); at >= 0) {
        if (at + 1 >= args.size()) return Fail("--catalogue needs a file name");
        // The value is taken before the flag is removed, since removing the flag first would shift
        // the value's index. Example: for a.vlm --catalogue c.xml, at is 1, takeAt(2) gives c.xml,
        // and removeAt(1) leaves a.vlm.
        catalogueFile = args.takeAt(at + 1);
        args.removeAt(at);
    }
    int labelType = -1;
    if (const qsizetype at = args.indexOf(QStringLiteral("--new")); at >= 0) {
        bool ok = false;
        // A missing value, or one that is not a number, leaves ok false and fails; accepted types
        // are 0 to 3.
        labelType = at + 1 < args.size() ? args[at + 1].toInt(&ok) : -1;
        if (!ok || labelType < 0 || labelType > 3) return Fail("--new needs a label type 0 to 3");
        args.remove(at, 2);
    }
    // Valid only as a file alone, or as --new with nothing left. Example: --new 2 x.vlm leaves
    // x.vlm, so labelType is 2 with one argument left and the usage is printed.
    if ((labelType < 0) != (args.size() == 1) || args.size() > 1)
        return Fail("usage: vellumark-viewhost (FILE.vlm | --new TYPE) [--catalogue FILE]");

    const LabelTemplateCatalogue catalogue(catalogueFile);
    // When a file is opened, labelType is -1 and the context is given type 0.
    CatalogueLabelContext context(catalogue, std::max(labelType, 0));
    CVellumarkDoc doc(context);
    QtUi dialogs;
    // The scope lives until main returns, covering the open below and the window's whole run.
    const ui::ScopedUi scope(dialogs);
    const QString path = labelType < 0 ? args.front() : QString();
    if (labelType >= 0) {
        doc.CreatePagesForLabelType();
        // A new project starts unmodified, so closing it untouched asks nothing.
        doc.SetModifiedFlag(false);
    } else if (!doc.OnOpenDocument(path)) {
        // Exit code 1 when the file does not open.
        return 1;
    }
    // doc and context are declared before window, so they are destroyed after it.
    HostWindow window(doc, path);
    window.show();
    return QApplication::exec();
}
