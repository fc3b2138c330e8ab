/*
 * Answers the font dialog's questions through Qt's font database. The face list is built by
 * cutting foundries, dropping generic aliases and names too long to store, merging duplicates and
 * sorting. A face's metrics, and the family a LogFont really draws with, come from selecting a
 * probe LogFont into a DeviceContext on a one-pixel image and reading back what Qt matched.
 * NearestFace falls back on that resolved family when a font's own name is not listed. SizeText
 * and ParseSize convert between pixels and points at kScreenDpi so that each reads the other's
 * output back, and StylesOf merges the basic styles, the kept one and the face's own weights.
 */
#include "controls/FontFaces.h"

#include "platform/DeviceContext.h"
#include "platform/TextCodec.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace xfont {

namespace {

// Character sets of a face's first writing system that has one; Latin faces are ANSI.
struct CharSetOf {
    QFontDatabase::WritingSystem system;
    std::uint8_t charSet;
};
// Order matters: CharSetFor returns the entry of the first row whose writing system the face
// supports, so a face covering Latin and another system gets ANSI_CHARSET.
constexpr CharSetOf kCharSets[] = {
    {QFontDatabase::Latin, ANSI_CHARSET},
    {QFontDatabase::Symbol, SYMBOL_CHARSET},
    {QFontDatabase::Greek, 161},
    {QFontDatabase::Cyrillic, 204},
    {QFontDatabase::Hebrew, 177},
    {QFontDatabase::Arabic, 178},
    {QFontDatabase::Thai, 222},
    {QFontDatabase::Vietnamese, 163},
    {QFontDatabase::Japanese, 128},
    {QFontDatabase::Korean, 129},
    {QFontDatabase::SimplifiedChinese, 134},
    {QFontDatabase::TraditionalChinese, 136},
};

// Qt's own names for fontconfig's generic families; they name no installed face.
bool IsGenericAlias(const QString& family) {
    // Compared ignoring case, so "sans serif" or "MONOSPACE" are dropped as well.
    for (const char* alias : {"Sans Serif", "Serif", "Monospace"})
        if (family.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool NameOrder(const QString& a, const QString& b) {
    // Case-folded order first; only names equal apart from case fall back to the case-sensitive
    // comparison, which puts "Abc" before "abc" because capitals sort lower in UTF-16, so the
    // order is total and the sort result fixed.
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

std::uint8_t CharSetFor(const QString& face) {
    // A face with none of the table's writing systems, or one the database does not know, gets
    // DEFAULT_CHARSET.
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(face);
    for (const CharSetOf& c : kCharSets)
        if (systems.contains(c.system)) return c.charSet;
    return DEFAULT_CHARSET;
}

// Fixed-pitch when fontconfig says so, or when letters of very different widths advance
// alike (some monospaced faces carry zero-width marks, and fontconfig then calls them
// proportional).
bool FixedPitch(const QString& face, const QFont& font) {
    if (QFontDatabase::isFixedPitch(face)) return true;
    // These are the metrics of the font Qt actually matched, so they only describe the face when
    // it is installed; MetricsOf checks that before calling.
    const QFontMetrics fm(font);
    const int advance = fm.horizontalAdvance(u'i');
    // Every one of these characters, space and underscore included, must advance exactly as far as
    // 'i'; if all advances were zero nothing was measured, so that case counts as proportional.
    for (const QChar c : QStringLiteral("Wm.0 _"))
        if (fm.horizontalAdvance(c) != advance) return false;
    return advance > 0;
}

const char* WeightName(int weight) {
    // Only the nine multiples of 100 have names; any other weight gets the numeric form in
    // FontStyle::Name.
    switch (weight) {
    case 100: return "Thin";
    case 200: return "ExtraLight";
    case 300: return "Light";
    case FW_NORMAL: return "Regular";
    case 500: return "Medium";
    case 600: return "SemiBold";
    case FW_BOLD: return "Bold";
    case 800: return "ExtraBold";
    case 900: return "Black";
    default: return nullptr;
    }
}

} // namespace

QString WithoutFoundry(const QString& family) {
    // Removes a bracketed part and the whitespace around it only at the end of the name; brackets
    // elsewhere stay.
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    QString name = family;
    name.remove(foundry);
    return name;
}

std::vector<QString> SortedFaces(const QStringList& families) {
    std::vector<QString> faces;
    std::set<QString> seen;
    for (const QString& family : families) {
        // Trimmed after the foundry is cut, so families that differ only in foundry or edge spaces
        // give the same face.
        const QString face = WithoutFoundry(family).trimmed();
        if (face.isEmpty() || IsGenericAlias(face)) continue;
        // A name the label file cannot store would come back as another face.
        if (textcodec::Encode(face).size() >= LogFont::kFaceSize) continue;
        // seen holds exact strings, so names differing only in case both stay, and NameOrder then
        // puts them side by side.
        if (seen.insert(face).second) faces.push_back(face);
    }
    std::sort(faces.begin(), faces.end(), NameOrder);
    return faces;
}

std::vector<QString> InstalledFaces() {
    QStringList families = QFontDatabase::families();
    // Private families are not meant to be offered to users, so they are removed before
    // SortedFaces sees the list.
    families.erase(
        std::remove_if(families.begin(), families.end(),
                       [](const QString& f) { return QFontDatabase::isPrivateFamily(f); }),
        families.end());
    return SortedFaces(families);
}

QString ResolvedFace(const LogFont& font) {
    // Nothing is drawn; the image only gives the DeviceContext something to select the font into.
    QImage surface(1, 1, QImage::Format_RGB32);
    DeviceContext dc(surface, kScreenDpi, kScreenDpi);
    dc.SelectFont(font);
    // QFontInfo reports the family Qt matched rather than the one asked for, so a substitute shows
    // up here.
    return WithoutFoundry(QFontInfo(dc.CurrentQFont()).family());
}

Result<FaceMetrics> MetricsOf(const QString& face) {
    const QString wanted = face.trimmed();
    // A blank or all-space name fails before any lookup.
    if (wanted.isEmpty()) return Failure(QStringLiteral("No font is chosen."));
    // The face at its default size, as a LogFont with nothing else asked of it.
    LogFont probe;
    probe.lfWeight = FW_NORMAL;
    probe.lfCharSet = DEFAULT_CHARSET;
    probe.SetFaceName(textcodec::Encode(wanted));
    QImage surface(1, 1, QImage::Format_RGB32);
    DeviceContext dc(surface, kScreenDpi, kScreenDpi);
    dc.SelectFont(probe);
    const QFont font = dc.CurrentQFont();
    // A face Qt replaced with a substitute counts as not installed; the check ignores case and any
    // foundry.
    if (WithoutFoundry(QFontInfo(font).family()).compare(wanted, Qt::CaseInsensitive) != 0)
        return Failure(QStringLiteral("The font \"%1\" is not installed.").arg(wanted));

    const bool fixed = FixedPitch(wanted, font);
    FaceMetrics m;
    m.charSet = CharSetFor(wanted);
    // Proportional faces are not told apart by family here: fontconfig does not say which
    // are serif.
    m.pitchAndFamily = fixed ? std::uint8_t{FF_MODERN} : std::uint8_t{TMPF_FIXED_PITCH};
    // The vector and TrueType bits are added on either branch when the face scales smoothly.
    if (QFontDatabase::isSmoothlyScalable(wanted)) m.pitchAndFamily |= TMPF_VECTOR | TMPF_TRUETYPE;
    m.height = dc.GetTextMetrics().height;
    return m;
}

bool IsMonospaced(const QString& face) {
    const Result<FaceMetrics> m = MetricsOf(face);
    // A failed lookup counts as not monospaced; the bit must be clear because a set
    // TMPF_FIXED_PITCH means variable pitch.
    return m && (m->pitchAndFamily & TMPF_FIXED_PITCH) == 0;
}

int NearestFace(const std::vector<QString>& faces, const LogFont& font) {
    if (faces.empty()) return -1;
    auto find = [&](const QString& name, Qt::CaseSensitivity cs) {
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (faces[i].compare(name, cs) == 0) return static_cast<int>(i);
        return -1;
    };
    // Trimmed so a stored name with padding still matches; the exact spelling is tried before a
    // case-insensitive match, so with "Abc" and "abc" both listed, "abc" finds itself.
    const QString own = textcodec::Decode(font.FaceName()).trimmed();
    if (!own.isEmpty()) {
        if (const int i = find(own, Qt::CaseSensitive); i >= 0) return i;
        if (const int i = find(own, Qt::CaseInsensitive); i >= 0) return i;
    }
    // When neither the own name nor the resolved family is listed, find gives -1 and max turns it
    // into the first face.
    return std::max(0, find(ResolvedFace(font), Qt::CaseInsensitive));
}

QString SizeText(int pixelHeight) {
    // Several sizes in points give one pixel height (8 and 8.5 points are both 11 pixels):
    // show the one the user most likely picked, a whole size before a half one, then the
    // one nearest to the exact height.
    const double exact = pixelHeight * 72.0 * 2 / kScreenDpi; // in half points
    const auto isWhole = [](double halves) { return std::fmod(halves, 2.0) == 0.0; };
    const auto better = [&](double a, double b) {
        if (isWhole(a) != isWhole(b)) return isWhole(a);
        return std::abs(a - exact) < std::abs(b - exact);
    };
    // best stays the rounded exact value only when no candidate qualifies, as for a height of 0,
    // which is shown as "0".
    double best = std::round(exact);
    bool found = false;
    // Candidates are the half-point values one step around exact that map back to pixelHeight;
    // below 2 halves (1 point) they are skipped, as ParseSize refuses them. For 11 pixels exact is
    // 16.5, halves 15 to 18 give 10, 11, 11 and 12 pixels, so 16 and 17 qualify and the whole 16
    // wins: "8". For 14 pixels only 21 qualifies: "10.5".
    for (double halves = std::floor(exact) - 1; halves <= std::ceil(exact) + 1; ++halves) {
        const long pixels = std::lround(halves / 2 * kScreenDpi / 72.0);
        if (halves < 2 || pixels != pixelHeight) continue;
        if (!found || better(halves, best)) best = halves;
        found = true;
    }
    // Halves back to points, with one decimal only for a half size.
    return QString::number(best / 2, 'f', isWhole(best) ? 0 : 1);
}

Result<int> ParseSize(const QString& text) {
    // Digits with an optional point or comma and fraction, or a fraction alone: "12", "12.",
    // "10,5" and ".5" pass; signs, exponents and inner spaces do not.
    static const QRegularExpression number(QStringLiteral("^(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString trimmed = text.trimmed();
    const auto failure = [] {
        return Failure(QStringLiteral("The size must be a number of points from %1 to %2.")
                           .arg(kMinPoints)
                           .arg(kMaxPoints));
    };
    // Longer text is no size a user means; it is refused before it is read as a number.
    if (trimmed.size() > 12 || !number.match(trimmed).hasMatch()) return failure();
    QString decimal = trimmed;
    decimal.replace(u',', u'.');
    const double points = decimal.toDouble();
    // The range is checked in points before converting: "0.5" fails, "1" passes.
    if (!(points >= kMinPoints && points <= kMaxPoints)) return failure();
    // For 12 points: 12 × 96 / 72 = 16 pixels; 1 point gives 1.33, rounded to 1.
    return std::max(1, static_cast<int>(std::lround(points * kScreenDpi / 72.0)));
}

const std::vector<int>& StandardSizes() {
    static const std::vector<int> sizes{8,  9,  10, 11, 12, 14, 16, 18,
                                        20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

QString FontStyle::Name() const {
    const char* name = WeightName(weight);
    // An unnamed weight reads as "Weight 450".
    const QString base = name ? QString::fromLatin1(name) : QStringLiteral("Weight %1").arg(weight);
    if (!italic) return base;
    // "Italic" alone names the regular italic; other weights get it appended, as in "Bold Italic".
    return weight == FW_NORMAL ? QStringLiteral("Italic") : base + QStringLiteral(" Italic");
}

std::vector<FontStyle> StylesOf(const QString& face, const FontStyle& keep) {
    std::vector<FontStyle> styles{
        {FW_NORMAL, false}, {FW_NORMAL, true}, {FW_BOLD, false}, {FW_BOLD, true}, keep};
    for (const QString& style : QFontDatabase::styles(face)) {
        const int weight = QFontDatabase::weight(face, style);
        // A style the database gives no weight for is skipped.
        if (weight <= 0) continue;
        styles.push_back({weight, false});
        styles.push_back({weight, true});
    }
    std::sort(styles.begin(), styles.end(), [](const FontStyle& a, const FontStyle& b) {
        return a.weight != b.weight ? a.weight < b.weight : a.italic < b.italic;
    });
    // Sorting by weight, upright before italic, puts equal styles next to each other, so
    // std::unique removes the duplicates that the basic entries, keep and the face's own styles
    // produce.
    styles.erase(std::unique(styles.begin(), styles.end()), styles.end());
    return styles;
}

} // namespace xfont
