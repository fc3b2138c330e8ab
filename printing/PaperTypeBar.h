#pragma once
// The paper-type bar along the top of the main window: one large button per page of the
// project ("View Disc", "View Back Cover", "View Front Cover", ...), the current page's
// pressed. A button shows its page in the label view.
#include "platform/CommandIds.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class CSkinButton;
class CVellumarkDoc;
class PageEditor;

class PaperTypeBar : public QWidget {
    Q_OBJECT

public:
    // A page button's place: index × kButtonPitch from the left, kButtonTop from the top.
    static constexpr int kButtonPitch = 119;
    static constexpr int kButtonWidth = 115;
    static constexpr int kButtonTop = 4;
    static constexpr int kButtonBottom = 59;

    explicit PaperTypeBar(QWidget* parent = nullptr);
    ~PaperTypeBar() override;

    // Makes the buttons anew for the pages of document as editor shows them (nothing when
    // either is null): their texts follow the page index and the project's label type.
    void RebuildPageButtons(CVellumarkDoc* document, PageEditor* editor, int labelType);
    const std::vector<CSkinButton*>& PageButtons() const { return pageButtons_; }

    // A page button's command (cmd::PageButtonFirst + index): shows that page. False for an
    // index the project does not have.
    bool OnCommand(int id);

    QSize sizeHint() const override;

signals:
    void pageChosen(int index);

private:
    std::vector<CSkinButton*> pageButtons_;
    QPointer<PageEditor> editor_;
};
