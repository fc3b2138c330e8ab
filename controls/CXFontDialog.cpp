#include "controls/CXFontDialog.h"

#include "platform/DialogUnits.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// The dialog's size in dialog units.
constexpr int kWidthUnits = 269;
constexpr int kHeightUnits = 143;
// The height of the edit field of a face or size box.
constexpr int kEditUnits = 13;
// The marker's colour: pure blue.
const QColor kMonospacedColor(0, 0, 255);
constexpr int kWeightRole = Qt::UserRole;
constexpr int kItalicRole = Qt::UserRole + 1;

// Perceived brightness from 0 (black) to 1 (white).
double Brightness(const QColor& c) {
    return (0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue()) / 255.0;
}

// The sample's background: the dialog's own, unless the text would hardly show on it.
QColor SampleBackground(COLORREF text, const QColor& window) {
    const double ink = Brightness(QColor(GetRValue(text), GetGValue(text), GetBValue(text)));
    if (std::abs(ink - Brightness(window)) >= 0.25) return window;
    return ink > 0.5 ? QColor(64, 64, 64) : QColor(Qt::white);
}

// Puts an edit field of editHeight pixels at the top of place and the list under it.
void PlaceCombo(const QRect& place, int editHeight, QWidget* edit, QWidget* list) {
    edit->setGeometry(place.x(), place.y(), place.width(), editHeight);
    list->setGeometry(place.adjusted(0, editHeight, 0, 0));
}

QLabel* AddLabel(const QString& text, const QRect& place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}

// Selects the row whose text is text (none when absent) without announcing it.
void SelectRow(QListWidget* list, const QString& text) {
    const QSignalBlocker quiet(list);
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        list->setCurrentRow(-1);
        list->clearSelection();
        return;
    }
    list->setCurrentItem(found.front());
    list->scrollToItem(found.front());
}

} // namespace

CXFontDialog::CXFontDialog(std::optional<LogFont> initial, COLORREF color,
                           const QString& sampleText, QWidget* parent)
    : QDialog(parent), model_(xfont::InstalledFaces(), initial), title_(QStringLiteral("Font")),
      color_(color), sampleLine_(xfont::SampleLine(sampleText)) {
    setWindowTitle(title_);
    BuildControls();
    ShowFaces();
    ShowSelection();
    Connect();
}

CXFontDialog::~CXFontDialog() = default;

void CXFontDialog::BuildControls() {
    const DialogUnits units(font());
    setFixedSize(units.X(kWidthUnits), units.Y(kHeightUnits));
    // The groups first, so that what sits in them stays on top; then the rest in the order
    // the tab key visits them.
    (new QGroupBox(QStringLiteral("Effects"), this))->setGeometry(units.Rect(7, 97, 121, 39));
    (new QGroupBox(QStringLiteral("Sample"), this))->setGeometry(units.Rect(135, 97, 127, 39));
    BuildFaceControls(units);
    BuildStyleAndSizeControls(units);
    BuildEffectsAndSample(units);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setGeometry(units.Rect(229, 16, 33, 14));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setGeometry(units.Rect(229, 33, 33, 14));
}

void CXFontDialog::BuildFaceControls(const DialogUnits& units) {
    QLabel* faceLabel = AddLabel(QStringLiteral("&Font:"), units.Rect(7, 7, 32, 9), this);
    monospaced_ = AddLabel(QStringLiteral("MONOSPACED"), units.Rect(41, 7, 55, 8), this);
    monospaced_->setObjectName(QStringLiteral("monospaced"));
    QPalette blue = monospaced_->palette();
    blue.setColor(QPalette::WindowText, kMonospacedColor);
    monospaced_->setPalette(blue);
    monospaced_->hide();

    // The face list's place holds the search field above the list, as a combo box holds
    // its edit field above its list.
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(QStringLiteral("Search"));
    search_->setClearButtonEnabled(true);
    search_->installEventFilter(this);
    faces_ = new QListWidget(this);
    faces_->setObjectName(QStringLiteral("faces"));
    PlaceCombo(units.Rect(7, 16, 121, 76), units.Y(kEditUnits), search_, faces_);
    faceLabel->setBuddy(search_);
}

