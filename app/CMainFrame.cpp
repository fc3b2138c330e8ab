/*
 * Builds and drives the main window. The actions and their keys come first, then the menus,
 * toolbar and docked bars that show them. Every command id, whatever sent it, goes through
 * OnCommand: the view's editor first, then the frame's own cases, then the paper bar, and last the
 * recent-file slots. A DocumentManager hands in projects through documentChanged. ShowDocument
 * then replaces the single view, wires its editor's signals to the enabling updates and rebuilds
 * the print job. readyFlag_ gates every view-dependent path and is true only after a view is fully
 * set up. The print job is reset before the view it works on is deleted.
 */
#include "app/CMainFrame.h"

#include "app/DocumentManager.h"
#include "app/ToolsBar.h"
#include "gallery/CGalleryBar.h"
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/TrackListItem.h"
#include "platform/AppPaths.h"
#include "platform/Ui.h"
#include "printing/PaperTypeBar.h"
#include "printing/PrintItemsDialog.h"
#include "printing/QtPrintHost.h"
#include "printing/core/PrintJob.h"
#include "resources/Resources.h"
#include "tracks/CTracksDialog.h"
#include "view/CVellumarkView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kProductName = QStringLiteral("Vellumark Label Maker");
const QString kProductVersion = QStringLiteral("2.09");

// A dock that stays where the frame put it: no title bar buttons, no floating.
QDockWidget* FixedDock(const QString& title, QWidget* content, QWidget* parent) {
    auto* dock = new QDockWidget(title, parent);
    dock->setObjectName(title);
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // The bars stay where they are: no caption strip, and never squeezed below their layout.
    auto* noTitle = new QWidget(dock);
    // A zero-size widget as the title bar hides the caption strip; a null title bar widget would
    // bring Qt's default one back.
    noTitle->setFixedSize(0, 0);
    dock->setTitleBarWidget(noTitle);
    // The content's minimum is pinned to its size hint when the hint is valid, so the dock area
    // cannot shrink it below its layout.
    if (content->sizeHint().isValid()) content->setMinimumSize(content->sizeHint());
    dock->setWidget(content);
    return dock;
}

// Takes only local files whose name ends in .vlm in any letter case, such as B.VLM; a remote URL
// is refused even with that suffix.
bool IsLabelFile(const QUrl& url) {
    return url.isLocalFile() &&
           url.toLocalFile().endsWith(QStringLiteral(".vlm"), Qt::CaseInsensitive);
}

// The toolbar's pictures: one strip of 24-pixel-wide images, the colour of its first pixel
// (bottom-left in the bitmap file) transparent, and a greyed strip for disabled buttons.
QIcon StripIcon(const QImage& normal, const QImage& disabled, int index) {
    // Cuts image number index out of the strip, for example index 3 covers x 72 to 95. A null
    // strip, or one too narrow for that index, gives an empty pixmap, and that icon state then has
    // no picture.
    auto cut = [index](const QImage& strip) -> QPixmap {
        constexpr int kWidth = 24;
        if (strip.isNull() || strip.width() < (index + 1) * kWidth) return {};
        QImage image = strip.copy(index * kWidth, 0, kWidth, strip.height())
                           .convertToFormat(QImage::Format_ARGB32);
        // The key colour is read from the whole strip, not from the cut piece, so every button
        // shares one transparent colour.
        const QRgb key = strip.pixel(0, strip.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Only the RGB bits are compared, because the ARGB32 conversion gives each pixel an
            // alpha of ff; a matching pixel becomes 0, which is fully transparent.
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xffffff) == (key & 0xffffff)) line[x] = 0;
        }
        return QPixmap::fromImage(image);
    };
    QIcon icon;
    icon.addPixmap(cut(normal), QIcon::Normal);
    // Qt shows this pixmap for a disabled action instead of greying the normal one itself.
    icon.addPixmap(cut(disabled), QIcon::Disabled);
    return icon;
}

} // namespace

