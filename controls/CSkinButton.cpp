/*
 * Implements the skinned button's state and its painting. Most setters store a value and call
 * Repaint, which schedules an update only when asked to. paintEvent hands off to PaintButton,
 * which picks colours with ChooseLook and then draws the background, the border, the image and the
 * text in that order; the image step returns the rectangle left to the text. Hover is driven by
 * enter, move, leave, focus, hide and activation events, and only for flat buttons. Checking goes
 * through nextCheckState and SetCheck, and afterwards OnClicked decides whether the click also
 * opens the address.
 */
#include "controls/CSkinButton.h"

#include "resources/Resources.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Where the image and the text go in the item rectangle.
struct Placement {
    // Top-left corner the image is drawn at, before any pressed offset.
    QPoint image;
    QRect textArea;
};

// With text, the text area starts past the image and its margin (left alignment), below
// the image (top alignment), or ends before the image and its margin (right alignment).
Placement PlaceImage(const QRect& item, QSize image, QPoint margin, CSkinButton::ImageAlign align,
                     bool hasText) {
    const int w = image.width();
    const int h = image.height();
    const int centredX = item.left() + (item.width() - w) / 2;
    const int centredY = item.top() + (item.height() - h) / 2;
    // By default the image is centred and the text gets the whole item. With an item of 100x40 at
    // (0,0), a 16x16 image, margin (3,3), Left alignment and text: the image goes to x=3 and the
    // text area starts at 3+16+3=22.
    Placement place{QPoint(centredX, centredY), item};
    switch (align) {
    case CSkinButton::ImageAlign::Left:
        if (hasText) {
            place.image.setX(item.left() + margin.x());
            place.textArea.setLeft(place.image.x() + w + margin.x());
        }
        break;
    case CSkinButton::ImageAlign::Top:
        if (hasText) {
            place.image.setY(item.top() + margin.y());
            place.textArea.setTop(place.image.y() + h);
        }
        break;
    case CSkinButton::ImageAlign::Right:
        if (hasText) {
            place.image.setX(item.left() + item.width() - margin.x() - w);
            place.textArea.setLeft(item.left() + margin.x());
            place.textArea.setRight(item.right() - w - margin.x());
        } else {
            place.image.setY(item.top());
        }
        break;
    case CSkinButton::ImageAlign::Overlap: place.image = item.topLeft(); break;
    }
    return place;
}

// Every pixel of the transparent colour becomes fully transparent, so the image drawn
// over a background shows the background there.
QImage KeyOut(const QImage& bitmap, const QColor& transparent) {
    QImage keyed = bitmap.convertToFormat(QImage::Format_ARGB32);
    if (!transparent.isValid()) return keyed;
    // Alpha is masked off, so a pixel matches on its colour whatever its alpha. A match becomes 0,
    // which is fully transparent black.
    const QRgb key = transparent.rgb() & RGB_MASK;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & RGB_MASK) == key) line[x] = 0;
    }
    return keyed;
}

// The greyed look of a disabled image: light greys from the image's brightness, its
// transparency kept.
QImage Grayed(const QImage& image) {
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Brightness 0..255 maps onto 128..255: black becomes 128 and white becomes
            // 128+127=255. The greyed image is therefore never darker than mid grey.
            const int v = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(v, v, v, qAlpha(line[x]));
        }
    }
    return grey;
}

// GDI's Draw3dRect: top and left edges in one colour, bottom and right in the other.
void Draw3dRect(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // The top and left edges stop one pixel short, so the bottom-right colour takes the top-right
    // and bottom-left corner pixels.
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
}

void FrameRect(QPainter& p, const QRect& r, const QColor& color) {
    Draw3dRect(p, r, color, color);
}

// A dotted rectangle, every other pixel.
void DrawFocusRect(QPainter& p, const QRect& r, const QColor& color) {
    // Only pixels at an even offset from the corner are drawn; with left=10 these are x=10, 12, 14
    // and so on.
    for (int x = r.left(); x <= r.right(); ++x) {
        if ((x - r.left()) % 2 == 0) {
            p.fillRect(QRect(x, r.top(), 1, 1), color);
            p.fillRect(QRect(x, r.bottom(), 1, 1), color);
        }
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        if ((y - r.top()) % 2 == 0) {
            p.fillRect(QRect(r.left(), y, 1, 1), color);
            p.fillRect(QRect(r.right(), y, 1, 1), color);
        }
    }
}