void CXFontDialog::BuildStyleAndSizeControls(const DialogUnits& units) {
    QLabel* styleLabel = AddLabel(QStringLiteral("Font st&yle:"), units.Rect(135, 7, 58, 9), this);
    QLabel* sizeLabel = AddLabel(QStringLiteral("&Size:"), units.Rect(198, 7, 26, 9), this);
    styles_ = new QListWidget(this);
    styles_->setObjectName(QStringLiteral("styles"));
    styles_->setGeometry(units.Rect(135, 16, 58, 76));
    styleLabel->setBuddy(styles_);

    size_ = new QLineEdit(this);
    size_->setObjectName(QStringLiteral("size"));
    size_->setMaxLength(12);
    sizes_ = new QListWidget(this);
    sizes_->setObjectName(QStringLiteral("sizes"));
    PlaceCombo(units.Rect(198, 16, 26, 76), units.Y(kEditUnits), size_, sizes_);
    for (const int points : xfont::StandardSizes())
        sizes_->addItem(QString::number(points));
    sizeLabel->setBuddy(size_);
}

void CXFontDialog::BuildEffectsAndSample(const DialogUnits& units) {
    strikeout_ = new QCheckBox(QStringLiteral("Stri&keout"), this);
    strikeout_->setGeometry(units.Rect(14, 108, 100, 10));
    underline_ = new QCheckBox(QStringLiteral("&Underline"), this);
    underline_->setGeometry(units.Rect(14, 121, 100, 10));

    sample_ = new QLabel(this);
    sample_->setObjectName(QStringLiteral("sample"));
    sample_->setGeometry(units.Rect(141, 107, 115, 19));
    note_ = AddLabel(QString(), units.Rect(141, 126, 115, 8), this);
    note_->setObjectName(QStringLiteral("sampleNote"));
}

void CXFontDialog::Connect() {
    connect(search_, &QLineEdit::textChanged, &model_, &FontChoiceModel::SetFilter);
    connect(faces_, &QListWidget::currentTextChanged, this, [this](const QString& face) {
        if (!face.isEmpty()) (void)model_.SelectFace(face);
    });
    connect(styles_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            model_.SelectStyle({item->data(kWeightRole).toInt(), item->data(kItalicRole).toBool()});
    });
    connect(size_, &QLineEdit::textEdited, this, &CXFontDialog::OnSizeEdited);
    connect(sizes_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        size_->setText(item->text());
        OnSizeEdited(item->text());
    });
    connect(sizes_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (text.isEmpty() || text == size_->text()) return;
        size_->setText(text);
        OnSizeEdited(text);
    });
    connect(strikeout_, &QCheckBox::toggled, &model_, &FontChoiceModel::SetStrikeOut);
    connect(underline_, &QCheckBox::toggled, &model_, &FontChoiceModel::SetUnderline);
    connect(ok_, &QPushButton::clicked, this, &CXFontDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &CXFontDialog::reject);

    connect(&model_, &FontChoiceModel::filterChanged, this, &CXFontDialog::ShowFaces);
    connect(&model_, &FontChoiceModel::selectionChanged, this, &CXFontDialog::ShowSelection);
    connect(&model_, &FontChoiceModel::monospacedChanged, monospaced_, &QLabel::setVisible);
}

void CXFontDialog::ShowFaces() {
    {
        const QSignalBlocker quiet(faces_);
        faces_->clear();
        for (const QString& face : model_.VisibleFaces())
            faces_->addItem(face);
    }
    // A face the search hides stays chosen; the list then shows no selection.
    SelectRow(faces_, model_.Selection().face);
}

void CXFontDialog::ShowSelection() {
    const xfont::FontSelection& s = model_.Selection();
    if (faces_->currentItem() == nullptr || faces_->currentItem()->text() != s.face)
        SelectRow(faces_, s.face);
    ShowStyles();
    ShowSize();
    {
        const QSignalBlocker quietStrike(strikeout_);
        const QSignalBlocker quietUnder(underline_);
        strikeout_->setChecked(s.strikeOut);
        underline_->setChecked(s.underline);
    }
    monospaced_->setVisible(model_.Monospaced());
    ShowSample();
}

