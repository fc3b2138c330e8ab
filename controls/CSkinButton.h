#pragma once
// The program's own push button, check box and radio button: an image ("in" while hovered
// or pressed, or checked for check and radio buttons; "out" otherwise), text, or both;
// flat with a hover highlight or with a 3-D border; six colour slots; optionally painted
// over a copy of its parent's pixels, so that it sits on a dialog's banner picture with
// the banner showing through its transparent pixels.
//
// Radio group: the radio-mode CSkinButtons that are direct children of the same parent and
// share the same RadioGroup() number (0 unless set). Checking one unchecks the others.
//
// Transparent mode: the first paint (or SetBackground) copies what the parent itself
// paints under the button (its background and its own paint event, e.g. a banner, but no
// child widgets) and the button draws over that copy. The copy is taken again after
// SetTransparent, a palette change, a move or a resize, or on SetBackground.
#include "platform/Result.h"

#include <QAbstractButton>
#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <array>

class CSkinButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Mode { Push, Check, Radio };
    // Where the text sits in its area: the dialog template's BS_CENTER, BS_LEFT, BS_RIGHT.
    enum class TextAlign : int { Center = 0, Left = 1, Right = 2 };
    // Where the image sits relative to the text.
    enum class ImageAlign : int {
        Left = 0,    // image at the left margin, text to its right
        Top = 1,     // image centred at the top margin, text below it
        Right = 2,   // image at the right margin, text to its left
        Overlap = 3, // image at the top-left corner, under the text
    };
    // How far a pressed push button moves its image and text: (1, 1) or (0, 2).
    enum class PressedStyle : int { Diagonal = 0, Down = 1 };
    enum class ColorSlot : int {
        HoverBackground = 0, // hovered or pressed
        HoverText = 1,
        IdleBackground = 2,
        IdleText = 3,
        FocusBackground = 4,
        FocusText = 5,
    };
    static constexpr int kColorSlots = 6;
    // Longest web address kept, in UTF-8 bytes.
    static constexpr int kMaxUrlBytes = 260;

    explicit CSkinButton(QWidget* parent = nullptr);
    ~CSkinButton() override;

    // What the dialog template makes of the button: push button (the default), check box or
    // radio button. Setting the mode unchecks the button.
    void SetMode(Mode mode);
    Mode GetMode() const { return mode_; }
    // A default button draws a black frame when not flat.
    void SetDefault(bool isDefault);
    bool IsDefault() const { return isDefault_; }
    void SetTextAlign(TextAlign align);
    TextAlign GetTextAlign() const { return textAlign_; }
    void SetRadioGroup(int group) { radioGroup_ = group; }
    int RadioGroup() const { return radioGroup_; }

    // Icons keep their own alpha. A null "out" shows "in" always.
    void SetIcons(const QImage& in, const QImage& out = QImage());
    // Loads ":/icons/<id>.png"; idOut 0 for none. A missing picture leaves that image out
    // and fails naming it.
    Result<> SetIcons(int idIn, int idOut);
    // Bitmaps show the background wherever they have their transparent colour (an invalid
    // colour keys nothing out).
    void SetBitmaps(const QImage& in, const QColor& transparentIn, const QImage& out = QImage(),
                    const QColor& transparentOut = QColor());
    // Loads ":/bitmaps/<id>.bmp"; idOut 0 for none. Missing pictures as for SetIcons.
    Result<> SetBitmaps(int idIn, const QColor& transparentIn, int idOut,
                        const QColor& transparentOut);
    // Size of the "in" image; empty without one.
    QSize ImageSize() const { return imageIn_.size(); }

    void SetFlat(bool flat, bool repaint = true);
    bool IsFlat() const { return flat_; }
    // Refuses values outside the enumeration, changing nothing.
    Result<> SetImageAlign(ImageAlign align, bool repaint = true);
    ImageAlign GetImageAlign() const { return imageAlign_; }
    Result<> SetPressedStyle(PressedStyle style, bool repaint = true);
    QPoint PressedOffset() const { return pressedOffset_; }
    void SetDrawBorder(bool drawBorder, bool repaint = true);
    bool DrawsBorder() const { return drawBorder_; }
    // Whether a flat button draws its focus rectangle.
    void SetFlatFocus(bool flatFocus, bool repaint = true);
    bool FlatFocus() const { return flatFocus_; }
    // Hover also while the application has no active window.
    void SetTrackAlways(bool trackAlways) { trackAlways_ = trackAlways; }
    bool TrackAlways() const { return trackAlways_; }
    bool IsHovered() const { return hover_; }
    QPoint ImageMargin() const { return imageMargin_; }

    // Check and radio buttons only (a push button stays unchecked). Checking a radio button
    // unchecks the rest of its radio group.
    void SetCheck(bool check, bool repaint = true);
    bool GetCheck() const { return isChecked(); }

    // A slot set here stops following the palette.
    Result<> SetColor(ColorSlot slot, const QColor& color, bool repaint = true);
    Result<QColor> GetColor(ColorSlot slot) const;

    void SetButtonCursor(const QCursor& cursor);
    // Loads ":/cursors/<id>.png" (hot spot in its centre); 0 removes the cursor. A missing
    // picture leaves the default cursor and fails.
    Result<> SetButtonCursor(int id);

    // The tooltip shows the text while active.
    void SetTooltipText(const QString& text, bool activate = true);
    QString TooltipText() const { return tooltipText_; }
    bool TooltipActive() const { return tooltipActive_; }

    // Switches transparent painting on; the parent's pixels are copied again on next use.
    void SetTransparent(bool repaint = true);
    bool IsTransparent() const { return transparent_; }
    // Transparent mode only: copies the parent's pixels under the button now.
    void SetBackground();
    // Transparent mode only: copies the button's area out of a picture of the parent's
    // whole client area.
    void SetBackground(const QImage& parentPixels);

    // The address a click opens. Longer than kMaxUrlBytes: refused, the old one kept.
    Result<> SetUrl(const QString& url);
    QString Url() const { return url_; }
    // Opens the address in the desktop's default program; no message is shown.
    Result<> OpenUrl() const;

    // Resizes the button to its "in" image; the image margins become 0.
    void SizeToContent();
    // Room for the image beside the text on one line, with the margins the painting uses.
    QSize sizeHint() const override;

    // Paints the button as it is now, at (0, 0) of the painter.
    void PaintButton(QPainter& painter);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void nextCheckState() override;