// A null QImage means the file is absent or cannot be decoded. Both cases are reported as
// CannotOpen, naming the path.
Result<QImage> LoadPicture(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        return Failure(QStringLiteral("The picture %1 cannot be loaded.").arg(path),
                       Failure::Kind::CannotOpen);
    }
    return image;
}

// The "in" and "out" pictures of an id pair (out 0: none). A missing one stays null and
// the first one missing is remembered.
struct PicturePair {
    QImage in;
    QImage out;
    std::optional<Failure> missing;

    // Succeeds only when neither picture was missing; otherwise it returns the first failure
    // recorded.
    Result<> Outcome() const {
        if (missing) return *missing;
        return {};
    }
};

// The id fills the pattern's %1, so ":/icons/%1.png" with id 12 becomes ":/icons/12.png". When
// both pictures are missing, the failure for "in" is kept, because the "out" failure is stored
// only while none is recorded yet.
PicturePair LoadPair(const QString& pattern, int idIn, int idOut) {
    PicturePair pair;
    if (Result<QImage> in = LoadPicture(pattern.arg(idIn)))
        pair.in = *in;
    else
        pair.missing = in.GetFailure();
    if (idOut == 0) return pair;
    if (Result<QImage> out = LoadPicture(pattern.arg(idOut)))
        pair.out = *out;
    else if (!pair.missing)
        pair.missing = out.GetFailure();
    return pair;
}

} // namespace

CSkinButton::CSkinButton(QWidget* parent) : QAbstractButton(parent) {
    // Tracking is needed so that moves with no button held reach mouseMoveEvent and can update the
    // hover state.
    setMouseTracking(true);
    setAutoFillBackground(false);
    // Every slot starts as systemDefault, so this fills all six slots from the palette.
    ReadSystemColors();
    // Qt calls nextCheckState before emitting clicked, so OnClicked sees the radioJustChecked_
    // flag already set.
    connect(this, &QAbstractButton::clicked, this, &CSkinButton::OnClicked);
}

CSkinButton::~CSkinButton() = default;

void CSkinButton::SetMode(Mode mode) {
    mode_ = mode;
    setChecked(false);
    // A push button is not checkable, so Qt's click handling never toggles it. Check and radio
    // buttons are checkable, so isChecked carries their state.
    setCheckable(mode != Mode::Push);
    update();
}

void CSkinButton::SetDefault(bool isDefault) {
    isDefault_ = isDefault;
    update();
}

void CSkinButton::SetTextAlign(TextAlign align) {
    textAlign_ = align;
    update();
}

void CSkinButton::SetIcons(const QImage& in, const QImage& out) {
    // Converting once here gives painting and Grayed a single pixel format. A null image stays
    // null so that PaintImage can test for it.
    imageIn_ = in.isNull() ? QImage() : in.convertToFormat(QImage::Format_ARGB32);
    imageOut_ = out.isNull() ? QImage() : out.convertToFormat(QImage::Format_ARGB32);
    update();
}

Result<> CSkinButton::SetIcons(int idIn, int idOut) {
    const PicturePair pair = LoadPair(QStringLiteral(":/icons/%1.png"), idIn, idOut);
    SetIcons(pair.in, pair.out);
    // The images are applied even on failure; a missing one is left null.
    return pair.Outcome();
}

void CSkinButton::SetBitmaps(const QImage& in, const QColor& transparentIn, const QImage& out,
                             const QColor& transparentOut) {
    imageIn_ = in.isNull() ? QImage() : KeyOut(in, transparentIn);
    imageOut_ = out.isNull() ? QImage() : KeyOut(out, transparentOut);
    update();
}

Result<> CSkinButton::SetBitmaps(int idIn, const QColor& transparentIn, int idOut,
                                 const QColor& transparentOut) {
    const PicturePair pair = LoadPair(QStringLiteral(":/bitmaps/%1.bmp"), idIn, idOut);
    SetBitmaps(pair.in, transparentIn, pair.out, transparentOut);
    return pair.Outcome();
}

void CSkinButton::SetFlat(bool flat, bool repaint) {
    // Hover is cleared before leaving flat mode because UpdateHover and LeaveHover ignore non-flat
    // buttons and could not clear it later.
    if (!flat) hover_ = false; // only flat buttons hover
    flat_ = flat;
    Repaint(repaint);
}

Result<> CSkinButton::SetImageAlign(ImageAlign align, bool repaint) {
    const int code = static_cast<int>(align);
    // A cast can put any int into the enumeration, so the value is checked against the last
    // member.
    if (code < 0 || code > static_cast<int>(ImageAlign::Overlap)) {
        return Failure(QStringLiteral("Image alignment %1 does not exist.").arg(code));
    }
    imageAlign_ = align;
    Repaint(repaint);
    return {};
}