void CXFontDialog::ShowStyles() {
    const QSignalBlocker quiet(styles_);
    // Rebuilt only when another face offers other styles: the list may be the one whose
    // click is being answered.
    std::vector<xfont::FontStyle> styles = model_.Styles();
    if (styles != shownStyles_) {
        styles_->clear();
        for (const xfont::FontStyle& style : styles) {
            auto* item = new QListWidgetItem(style.Name(), styles_);
            item->setData(kWeightRole, style.weight);
            item->setData(kItalicRole, style.italic);
        }
        shownStyles_ = std::move(styles);
    }
    const auto chosen =
        std::find(shownStyles_.begin(), shownStyles_.end(), model_.Selection().style);
    styles_->setCurrentRow(
        chosen == shownStyles_.end() ? -1 : static_cast<int>(chosen - shownStyles_.begin()));
}

void CXFontDialog::ShowSize() {
    const int pixels = model_.Selection().pixelHeight;
    // Text the user is typing that already means this size stays as typed ("10." or "10,0").
    const Result<int> typed = xfont::ParseSize(size_->text());
    if (!typed || *typed != pixels) size_->setText(xfont::SizeText(pixels));
    SelectRow(sizes_, size_->text());
}

void CXFontDialog::ShowSample() {
    const QColor background = SampleBackground(color_, palette().color(QPalette::Window));
    sample_->setPixmap(QPixmap::fromImage(
        xfont::DrawSample(model_.ChosenFont(), color_, sampleLine_, sample_->size(), background)));
    // The face really used leads the note, so a cut keeps it.
    const QString note = model_.SubstitutionNote();
    note_->setText(QFontMetrics(note_->font()).elidedText(note, Qt::ElideRight, note_->width()));
    note_->setToolTip(note);
}

void CXFontDialog::OnSizeEdited(const QString& text) {
    if (const Result<int> pixels = xfont::ParseSize(text)) model_.SetPixelHeight(*pixels);
    const QSignalBlocker quiet(sizes_);
    SelectRow(sizes_, text.trimmed());
}

void CXFontDialog::ClearMetrics() {
    charSet_ = 0;
    pitchAndFamily_ = 0;
    fontHeight_ = 0;
}

void CXFontDialog::accept() {
    // The size box shows the chosen size unless the user typed something that is none.
    const Result<int> typed = xfont::ParseSize(size_->text());
    if (!typed && size_->text() != xfont::SizeText(model_.Selection().pixelHeight)) {
        ui::Current().MessageBox(title_, typed.Error(), ui::Icon::Information, ui::Buttons::Ok);
        size_->setFocus();
        size_->selectAll();
        return;
    }
    ClearMetrics();
    if (const Result<xfont::FaceMetrics> m = xfont::MetricsOf(model_.Selection().face)) {
        charSet_ = m->charSet;
        pitchAndFamily_ = m->pitchAndFamily;
        fontHeight_ = m->height;
    }
    QDialog::accept();
}

void CXFontDialog::reject() {
    ClearMetrics();
    QDialog::reject();
}

void CXFontDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // The chosen face opens at the top of the list, and the search has the focus.
    if (QListWidgetItem* item = faces_->currentItem())
        faces_->scrollToItem(item, QAbstractItemView::PositionAtTop);
    search_->setFocus();
}

bool CXFontDialog::eventFilter(QObject* watched, QEvent* event) {
    // Up and down in the search field walk the list it filters.
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && faces_->count() > 0) {
            const int row = faces_->currentRow();
            const int step = key == Qt::Key_Down ? 1 : -1;
            faces_->setCurrentRow(row < 0 ? 0 : std::clamp(row + step, 0, faces_->count() - 1));
            return true;
        }
        // Enter while the search hides the chosen face takes its first match instead of
        // closing on a face the user no longer sees; the next Enter is OK.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && faces_->currentItem() == nullptr && faces_->count() > 0) {
            faces_->setCurrentRow(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