private:
    struct Slot {
        QColor color;
        bool systemDefault = true;
    };
    // Colours chosen for one paint: background and text.
    struct Look {
        QColor background;
        QColor text;
    };

    void OnClicked();
    void UpdateHover(bool cursorInside, Qt::MouseButtons buttons);
    void LeaveHover();
    void ReadSystemColors();
    void UncheckRadioGroup();
    void Repaint(bool repaint);
    void DiscardBackground();
    Look ChooseLook(bool pressed, bool focused) const;
    void PaintBackground(QPainter& p, QRect& r, const Look& look, bool focused);
    void PaintBorder(QPainter& p, const QRect& r, bool pressed) const;
    QRect PaintImage(QPainter& p, bool pressed, QPoint shift, bool disabled) const;
    void PaintText(QPainter& p, const QRect& area, const QColor& color, bool disabled) const;

    Mode mode_ = Mode::Push;
    bool isDefault_ = false;
    TextAlign textAlign_ = TextAlign::Center;
    int radioGroup_ = 0;
    bool flat_ = true;
    bool hover_ = false;
    bool trackAlways_ = true;
    bool drawBorder_ = true;
    bool flatFocus_ = false;
    ImageAlign imageAlign_ = ImageAlign::Left;
    QPoint pressedOffset_{1, 1};
    QPoint imageMargin_{3, 3};
    std::array<Slot, kColorSlots> colors_;
    QImage imageIn_;  // ARGB32, transparent where keyed out
    QImage imageOut_; // null: imageIn_ is always shown
    QString tooltipText_;
    bool tooltipActive_ = false;
    QString url_;
    bool transparent_ = false;
    QImage backgroundCopy_; // null until taken
    // A radio click that checked the button does not also open the address.
    bool radioJustChecked_ = false;
    // The focus left because the button was being disabled.
    bool focusLostToDisable_ = false;
};
