#pragma once
// The program's main window: the menus and the toolbar, the tools bar on the left, the
// paper-type bar with the page buttons along the top, the gallery's place on the right, and
// the open project's label view in the middle. The frame owns the label template catalogue
// and the current label type (it is the documents' LabelContext), keeps the bars and the
// commands' enabling in step with the view by listening to its editor, and routes commands
// to the view first, then to itself and the application.
#include "model/LabelContext.h"
#include "platform/CommandIds.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>

class CVellumarkDoc;
class CGalleryBar;
class CVellumarkView;
class DocumentManager;
class PaperTypeBar;
class PrintJob;
class PrinterDefaults;
class QtPrintHost;
class QAction;
class QDockWidget;
class QMenu;
class QToolBar;
class ToolsBar;

class CMainFrame : public QMainWindow, public LabelContext {
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 782;
    static constexpr int kMinimumHeight = 592;

    // Loads the catalogue from catalogueFile.
    explicit CMainFrame(const QString& catalogueFile, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The title the frame always shows: never a document's name.
    static QString Title();

    // --- LabelContext ----------------------------------------------------------------------
    std::int32_t CurrentLabelType() const override { return currentLabelType_; }
    void SetCurrentLabelType(std::int32_t type) override { currentLabelType_ = type; }
    LabelTemplate TemplateById(std::int32_t id) const override;

    const LabelTemplateCatalogue& TemplateCatalogue() const { return templateCatalogue_; }

    // Shows the manager's projects: a view for every project it opens, the File commands
    // and the recent-file list. Not owned; set once before the frame is shown.
    void SetDocumentManager(DocumentManager* manager);

    // The application's printer settings the print runs use (not owned; set before the
    // frame shows a project).
    void SetPrinterDefaults(PrinterDefaults* defaults);
    // The open project's print job (its selections last as long as its view), or null.
    PrintJob* Printing() const { return printJob_.get(); }
    // File > Print: the Print dialog, then the print run when it ends with Print.
    void OnFilePrint();

    // The label view of the open project, or null.
    CVellumarkView* ActiveView() const;
    // Set while a view shows a page: the enabling rules and the bars act only then.
    bool ReadyFlag() const { return readyFlag_; }

    // The tools bar, the page buttons and the commands' enabling follow the active view.
    void UpdateToolsState();
    // A gallery picture for the active view, placed at the page's origin.
    void AddPictureToActiveView(const QString& path);

    // Runs a command as a menu, the toolbar or a key would: the active view first, then the
    // frame; application commands are handed on (applicationCommand). False for an id
    // nobody handles.
    bool OnCommand(cmd::CommandId id);
    // The action of a menu, toolbar or key command (null for an unknown id).
    QAction* Action(cmd::CommandId id) const;

    ToolsBar* Tools() const { return toolsBar_; }
    PaperTypeBar* PaperBar() const { return paperBar_; }
    QToolBar* StandardToolBar() const { return toolBar_; }
    QDockWidget* GalleryDock() const { return galleryDock_; }
    CGalleryBar* GalleryBar() const { return galleryBar_; }
    // A gallery drag ended at a screen point: the active view takes the picture when the
    // point lies on it.
    void DropGalleryPicture(QPoint global);

signals:
    // A command of the application object: About, Print Setup.
    void applicationCommand(cmd::CommandId id);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildBars();
    void ShowDocument(CVellumarkDoc* document);
    // Ends the in-place text editor of the view, keeping its text.
    void CommitTyping();
    void UpdateCommandStates();
    void UpdateRecentFiles();
    QAction* AddAction(cmd::CommandId id, const QString& text,
                       const QList<QKeySequence>& keys = {});

    LabelTemplateCatalogue templateCatalogue_;
    PrinterDefaults* printerDefaults_ = nullptr;
    std::unique_ptr<QtPrintHost> printHost_;
    std::unique_ptr<PrintJob> printJob_;
    std::int32_t currentLabelType_ = 0;
    DocumentManager* manager_ = nullptr;
    QPointer<CVellumarkView> view_;
    QWidget* viewArea_ = nullptr;
    bool readyFlag_ = false;
    bool printing_ = false; // a print run is under way

    std::map<cmd::CommandId, QAction*> actions_;
    QMenu* fileMenu_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    ToolsBar* toolsBar_ = nullptr;
    PaperTypeBar* paperBar_ = nullptr;
    QDockWidget* galleryDock_ = nullptr;
    CGalleryBar* galleryBar_ = nullptr;
};