Result<> CSkinButton::SetPressedStyle(PressedStyle style, bool repaint) {
    switch (style) {
    // PaintButton applies these offsets only to a pressed push button.
    case PressedStyle::Diagonal: pressedOffset_ = QPoint(1, 1); break;
    case PressedStyle::Down: pressedOffset_ = QPoint(0, 2); break;
    default:
        return Failure(
            QStringLiteral("Pressed style %1 does not exist.").arg(static_cast<int>(style)));
    }
    Repaint(repaint);
    return {};
}

void CSkinButton::SetDrawBorder(bool drawBorder, bool repaint) {
    drawBorder_ = drawBorder;
    Repaint(repaint);
}

void CSkinButton::SetFlatFocus(bool flatFocus, bool repaint) {
    flatFocus_ = flatFocus;
    Repaint(repaint);
}

void CSkinButton::SetCheck(bool check, bool repaint) {
    setChecked(check);
    // Only checking touches the group. Unchecking a radio button can leave its group with none
    // checked.
    if (check && mode_ == Mode::Radio) UncheckRadioGroup();
    Repaint(repaint);
}

void CSkinButton::UncheckRadioGroup() {
    QWidget* parent = parentWidget();
    if (!parent) return;
    // Only direct children count, so a radio button inside a nested widget is in another group
    // even with the same number. The sibling's SetCheck(false) does not recurse, because only
    // checking walks the group.
    const auto siblings = parent->findChildren<CSkinButton*>(Qt::FindDirectChildrenOnly);
    for (CSkinButton* other : siblings) {
        if (other != this && other->mode_ == Mode::Radio && other->radioGroup_ == radioGroup_)
            other->SetCheck(false);
    }
}

Result<> CSkinButton::SetColor(ColorSlot slot, const QColor& color, bool repaint) {
    const int i = static_cast<int>(slot);
    if (i < 0 || i >= kColorSlots) {
        return Failure(QStringLiteral("Colour slot %1 does not exist.").arg(i));
    }
    // Clearing systemDefault makes ReadSystemColors leave this slot alone on later palette
    // changes.
    colors_[static_cast<std::size_t>(i)] = Slot{color, false};
    Repaint(repaint);
    return {};
}

Result<QColor> CSkinButton::GetColor(ColorSlot slot) const {
    const int i = static_cast<int>(slot);
    if (i < 0 || i >= kColorSlots) {
        return Failure(QStringLiteral("Colour slot %1 does not exist.").arg(i));
    }
    return colors_[static_cast<std::size_t>(i)].color;
}

// Slots still on their defaults follow the palette: button face behind, button text on it.
void CSkinButton::ReadSystemColors() {
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        if (!colors_[i].systemDefault) continue;
        // Even indices are backgrounds and odd ones texts. For example, slot 3 (IdleText) takes
        // ButtonText.
        const bool textSlot = i % 2 == 1; // slots pair up: background, then its text
        colors_[i].color = palette().color(textSlot ? QPalette::ButtonText : QPalette::Button);
    }
}

void CSkinButton::SetButtonCursor(const QCursor& cursor) {
    setCursor(cursor);
}

Result<> CSkinButton::SetButtonCursor(int id) {
    // Id 0 means "no cursor" and succeeds.
    if (id == 0) {
        unsetCursor();
        return {};
    }
    const QImage picture = resources::CursorImage(id);
    if (picture.isNull()) {
        unsetCursor();
        return Failure(QStringLiteral("The cursor %1 cannot be loaded.").arg(id),
                       Failure::Kind::CannotOpen);
    }
    const QPoint hot = resources::CursorHotSpot(id);
    setCursor(QCursor(QPixmap::fromImage(picture), hot.x(), hot.y()));
    return {};
}

void CSkinButton::SetTooltipText(const QString& text, bool activate) {
    // This is tested before tooltipText_ changes; afterwards the comparison would use the new
    // text.
    const bool showing = QToolTip::isVisible() && QToolTip::text() == tooltipText_;
    tooltipText_ = text;
    tooltipActive_ = activate;
    // Only a tip this button is showing is hidden; tips of other widgets are left alone.
    if (!activate && showing) QToolTip::hideText();
}

void CSkinButton::SetTransparent(bool repaint) {
    transparent_ = true;
    // Dropping the copy makes the next paint take a fresh one.
    DiscardBackground();
    Repaint(repaint);
}

