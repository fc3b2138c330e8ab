#pragma once
// "Font": the program's font chooser. Face (with a search that narrows the list), style,
// size, strikeout and underline, a sample drawn as the label draws text, and a blue
// "MONOSPACED" marker beside the face list while a fixed-pitch face is chosen. There is
// no colour choice: the colour it opens with is the sample's and comes back as it was.
//
// What the user picks lives in a FontChoiceModel; the dialog shows it. On OK the dialog
// keeps the chosen font and the metrics of the chosen face; on Cancel the metrics are 0.
#include "controls/FontChoiceModel.h"
#include "platform/LogFont.h"
#include "platform/Types.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class DialogUnits;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CXFontDialog : public QDialog {
    Q_OBJECT

public:
    // initial: the font to preselect (a face that is not installed preselects the nearest
    // one), or none: the first face. color: the sample's colour. sampleText: the user's own
    // text, whose first line the sample shows; empty for the standard sample.
    explicit CXFontDialog(std::optional<LogFont> initial = std::nullopt, COLORREF color = 0,
                          const QString& sampleText = QString(), QWidget* parent = nullptr);
    ~CXFontDialog() override;

    // The face of the initial font; empty when none was given.
    const QString& FaceName() const { return model_.FaceName(); }
    // The window title, "Font".
    const QString& Title() const { return title_; }
    // The chosen face's metrics (xfont::FaceMetrics): set on OK, 0 after Cancel.
    std::uint8_t CharSet() const { return charSet_; }
    std::uint8_t PitchAndFamily() const { return pitchAndFamily_; }
    std::int32_t FontHeight() const { return fontHeight_; }

    // The chosen font: the negative character height in pixels at 96 dots per inch, the
    // rest of the initial font kept where the user changed nothing.
    LogFont ChosenFont() const { return model_.ChosenFont(); }
    COLORREF Color() const { return color_; }
    // The line the sample shows.
    const QString& SampleLine() const { return sampleLine_; }

    FontChoiceModel& Model() { return model_; }
    const FontChoiceModel& Model() const { return model_; }

    // The controls, for the tests that drive the dialog.
    QLineEdit* SearchField() const { return search_; }
    QListWidget* FaceList() const { return faces_; }
    QListWidget* StyleList() const { return styles_; }
    QLineEdit* SizeField() const { return size_; }
    QListWidget* SizeList() const { return sizes_; }
    QCheckBox* StrikeoutBox() const { return strikeout_; }
    QCheckBox* UnderlineBox() const { return underline_; }
    QLabel* MonospacedLabel() const { return monospaced_; }
    QLabel* SampleView() const { return sample_; }
    QLabel* SampleNote() const { return note_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // OK takes a typed size only when it is one; otherwise the user is told and the
    // dialog stays open.
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildFaceControls(const DialogUnits& units);
    void BuildStyleAndSizeControls(const DialogUnits& units);
    void BuildEffectsAndSample(const DialogUnits& units);
    void Connect();
    void ShowFaces();
    void ShowSelection();
    void ShowStyles();
    void ShowSize();
    void ShowSample();
    void OnSizeEdited(const QString& text);
    void ClearMetrics();

    FontChoiceModel model_;
    QString title_;
    COLORREF color_;
    QString sampleLine_;
    std::uint8_t charSet_ = 0;
    std::uint8_t pitchAndFamily_ = 0;
    std::int32_t fontHeight_ = 0;
    bool shown_ = false;
    std::vector<xfont::FontStyle> shownStyles_;

    QLineEdit* search_ = nullptr;
    QListWidget* faces_ = nullptr;
    QListWidget* styles_ = nullptr;
    QLineEdit* size_ = nullptr;
    QListWidget* sizes_ = nullptr;
    QCheckBox* strikeout_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QLabel* monospaced_ = nullptr;
    QLabel* sample_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
