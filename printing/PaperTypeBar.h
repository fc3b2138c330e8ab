#pragma once
// The paper-type bar along the top of the main window: one large button per page of the
// project ("View Disc", "View Back Cover", "View Front Cover", ...), the current page's
// pressed; a button shows its page in the label view. On the right, "Paper Type:" lists the
// label stock that fits the current page (sorted by name, each entry carrying its template
// id): choosing one lays the page out on it at once. "Edit" opens the label dimensions of
// the page's stock.
#include "platform/CommandIds.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class CSkinButton;
class CVellumarkDoc;
class LabelTemplateCatalogue;
class PageEditor;
class QComboBox;
class QLabel;
class QPushButton;

class PaperTypeBar : public QWidget {
    Q_OBJECT

public:
    // A page button's place: index × kButtonPitch from the left, kButtonTop from the top.
    static constexpr int kButtonPitch = 119;
    static constexpr int kButtonWidth = 115;
    static constexpr int kButtonTop = 4;
    static constexpr int kButtonBottom = 59;

    static constexpr int kPaperListId = 1061;
    static constexpr int kEditId = 1071;

    explicit PaperTypeBar(QWidget* parent = nullptr);
    ~PaperTypeBar() override;

    // The catalogue the lists come from and the dimensions dialog writes (the frame's; not
    // owned). Without one the list stays empty.
    void SetCatalogue(LabelTemplateCatalogue* catalogue) { catalogue_ = catalogue; }

    // Makes the buttons anew for the pages of document as editor shows them (nothing when
    // either is null): their texts follow the page index and the project's label type. Then
    // the paper types of the current page's surface.
    void RebuildPageButtons(CVellumarkDoc* document, PageEditor* editor, int labelType);
    const std::vector<CSkinButton*>& PageButtons() const { return pageButtons_; }

    // Refills the paper list with the stock for a surface and selects the current page's.
    void FillPaperTypes(int side);
    QComboBox* PaperList() const { return paperList_; }
    QPushButton* EditButton() const { return edit_; }
    // The selected entry's text and id; an empty text and -1 without a selection.
    QString SelectedPaperName() const;
    int SelectedPaperId() const;
    // Chooses the list's entry at index for the current page (as the user does).
    void ChoosePaper(int index);
    // "Edit": the dimensions dialog for the current page's stock, then the page laid out
    // again whatever the dialog's answer.
    void OnEdit();

    // A page button's command (cmd::PageButtonFirst + index): shows that page. False for an
    // index the project does not have.
    bool OnCommand(int id);

    QSize sizeHint() const override;

signals:
    void pageChosen(int index);

private:
    std::vector<CSkinButton*> pageButtons_;
    QPointer<PageEditor> editor_;
    LabelTemplateCatalogue* catalogue_ = nullptr;
    QLabel* paperLabel_ = nullptr;
    QComboBox* paperList_ = nullptr;
    QPushButton* edit_ = nullptr;
    bool filling_ = false;
};