// The catalogue is loaded in the initialiser, before any bar that reads it. BuildActions must run
// before BuildMenus and BuildToolBar, because they look actions up through Action, which gives
// null for an id that has not been added yet.
CMainFrame::CMainFrame(const QString& catalogueFile, QWidget* parent)
    : QMainWindow(parent), templateCatalogue_(catalogueFile) {
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(Title());
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setAcceptDrops(true);

    // The central widget holds one view at a time in a margin-free layout; ShowDocument swaps that
    // view.
    viewArea_ = new QWidget(this);
    auto* layout = new QVBoxLayout(viewArea_);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(viewArea_);

    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildBars();
    // No view exists yet, so this first pass disables the editing, save and print actions.
    UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
    // The job works on the view's editor: it goes first.
    printJob_.reset();
}

CVellumarkView* CMainFrame::ActiveView() const {
    return view_.data();
}

QString CMainFrame::Title() {
    return kProductName + QStringLiteral(" Version ") + kProductVersion;
}

LabelTemplate CMainFrame::TemplateById(std::int32_t id) const {
    return templateCatalogue_.FindById(id);
}

// --- commands -------------------------------------------------------------------------------

QAction* CMainFrame::AddAction(cmd::CommandId id, const QString& text,
                               const QList<QKeySequence>& keys) {
    auto* action = new QAction(text, this);
    action->setData(int{id});
    action->setShortcuts(keys);
    // WindowShortcut lets the keys act anywhere inside the frame's window, the docked bars
    // included.
    action->setShortcutContext(Qt::WindowShortcut);
    // Each trigger, from a menu, the toolbar or a key, ends in the same OnCommand with this id.
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    addAction(action); // its keys work whether a menu or bar shows it or not
    // A repeated id overwrites the map entry, so Action returns the latest action made for it.
    actions_[id] = action;
    return action;
}

QAction* CMainFrame::Action(cmd::CommandId id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::BuildActions() {
    using K = QKeySequence;
    AddAction(cmd::New, QStringLiteral("&New project"), {K(Qt::CTRL | Qt::Key_N)});
    AddAction(cmd::Open, QStringLiteral("&Open project..."), {K(Qt::CTRL | Qt::Key_O)});
    AddAction(cmd::Save, QStringLiteral("&Save project"), {K(Qt::CTRL | Qt::Key_S)});
    AddAction(cmd::SaveAs, QStringLiteral("Save project &as..."));
    AddAction(cmd::Print, QStringLiteral("&Print..."), {K(Qt::CTRL | Qt::Key_P)});
    AddAction(cmd::PrintSetup, QStringLiteral("P&rint Setup..."));
    AddAction(cmd::Exit, QStringLiteral("E&xit"));
    AddAction(cmd::Cut, QStringLiteral("Cu&t"),
              {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)});
    AddAction(cmd::Copy, QStringLiteral("&Copy"),
              {K(Qt::CTRL | Qt::Key_C), K(Qt::CTRL | Qt::Key_Insert)});
    AddAction(cmd::Paste, QStringLiteral("&Paste"),
              {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)});
    AddAction(cmd::Delete, QStringLiteral("&Delete"), {K(Qt::Key_Delete)});
    AddAction(cmd::ClipartFolders, QStringLiteral("Clipart Folders"));
    AddAction(cmd::HelpTopics, QStringLiteral("Help Topics"), {K(Qt::Key_F1)});
    AddAction(cmd::About, QStringLiteral("&About"));
    AddAction(cmd::ZoomIn, QStringLiteral("Zoom In"));
    AddAction(cmd::ZoomOut, QStringLiteral("Zoom Out"));
    // Both rotate actions share the text "Rotate"; only their id tells them apart, and on the
    // toolbar their picture.
    AddAction(cmd::RotateLeft, QStringLiteral("Rotate"));
    AddAction(cmd::RotateRight, QStringLiteral("Rotate"));
    // Next and previous pane have keys but nothing to do in a one-view window.
    AddAction(cmd::NextPane, QString(), {K(Qt::Key_F6)});
    AddAction(cmd::PreviousPane, QString(), {K(Qt::SHIFT | Qt::Key_F6)});
    // One action per recent-file slot, with ids RecentFileFirst to RecentFileFirst + kSize - 1;
    // UpdateRecentFiles fills in their text and visibility later.
    for (int i = 0; i < RecentFileList::kSize; ++i)
        AddAction(static_cast<cmd::CommandId>(cmd::RecentFileFirst + i), QString());
}