// What the parent paints itself under the button: no children, so neither this button nor
// its siblings end up in the copy.
void CSkinButton::SetBackground() {
    if (!transparent_) return;
    QWidget* parent = parentWidget();
    if (!parent) return;
    // The copy is filled transparent so that whatever the parent does not paint stays see-through.
    QImage copy(size(), QImage::Format_ARGB32_Premultiplied);
    copy.fill(Qt::transparent);
    // geometry() is in parent coordinates, so the region selects the parent's area under the
    // button, and that area is drawn at the copy's origin.
    parent->render(&copy, QPoint(0, 0), QRegion(geometry()), QWidget::DrawWindowBackground);
    backgroundCopy_ = copy;
}

void CSkinButton::SetBackground(const QImage& parentPixels) {
    if (!transparent_) return;
    backgroundCopy_ = parentPixels.copy(geometry());
}

void CSkinButton::DiscardBackground() {
    backgroundCopy_ = QImage();
}

Result<> CSkinButton::SetUrl(const QString& url) {
    // The limit counts bytes, so 200 characters of two bytes each (400 bytes) are refused.
    if (url.toUtf8().size() > kMaxUrlBytes) {
        return Failure(
            QStringLiteral("The address is longer than %1 characters.").arg(kMaxUrlBytes));
    }
    url_ = url;
    return {};
}

Result<> CSkinButton::OpenUrl() const {
    if (url_.isEmpty()) return Failure(QStringLiteral("There is no address to open."));
    // fromUserInput accepts incomplete addresses such as a bare host name and supplies a scheme.
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(url_))) {
        return Failure(QStringLiteral("The address %1 cannot be opened.").arg(url_));
    }
    return {};
}

void CSkinButton::SizeToContent() {
    if (imageIn_.isNull()) return;
    // With zero margins, sizeHint and painting put the image flush against the edges of the
    // resized button.
    imageMargin_ = QPoint(0, 0);
    resize(imageIn_.size());
}

QSize CSkinButton::sizeHint() const {
    const int margin = imageMargin_.x();
    QSize size(0, 0);
    if (!imageIn_.isNull())
        size = QSize(margin + imageIn_.width() + margin, imageIn_.height() + 2 * imageMargin_.y());
    if (!text().isEmpty()) {
        const QFontMetrics metrics(font());
        // The text starts a margin into its area and keeps 4 pixels clear on the right.
        size.rwidth() += margin + metrics.horizontalAdvance(text()) + 4;
        size.setHeight(std::max(size.height(), metrics.height() + 4));
    }
    return size;
}

void CSkinButton::Repaint(bool repaint) {
    if (repaint) update();
}

// Click: focus; a check box toggles and a radio button is checked (nextCheckState, just
// before); any other click opens the address.
void CSkinButton::OnClicked() {
    setFocus(Qt::MouseFocusReason);
    if (mode_ == Mode::Check) return;
    // std::exchange reads and clears the flag in one step, so only the click that just checked the
    // button is swallowed. A click on a radio button that is already checked opens the address.
    if (mode_ == Mode::Radio && std::exchange(radioJustChecked_, false)) return;
    if (!url_.isEmpty()) (void)OpenUrl();
}

void CSkinButton::nextCheckState() {
    if (mode_ == Mode::Check) {
        // Going through SetCheck rather than Qt's default toggling keeps the radio group handling
        // in one place.
        SetCheck(!GetCheck());
    } else if (mode_ == Mode::Radio && !GetCheck()) {
        SetCheck(true);
        radioJustChecked_ = true;
    }
}

// Only flat buttons hover. A drag that started elsewhere does not light the button up.
void CSkinButton::UpdateHover(bool cursorInside, Qt::MouseButtons buttons) {
    if (!flat_) return;
    // A held left button without hover means the press started outside this button.
    if ((buttons & Qt::LeftButton) && !hover_) return;
    // Unless trackAlways_ is set, hovering also requires the application to have an active window.
    if (cursorInside && (trackAlways_ || QApplication::activeWindow() != nullptr)) {
        if (!hover_) {
            hover_ = true;
            update();
        }
    } else {
        LeaveHover();
    }
}

void CSkinButton::LeaveHover() {
    if (!flat_ || !hover_) return;
    hover_ = false;
    update();
}