void CMainFrame::BuildMenus() {
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    for (cmd::CommandId id : {cmd::New, cmd::Open, cmd::Save, cmd::SaveAs})
        fileMenu_->addAction(Action(id));
    fileMenu_->addSeparator();
    fileMenu_->addAction(Action(cmd::Print));
    fileMenu_->addAction(Action(cmd::PrintSetup));
    // The separator is kept so UpdateRecentFiles can hide it when the list is empty.
    recentSeparator_ = fileMenu_->addSeparator();
    for (int i = 0; i < RecentFileList::kSize; ++i)
        fileMenu_->addAction(Action(static_cast<cmd::CommandId>(cmd::RecentFileFirst + i)));
    fileMenu_->addSeparator();
    fileMenu_->addAction(Action(cmd::Exit));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    for (cmd::CommandId id : {cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete})
        edit->addAction(Action(id));
    menuBar()->addMenu(QStringLiteral("Settings"))->addAction(Action(cmd::ClipartFolders));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(Action(cmd::HelpTopics));
    help->addSeparator();
    help->addAction(Action(cmd::About));
    // At this point no manager is set, so this first fill hides every recent entry and the
    // separator.
    UpdateRecentFiles();
}

void CMainFrame::BuildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Standard"));
    toolBar_->setObjectName(QStringLiteral("Standard"));
    toolBar_->setMovable(false);
    const QImage normal = resources::Bitmap(resources::kToolbarImages);
    const QImage disabled = resources::Bitmap(resources::kToolbarDisabledImages);
    // The icon height follows the strip's height; a missing strip falls back to a square of
    // kToolbarImageWidth.
    toolBar_->setIconSize(QSize(resources::kToolbarImageWidth,
                                normal.isNull() ? resources::kToolbarImageWidth : normal.height()));
    // A null tip marks a separator. Only real buttons use a picture from the strip.
    const struct {
        cmd::CommandId id;
        const char* tip;
    } buttons[] = {
        {cmd::New, "New"},           {cmd::Open, "Open"},         {cmd::Save, "Save"},
        {cmd::CommandId{}, nullptr}, {cmd::Print, "Print"},       {cmd::CommandId{}, nullptr},
        {cmd::Cut, "Cut"},           {cmd::Copy, "Copy"},         {cmd::Paste, "Paste"},
        {cmd::CommandId{}, nullptr}, {cmd::ZoomIn, "Zoom In"},    {cmd::ZoomOut, "Zoom Out"},
        {cmd::CommandId{}, nullptr}, {cmd::RotateLeft, "Rotate"}, {cmd::RotateRight, "Rotate"},
        {cmd::CommandId{}, nullptr}, {cmd::About, "About"},
    };
    // The image counter skips separators: New takes picture 0 and About, the twelfth button, takes
    // picture 11.
    int image = 0;
    for (const auto& b : buttons) {
        if (!b.tip) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* a = Action(b.id);
        a->setIcon(StripIcon(normal, disabled, image++));
        a->setToolTip(QString::fromLatin1(b.tip));
        toolBar_->addAction(a);
    }
}

void CMainFrame::BuildBars() {
    // Tool buttons send their ids into the same OnCommand as the menus and keys.
    toolsBar_ = new ToolsBar(this);
    connect(toolsBar_, &ToolsBar::commandRequested, this, &CMainFrame::OnCommand);
    addDockWidget(Qt::LeftDockWidgetArea, FixedDock(QStringLiteral("TOOLS"), toolsBar_, this));

    paperBar_ = new PaperTypeBar(this);
    // The paper bar reads the frame's own catalogue, which lives as long as the frame.
    paperBar_->SetCatalogue(&templateCatalogue_);
    addDockWidget(Qt::TopDockWidgetArea, FixedDock(QStringLiteral("LABELS"), paperBar_, this));

    galleryBar_ =
        new CGalleryBar(Gallery::DefaultSettingsPath(), Gallery::DefaultClipartRoot(), this);
    // The gallery asks what kind of page is open: None without a ready view or a page, CaseWrap
    // for the two DVD case-wrap sides, and Other for every other side.
    galleryBar_->SetTargetPageQuery([this] {
        using Target = CGalleryBar::TargetPage;
        const CoverPage* page = view_ && readyFlag_ ? view_->Editor().Page() : nullptr;
        if (!page) return Target::None;
        const bool wrap = page->coverSide == DvdCaseWrap || page->coverSide == SlimlineDvdCaseWrap;
        return wrap ? Target::CaseWrap : Target::Other;
    });
    connect(galleryBar_, &CGalleryBar::addPictureRequested, this,
            &CMainFrame::AddPictureToActiveView);
    connect(galleryBar_, &CGalleryBar::dropRequested, this, &CMainFrame::DropGalleryPicture);
    connect(galleryBar_, &CGalleryBar::commandRequested, this, &CMainFrame::OnCommand);
    // The gallery dock is kept so the after-print callback can leave it hidden.
    galleryDock_ = FixedDock(QStringLiteral("IMAGE GALLERY"), galleryBar_, this);
    addDockWidget(Qt::RightDockWidgetArea, galleryDock_);
    galleryBar_->LoadFolders();
    galleryBar_->Refresh();
}