bool CSkinButton::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        if (tooltipActive_ && !tooltipText_.isEmpty()) {
            const auto* help = static_cast<QHelpEvent*>(e);
            // Passing rect() makes the tip close once the cursor leaves the button.
            QToolTip::showText(help->globalPos(), tooltipText_, this, rect());
        } else {
            e->ignore();
        }
        // The event counts as handled either way, so the base class never shows a tooltip of its
        // own.
        return true;
    }
    return QAbstractButton::event(e);
}

void CSkinButton::enterEvent(QEnterEvent* e) {
    QAbstractButton::enterEvent(e);
    UpdateHover(true, QApplication::mouseButtons());
}

void CSkinButton::leaveEvent(QEvent* e) {
    QAbstractButton::leaveEvent(e);
    LeaveHover();
}

void CSkinButton::mouseMoveEvent(QMouseEvent* e) {
    QAbstractButton::mouseMoveEvent(e);
    // While a button is held, moves outside the button also arrive here, so dragging out drops the
    // hover.
    UpdateHover(rect().contains(e->position().toPoint()), e->buttons());
}

// A quick second click is a click of its own.
void CSkinButton::mouseDoubleClickEvent(QMouseEvent* e) {
    // Routing through mousePressEvent makes the second click of a pair press and click like a
    // single click.
    mousePressEvent(e);
}

void CSkinButton::focusOutEvent(QFocusEvent* e) {
    QAbstractButton::focusOutEvent(e);
    // EnabledChange arrives after the focus has already moved, so the reason is recorded here;
    // changeEvent reads it and clears it.
    if (!isEnabled()) focusLostToDisable_ = true;
    LeaveHover();
}

void CSkinButton::hideEvent(QHideEvent* e) {
    QAbstractButton::hideEvent(e);
    LeaveHover();
}

void CSkinButton::changeEvent(QEvent* e) {
    QAbstractButton::changeEvent(e);
    switch (e->type()) {
    case QEvent::ActivationChange:
        if (!isActiveWindow()) LeaveHover();
        break;
    case QEvent::EnabledChange:
        // Qt has already passed the focus to the next tab stop; with none, it goes to the
        // parent rather than nowhere.
        if (!isEnabled() && std::exchange(focusLostToDisable_, false) &&
            QApplication::focusWidget() == nullptr && parentWidget())
            parentWidget()->setFocus(Qt::TabFocusReason);
        // Repaints for the greyed image and the embossed text.
        update();
        break;
    case QEvent::PaletteChange:
        ReadSystemColors();
        // A palette change can alter the parent's background, so the stored copy is dropped.
        DiscardBackground();
        update();
        break;
    default: break;
    }
}

void CSkinButton::moveEvent(QMoveEvent* e) {
    QAbstractButton::moveEvent(e);
    // The copy belongs to one position in the parent and is stale after a move.
    DiscardBackground();
}

void CSkinButton::resizeEvent(QResizeEvent* e) {
    QAbstractButton::resizeEvent(e);
    DiscardBackground();
}

void CSkinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintButton(p);
}

CSkinButton::Look CSkinButton::ChooseLook(bool pressed, bool focused) const {
    auto color = [this](ColorSlot s) { return colors_[static_cast<std::size_t>(s)].color; };
    // Hover or pressed wins over focus, and focus wins over idle. For example, a flat button that
    // is both focused and hovered uses the hover colours.
    if (hover_ || pressed) return {color(ColorSlot::HoverBackground), color(ColorSlot::HoverText)};
    if (focused) return {color(ColorSlot::FocusBackground), color(ColorSlot::FocusText)};
    return {color(ColorSlot::IdleBackground), color(ColorSlot::IdleText)};
}

void CSkinButton::PaintButton(QPainter& p) {
    const QRect item = rect();
    // A checked check box or radio button draws as pressed.
    const bool pressed = isDown() || (mode_ != Mode::Push && GetCheck());
    const bool focused = hasFocus();
    const bool disabled = !isEnabled();
    const Look look = ChooseLook(pressed, focused);

    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The window colour goes down first, so any pixels the later steps leave out are still
    // painted.
    p.fillRect(item, palette().color(QPalette::Window));
    QRect r = item;
    PaintBackground(p, r, look, focused);
    // r may be one pixel smaller on each side here, if PaintBackground drew the black frame.
    PaintBorder(p, r, pressed);
    // A pressed push button moves its image and text.
    const QPoint shift = pressed && mode_ == Mode::Push ? pressedOffset_ : QPoint();
    const QRect textArea = PaintImage(p, pressed, shift, disabled);
    PaintText(p, textArea.translated(shift), look.text, disabled);
    // The focus rectangle sits 3 pixels inside each edge in the text colour; flat buttons draw it
    // only when flatFocus_ is set.
    if (focused && (!flat_ || flatFocus_)) DrawFocusRect(p, item.adjusted(3, 3, -3, -3), look.text);
    p.restore();
}

// The parent's pixels in transparent mode; otherwise a black frame for a focused or
// default 3-D button (shrinking the rectangle) and the fill.
void CSkinButton::PaintBackground(QPainter& p, QRect& r, const Look& look, bool focused) {
    if (transparent_) {
        // The copy is taken lazily. With no parent it stays null and nothing is drawn beneath the
        // button.
        if (backgroundCopy_.isNull()) SetBackground();
        if (!backgroundCopy_.isNull()) p.drawImage(QPoint(0, 0), backgroundCopy_);
        return;
    }
    // The black frame takes one pixel on each side before the fill; flat buttons skip it.
    if (!flat_ && (focused || isDefault_)) {
        FrameRect(p, r, Qt::black);
        r.adjust(1, 1, -1, -1);
    }
    p.fillRect(r, look.background);
}

void CSkinButton::PaintBorder(QPainter& p, const QRect& r, bool pressed) const {
    const QPalette& pal = palette();
    if (pressed) {
        // Pressed: a 3-D button gets a single dark frame, and a flat one gets a sunken edge only
        // when drawBorder_ is set.
        if (!flat_)
            FrameRect(p, r, pal.color(QPalette::Dark));
        else if (drawBorder_)
            Draw3dRect(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    } else if (!flat_) {
        // Two nested rings, the outer one light and shadow, the inner one midlight and dark, give
        // the raised look.
        Draw3dRect(p, r, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
        Draw3dRect(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Midlight),
                   pal.color(QPalette::Dark));
    } else if (hover_ && drawBorder_) {
        Draw3dRect(p, r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
    }
}

// Draws the image for the state and returns the area left to the text.
QRect CSkinButton::PaintImage(QPainter& p, bool pressed, QPoint shift, bool disabled) const {
    const QRect item = rect();
    if (imageIn_.isNull()) return item;
    // Hovered, pressed and checked states all choose "in"; without an "out" image, "in" always
    // shows.
    const bool showIn = hover_ || pressed || imageOut_.isNull();
    const QImage& image = showIn ? imageIn_ : imageOut_;
    const Placement place =
        PlaceImage(item, image.size(), imageMargin_, imageAlign_, !text().isEmpty());
    // The greyed copy is computed again on every disabled paint.
    p.drawImage(place.image + shift, disabled ? Grayed(image) : image);
    return place.textArea;
}

// Centred vertically in its area; centred, at the image margin or 4 pixels from the right.
// Disabled text is embossed: the light colour one pixel down and right, the shadow on top.
void CSkinButton::PaintText(QPainter& p, const QRect& area, const QColor& color,
                            bool disabled) const {
    const QString caption = text();
    if (caption.isEmpty()) return;
    const int flags = Qt::TextShowMnemonic | Qt::TextWordWrap;
    p.setFont(font());
    // Measures the wrapped text against the area's width, with a height of 0x7fff as room that
    // never clips. The width is at least 1, so an area made empty or negative by the image still
    // measures.
    const QRect measured = p.fontMetrics().boundingRect(
        QRect(0, 0, qMax(area.width(), 1), 0x7fff), flags | Qt::AlignLeft | Qt::AlignTop, caption);
    const int w = measured.width();
    const int h = measured.height();
    // Centred: an area 100 wide starting at 22 with text 40 wide puts the text at 22+30=52.
    int left = area.left() + (area.width() - w) / 2;
    int align = Qt::AlignHCenter;
    if (textAlign_ == TextAlign::Left) {
        left = area.left() + imageMargin_.x();
        align = Qt::AlignLeft;
    } else if (textAlign_ == TextAlign::Right) {
        // The 4 clear pixels match the allowance sizeHint adds after the text.
        left = area.left() + area.width() - 4 - w;
        align = Qt::AlignRight;
    }
    const QRect box(left, area.top() + (area.height() - h) / 2, w, h);
    if (disabled) {
        p.setPen(palette().color(QPalette::Light));
        // The light copy goes down first, so the dark text drawn on top leaves a light edge to the
        // right and below.
        p.drawText(box.translated(1, 1), flags | align, caption);
        p.setPen(palette().color(QPalette::Dark));
    } else {
        p.setPen(color);
    }
    p.drawText(box, flags | align, caption);
}