bool CMainFrame::OnCommand(cmd::CommandId id) {
    // The editor gets the first chance at every id. When it handles one, the enabling is
    // refreshed, because the command may have changed the selection or the clipboard.
    if (view_ && readyFlag_ && view_->Editor().OnCommand(id)) {
        UpdateCommandStates();
        return true;
    }
    switch (id) {
    case cmd::New:
        // Each file command first commits the in-place text, so that text belongs to the project
        // before it is saved or replaced.
        CommitTyping();
        if (manager_) manager_->NewDocument();
        return true;
    case cmd::Open:
        CommitTyping();
        if (manager_) manager_->OpenWithDialog();
        return true;
    case cmd::Save:
        CommitTyping();
        if (manager_) manager_->SaveDocument();
        return true;
    case cmd::SaveAs:
        CommitTyping();
        if (manager_) manager_->SaveDocumentAs();
        return true;
    case cmd::Exit: close(); return true;
    case cmd::HelpTopics: apppaths::OpenUserGuide(); return true;
    case cmd::Print: OnFilePrint(); return true;
    case cmd::NextPane: // one view: no other pane
    case cmd::PreviousPane: return true;
    case cmd::ClipartFolders:
    // Both folder commands open the same gallery dialog.
    case cmd::EditClipartFolders: galleryBar_->RunFoldersDialog(); return true;
    case cmd::About:
    // These two are handled by the application object, through the signal.
    case cmd::PrintSetup: emit applicationCommand(id); return true;
    default: break;
    }
    // The paper bar gets any id that nothing above handled.
    if (paperBar_->OnCommand(id)) return true;
    // The slot index is the offset from RecentFileFirst: RecentFileFirst + 2 opens Files()[2]. An
    // offset that is negative or past the current list falls through to false, so a slot without
    // an entry does nothing.
    const int recent = id - cmd::RecentFileFirst;
    if (manager_ && recent >= 0 && recent < manager_->Recent().Files().size()) {
        CommitTyping();
        manager_->OpenDocument(manager_->Recent().Files()[recent]);
        return true;
    }
    return false;
}

// --- the project and its view ---------------------------------------------------------------

void CMainFrame::CommitTyping() {
    // Text still in the in-place editor belongs to the project: it is saved with it, and a
    // project about to close is asked about it like any other change.
    if (view_) view_->Editor().CommitTextEditor();
}

void CMainFrame::SetDocumentManager(DocumentManager* manager) {
    // The old manager and its recent list are both disconnected, so a replaced manager no longer
    // drives the frame.
    if (manager_) {
        disconnect(manager_, nullptr, this, nullptr);
        disconnect(&manager_->Recent(), nullptr, this, nullptr);
    }
    manager_ = manager;
    if (manager_) {
        connect(manager_, &DocumentManager::documentChanged, this, &CMainFrame::ShowDocument);
        connect(&manager_->Recent(), &RecentFileList::changed, this,
                &CMainFrame::UpdateRecentFiles);
    }
    // Runs for a null manager too: every recent entry is hidden and ShowDocument(nullptr) removes
    // any view.
    UpdateRecentFiles();
    ShowDocument(manager_ ? manager_->Document() : nullptr);
}

void CMainFrame::SetPrinterDefaults(PrinterDefaults* defaults) {
    printerDefaults_ = defaults;
    // The job is reset before the host, because the job is made from the host.
    printJob_.reset();
    printHost_.reset();
    if (printerDefaults_) {
        // After each sheet the bars are shown again, as they are after any print.
        printHost_ = std::make_unique<QtPrintHost>(*printerDefaults_, this, [this] {
            // After each sheet every dock except the gallery dock is shown again.
            for (QDockWidget* dock : findChildren<QDockWidget*>())
                if (dock != galleryDock_) dock->show();
        });
    }
    // A job exists only when both a view and a host exist; otherwise it stays null and Print stays
    // disabled.
    if (view_ && printHost_) printJob_ = std::make_unique<PrintJob>(view_->Editor(), *printHost_);
}

void CMainFrame::OnFilePrint() {
    // Returns without a message when there is no ready view, no job or no page.
    if (!view_ || !readyFlag_ || !printJob_ || !view_->Editor().Page()) return;
    PageEditor& editor = view_->Editor();
    // The text being typed is committed, so the dialog and the printout both include it.
    editor.CommitTextEditor();
    const int result =
        ui::Current().RunDialog({QStringLiteral("Print"), QString(), [&] {
                                     PrintItemsDialog dialog(editor, templateCatalogue_, *printJob_,
                                                             currentLabelType_, this);
                                     return dialog.exec();
                                 }});
    if (result == QDialog::Accepted) {
        // The run pumps events while it prints: the frame must not close under it.
        printing_ = true;
        printJob_->PrintLabels();
        printing_ = false;
    }
    // Runs whether the dialog was cancelled or the labels were printed.
    UpdateToolsState();
}

void CMainFrame::ShowDocument(CVellumarkDoc* document) {
    // Cleared first, so signals fired while the old view is torn down or the new one is set up
    // cannot reach a half-built editor.
    readyFlag_ = false;
    // The job works on the old view's editor, so it must go before that view is deleted.
    printJob_.reset();
    // Deleting a null pointer does nothing, and the QPointer clears itself when the view is
    // deleted.
    delete view_.data();
    if (document) {
        auto* view = new CVellumarkView(document, viewArea_);
        view_ = view;
        viewArea_->layout()->addWidget(view);
        PageEditor& editor = view->Editor();
        for (auto signal : {&PageEditor::toolsStateChanged, &PageEditor::toolsBarChanged})
            connect(&editor, signal, this, &CMainFrame::UpdateToolsState);
        connect(&editor, &PageEditor::selectionChanged, this, &CMainFrame::UpdateCommandStates);
        connect(&editor, &PageEditor::pageSwitched, this, &CMainFrame::UpdateToolsState);
        // The editor gets callbacks instead of a pointer to the frame: the tracks dialog is
        // parented to the frame, and the gallery lambdas capture only the gallery bar.
        editor.SetTracksDialog(
            [this](TrackListItem& list) { return CTracksDialog::Run(list, this); });
        CGalleryBar* gallery = galleryBar_;
        editor.SetGalleryDrag([gallery] { return gallery->TakeDrop(); });
        editor.SetGalleryContextPicture([gallery] { return gallery->Model().SelectedPath(); });
        // A document's request to update all views repaints this view's viewport.
        connect(document, &CVellumarkDoc::updateAllViewsRequested, view->viewport(),
                qOverload<>(&QWidget::update));
        // The view's initial update runs before the print job is made and before the view is
        // shown.
        view->OnInitialUpdate();
        if (printHost_) printJob_ = std::make_unique<PrintJob>(view->Editor(), *printHost_);
        view->show();
        view->setFocus();
        readyFlag_ = true;
    }
    UpdateToolsState();
}

void CMainFrame::UpdateToolsState() {
    // Unlike UpdateCommandStates, this also needs the editor to have a page.
    const bool ready = readyFlag_ && view_ && view_->Editor().Page();
    toolsBar_->setEnabled(ready);
    if (ready) {
        const PageEditor& editor = view_->Editor();
        const CoverPage& page = *editor.Page();
        const TrackListItem* list = editor.TrackList();
        ToolsBar::Indicators indicators;
        indicators.fullFaceShown = page.coverSide == Disc;
        indicators.fullFaceOn = page.printOverInnerCircle != 0;
        indicators.bordersOn = page.showBorder != 0;
        // Tracks count as on only when there is a track list, its stored flag is non-zero and it
        // has track text.
        indicators.tracksOn = list && list->Data().hasTrackText != 0 && list->HasTrackText();
        toolsBar_->SetIndicators(indicators);
        toolsBar_->SetToolChecks(editor.CurrentTool());
        toolsBar_->ShowToolsBarState(editor.ToolsBar());
        // The page buttons are rebuilt on every update; with a null document and editor they show
        // no project.
        paperBar_->RebuildPageButtons(view_->GetDocument(), &view_->Editor(), currentLabelType_);
    } else {
        paperBar_->RebuildPageButtons(nullptr, nullptr, currentLabelType_);
    }
    UpdateCommandStates();
}

void CMainFrame::UpdateCommandStates() {
    const bool ready = readyFlag_ && view_;
    for (cmd::CommandId id : {cmd::Cut, cmd::Copy, cmd::Paste, cmd::Delete, cmd::RotateLeft,
                              cmd::RotateRight, cmd::ZoomIn, cmd::ZoomOut})
        Action(id)->setEnabled(ready && view_->Editor().IsCommandEnabled(id));
    for (cmd::CommandId id : {cmd::Save, cmd::SaveAs})
        Action(id)->setEnabled(ready);
    // Print also needs a job and a page; Save and Save As need only a ready view.
    Action(cmd::Print)->setEnabled(ready && printJob_ && view_->Editor().Page());
}

void CMainFrame::UpdateRecentFiles() {
    const QStringList files = manager_ ? manager_->Recent().Files() : QStringList();
    for (int i = 0; i < RecentFileList::kSize; ++i) {
        QAction* a = Action(static_cast<cmd::CommandId>(cmd::RecentFileFirst + i));
        // Slots past the list's end are hidden: with two files only entries 1 and 2 show.
        a->setVisible(i < files.size());
        if (i < files.size()) {
            // An ampersand in a file name is shown, not taken for the entry's shortcut key.
            const QString name = QFileInfo(files[i]).fileName().replace(u'&', QStringLiteral("&&"));
            // This gives text such as "&1 cover.vlm"; the digit is the entry's access key.
            a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        }
    }
    // The separator shows only when at least one recent entry does.
    recentSeparator_->setVisible(!files.isEmpty());
}

void CMainFrame::AddPictureToActiveView(const QString& path) {
    // A picture that arrives without a ready view is ignored.
    if (view_ && readyFlag_) view_->Editor().AddGalleryPicture(path);
}

void CMainFrame::DropGalleryPicture(QPoint global) {
    if (!view_ || !readyFlag_) return;
    // The view takes the drop as a button release at that point of its own.
    QWidget* target = view_->viewport();
    const QPoint local = target->mapFromGlobal(global);
    // Elsewhere the release would end the view's own gesture and reset its drawing tool.
    if (!target->rect().contains(local)) return;
    // A left-button release with no buttons still held, using the keyboard modifiers of the
    // moment.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        QApplication::keyboardModifiers());
    QApplication::sendEvent(target, &release);
}

// --- window events --------------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The window manager can still close the disabled frame while a print run renders the
    // view's pages; the user cancels the run first.
    if (printing_) {
        event->ignore();
        return;
    }
    CommitTyping();
    // When the manager does not close the project, the window stays open.
    if (manager_ && !manager_->CloseDocument()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // The drag is accepted when any of its URLs is a label file.
    if (std::any_of(urls.begin(), urls.end(), IsLabelFile)) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // Only the first label file in the drop is opened; the rest are ignored.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!IsLabelFile(url) || !manager_) continue;
        CommitTyping();
        manager_->OpenDocument(url.toLocalFile());
        event->acceptProposedAction();
        return; // one project is open at a time
    }
}

bool CMainFrame::event(QEvent* event) {
    // The title stays the product's whatever a document or Qt would put there.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != Title())
        setWindowTitle(Title());
    // Setting the title sends another WindowTitleChange, but the title then equals Title(), so the
    // comparison stops the loop after one round.
    return QMainWindow::event(event);
}
