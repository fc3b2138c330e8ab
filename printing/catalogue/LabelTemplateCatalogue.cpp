/*
 * Reads label stock from a profile file whose sections LABEL1, LABEL2, ... are taken in order up
 * to the first missing one. Each key is tied by the kKeys table to one LabelTemplate field and
 * parsed according to its kind. Writes change only the twelve User values of the section with the
 * matching id, and every save reloads so that the in-memory list follows the file.
 * AddMissingTemplates merges a shipped catalogue into the user's copy by id. Numbers are parsed
 * without regard to the locale and are bounded, so bad text yields a bounded value.
 */
#include "printing/catalogue/LabelTemplateCatalogue.h"

#include "platform/AppPaths.h"
#include "platform/ProfileFile.h"
#include "platform/Types.h"

#include <QSet>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <limits>
#include <locale.h>

namespace {

// Int goes through ParseInt, Flag through ParseDouble and then truncation, Text is taken as
// written, and Real goes through ParseDouble; Int and Flag both fill intField.
enum class KeyKind { Int, Flag, Text, Real };

// One key and the single member it fills; only the pointer that matches kind is set, and the other
// two stay null.
struct KeyBinding {
    const char* key;
    KeyKind kind;
    std::int32_t LabelTemplate::*intField = nullptr;
    QString LabelTemplate::*textField = nullptr;
    double LabelTemplate::*realField = nullptr;
};

constexpr KeyBinding I(const char* k, std::int32_t LabelTemplate::*f) {
    return {k, KeyKind::Int, f, nullptr, nullptr};
}
constexpr KeyBinding F(const char* k, std::int32_t LabelTemplate::*f) {
    return {k, KeyKind::Flag, f, nullptr, nullptr};
}
constexpr KeyBinding S(const char* k, QString LabelTemplate::*f) {
    return {k, KeyKind::Text, nullptr, f, nullptr};
}
constexpr KeyBinding R(const char* k, double LabelTemplate::*f) {
    return {k, KeyKind::Real, nullptr, nullptr, f};
}

using T = LabelTemplate;
// Load reads every entry for every section; a key absent from a section gets GetString's empty
// default, so numbers read as 0 and text stays empty.
const KeyBinding kKeys[] = {
    I("DONTCHANGETHISID", &T::id),
    F("ShowInsertPaperScreen", &T::showInsertPaperScreen),
    S("InternalName", &T::internalName),
    S("FriendlyName", &T::friendlyName),
    S("PrinterName", &T::printerName),
    I("PaperSize", &T::paperSize),
    I("PrintOrientation", &T::printOrientation),
    I("LabelsPerPage", &T::labelsPerPage),
    I("Type1", &T::type1),
    I("Category1", &T::category1),
    I("Type2", &T::type2),
    I("Category2", &T::category2),
    F("IsDirectToDisc", &T::isDirectToDisc),
    I("PaperTray", &T::paperTray),
    I("PaperType", &T::paperType),
    R("Width1", &T::width1),
    R("Height1", &T::height1),
    R("Width2", &T::width2),
    R("Height2", &T::height2),
    R("HoleWidth1", &T::holeWidth1),
    R("HoleHeight1", &T::holeHeight1),
    R("HoleWidth2", &T::holeWidth2),
    R("HoleHeight2", &T::holeHeight2),
    R("PositionX1", &T::positionX1),
    R("PositionY1", &T::positionY1),
    R("PositionX2", &T::positionX2),
    R("PositionY2", &T::positionY2),
    R("UserWidth1", &T::userWidth1),
    R("UserHeight1", &T::userHeight1),
    R("UserWidth2", &T::userWidth2),
    R("UserHeight2", &T::userHeight2),
    R("UserHoleWidth1", &T::userHoleWidth1),
    R("UserHoleHeight1", &T::userHoleHeight1),
    R("UserHoleWidth2", &T::userHoleWidth2),
    R("UserHoleHeight2", &T::userHoleHeight2),
    R("UserPositionX1", &T::userPositionX1),
    R("UserPositionY1", &T::userPositionY1),
    R("UserPositionX2", &T::userPositionX2),
    R("UserPositionY2", &T::userPositionY2),
    R("SpineWidth1", &T::spineWidth1),
    R("SpineHeight1", &T::spineHeight1),
    R("SpineWidth2", &T::spineWidth2),
    R("SpineHeight2", &T::spineHeight2),
    R("SpineOffsetX1", &T::spineOffsetX1),
    R("SpineOffsetY1", &T::spineOffsetY1),
    R("SpineCutoutX1", &T::spineCutoutX1),
    R("SpineCutoutY1", &T::spineCutoutY1),
    R("SpineOffsetX2", &T::spineOffsetX2),
    R("SpineOffsetY2", &T::spineOffsetY2),
    R("SpineCutoutX2", &T::spineCutoutX2),
    R("SpineCutoutY2", &T::spineCutoutY2),
};

// The written order of the User values.
const std::pair<const char*, double LabelTemplate::*> kUserKeys[] = {
    {"UserHeight1", &T::userHeight1},         {"UserHeight2", &T::userHeight2},
    {"UserHoleHeight1", &T::userHoleHeight1}, {"UserHoleHeight2", &T::userHoleHeight2},
    {"UserHoleWidth1", &T::userHoleWidth1},   {"UserHoleWidth2", &T::userHoleWidth2},
    {"UserPositionX1", &T::userPositionX1},   {"UserPositionX2", &T::userPositionX2},
    {"UserPositionY1", &T::userPositionY1},   {"UserPositionY2", &T::userPositionY2},
    {"UserWidth1", &T::userWidth1},           {"UserWidth2", &T::userWidth2},
};

// Listing a section's key names uses a small buffer; only "anything at all" matters.
constexpr int kKeyListBuffer = 90;
constexpr int kValueBuffer = 255;

QString SectionName(int n) {
    return QStringLiteral("LABEL%1").arg(n);
}

// A section counts as present only when it lists at least one key, so an empty LABELn header ends
// a scan just as a missing one does.
bool SectionPresent(const ProfileFile& file, const QString& section) {
    return file.KeyListLength(section, kKeyListBuffer) > 0;
}

Failure UnknownId(std::int32_t id) {
    return Failure(QStringLiteral("The catalogue holds no label stock with id %1.").arg(id));
}

// One C locale, created on first use and kept for the life of the program, so ParseDouble always
// reads '.' as the decimal point.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

LabelTemplateCatalogue::LabelTemplateCatalogue(QString path) : path_(std::move(path)) {
    // A refused file leaves the catalogue empty; Open reports why.
    static_cast<void>(Load());
}

// Unlike the constructor, a load failure comes back as the result instead of an empty catalogue.
Result<LabelTemplateCatalogue> LabelTemplateCatalogue::Open(QString path) {
    LabelTemplateCatalogue catalogue;
    catalogue.path_ = std::move(path);
    if (Result<> loaded = catalogue.Load(); !loaded) return loaded.GetFailure();
    return catalogue;
}

// When the seeded user file and the shipped file are the same path, nothing is merged.
QString LabelTemplateCatalogue::DefaultPath() {
    const QString user = apppaths::UserFileSeeded(QStringLiteral("lbl.ani"));
    const QString shipped = apppaths::ShippedFile(QStringLiteral("lbl.ani"));
    // New stock is only an addition: when it cannot be added the user's catalogue is still
    // the one to use, and loading it says what is wrong with it.
    if (user != shipped) static_cast<void>(AddMissingTemplates(user, shipped));
    return user;
}

namespace {

// n of a section named "LABEL" + n (decimal, no leading zeros, any case); 0 for any other.
int LabelSectionNumber(const QString& name) {
    const QString prefix = QStringLiteral("LABEL");
    if (!name.startsWith(prefix, Qt::CaseInsensitive)) return 0;
    const QString digits = name.mid(prefix.size());
    // At most nine digits keeps toInt inside int: "LABEL12" gives 12, while "LABEL012", "LABEL"
    // and "LABEL1a" give 0.
    const bool decimal =
        !digits.isEmpty() && digits.size() <= 9 && digits.front() != u'0' &&
        std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return decimal ? digits.toInt() : 0;
}

} // namespace

// Returns the number of sections appended. The source is read up to its first missing LABELn, and
// any id already in the target, or already copied from an earlier source section, is skipped.
Result<int> LabelTemplateCatalogue::AddMissingTemplates(const QString& targetPath,
                                                        const QString& sourcePath) {
    const ProfileFile source(sourcePath);
    ProfileFile target(targetPath);
    // The target is checked first, so its failure is the one reported when neither file loads.
    if (!target.Loaded()) return target.Loaded().GetFailure();
    if (!source.Loaded()) return source.Loaded().GetFailure();
    const QString idKey = QStringLiteral("DONTCHANGETHISID");
    // Every LABELn section of the target counts, also those behind a gap in the numbering
    // that loading never reaches: their ids are known, and their numbers are taken.
    QSet<std::int32_t> known;
    // New stock goes after the highest number seen; a target with LABEL1, LABEL2 and LABEL5
    // receives LABEL6, LABEL7, and so on.
    int highest = 0;
    for (const QString& section : target.SectionNames()) {
        const int n = LabelSectionNumber(section);
        if (n == 0) continue;
        highest = std::max(highest, n);
        if (SectionPresent(target, section))
            known.insert(ParseInt(target.GetString(section, idKey, QString(), kValueBuffer)));
    }
    int added = 0;
    for (int n = 1;; ++n) {
        const QString section = SectionName(n);
        if (!SectionPresent(source, section)) break;
        const std::int32_t id = ParseInt(source.GetString(section, idKey, QString(), kValueBuffer));
        if (known.contains(id)) continue;
        std::vector<std::pair<QString, QString>> values;
        for (const QString& key : source.KeyNames(section))
            values.emplace_back(key, source.GetString(section, key, QString(), kValueBuffer));
        // Checked before ++highest so that the increment cannot overflow.
        if (highest == std::numeric_limits<int>::max())
            return Failure(QStringLiteral("The catalogue %1 has no section number left for new "
                                          "label stock.")
                               .arg(targetPath));
        // A failed write returns at once, and the count of sections already added is lost.
        if (Result<> written = target.WriteStrings(SectionName(++highest), values); !written)
            return written.GetFailure();
        known.insert(id);
        ++added;
    }
    return added;
}

// Reads like atoi: leading whitespace is skipped, then one sign, then digits up to the first
// non-digit; with no digits the result is 0. "  -42px" gives -42, while "- 5" gives 0.
std::int32_t LabelTemplateCatalogue::ParseInt(const QString& value) {
    const QByteArray bytes = value.toUtf8();
    const char* p = bytes.constData();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    // Accumulate in 64 bits and saturate: an absurd value must not wrap into a plausible one.
    std::int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        // The cap at 2^32 keeps v far from the 64-bit limit on the next multiply; "99999999999"
        // reaches ClampToInt32 as 4294967296.
        if (v > (std::int64_t{1} << 32)) v = std::int64_t{1} << 32;
    }
    return ClampToInt32(negative ? -v : v);
}

// Text with no leading number gives 0, and "12.5" reads as 12.5 whatever the user's locale.
double LabelTemplateCatalogue::ParseDouble(const QString& value) {
    const QByteArray bytes = value.toUtf8();
    return strtod_l(bytes.constData(), nullptr, CLocale());
}

// Fixed notation with two decimals and no locale, so 12.5 becomes "12.50" and 3 becomes "3.00".
QString LabelTemplateCatalogue::FormatUserValue(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    // A magnitude of roughly 1e61 or more does not fit the 64-byte buffer in fixed notation, and
    // it is written as "0.00".
    if (res.ec != std::errc()) return QStringLiteral("0.00");
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

Result<> LabelTemplateCatalogue::Load() {
    // An empty path gives an empty list without opening any file.
    if (path_.isEmpty()) {
        templates_.clear();
        return {};
    }
    const ProfileFile file(path_);
    // A file that exists but cannot be read is an empty catalogue, as a missing one is; one
    // that is refused for its size leaves the list as it was.
    if (const Result<>& loaded = file.Loaded();
        !loaded && loaded.GetFailure().kind != Failure::Kind::CannotOpen)
        return loaded;
    templates_.clear();
    // templates_ keeps section order, so the template from LABEL1 comes first.
    for (int n = 1;; ++n) {
        const QString section = SectionName(n);
        if (!SectionPresent(file, section)) break;
        LabelTemplate t;
        for (const KeyBinding& b : kKeys) {
            const QString value =
                file.GetString(section, QLatin1String(b.key), QString(), kValueBuffer);
            switch (b.kind) {
            case KeyKind::Int: t.*b.intField = ParseInt(value); break;
            // Going through ParseDouble lets "1.0" read as 1, and truncation turns "0.9" into 0.
            case KeyKind::Flag: t.*b.intField = TruncToInt32(ParseDouble(value)); break;
            case KeyKind::Text: t.*b.textField = value; break;
            case KeyKind::Real: t.*b.realField = ParseDouble(value); break;
            }
        }
        templates_.push_back(std::move(t));
    }
    return {};
}

// The first match wins when ids repeat; an unknown id gives a default template with id 0, not an
// error.
LabelTemplate LabelTemplateCatalogue::FindById(std::int32_t id) const {
    for (const LabelTemplate& t : templates_)
        if (t.id == id) return t;
    return LabelTemplate{};
}

// A template appears once even when both of its labels are of this side.
std::vector<LabelTemplate> LabelTemplateCatalogue::TemplatesForSide(std::int32_t side) const {
    std::vector<LabelTemplate> out;
    for (const LabelTemplate& t : templates_)
        if (t.type1 == side || t.type2 == side) out.push_back(t);
    return out;
}

// The write's failure wins, and a reload failure is returned only when the write succeeded.
Result<> LabelTemplateCatalogue::SaveUserDimensions(const LabelTemplate& t) {
    const Result<> written = WriteUserDimensions(t);
    // The catalogue reflects the file in every case.
    if (Result<> loaded = Load(); !loaded && written) return loaded;
    return written;
}

// The matching section is looked up in the file, not in templates_, and only the first section
// with the id is written, with its User keys in kUserKeys order.
Result<> LabelTemplateCatalogue::WriteUserDimensions(const LabelTemplate& t) const {
    if (path_.isEmpty()) return Failure(QStringLiteral("The catalogue has no file to go to."));
    ProfileFile file(path_);
    // Unlike Load, a file that cannot be opened is a failure here.
    if (!file.Loaded()) return file.Loaded();
    for (int n = 1;; ++n) {
        const QString section = SectionName(n);
        if (!SectionPresent(file, section)) break;
        const QString idText =
            file.GetString(section, QStringLiteral("DONTCHANGETHISID"), QString(), kValueBuffer);
        if (ParseInt(idText) != t.id) continue;
        std::vector<std::pair<QString, QString>> values;
        for (const auto& [key, field] : kUserKeys)
            values.emplace_back(QLatin1String(key), FormatUserValue(t.*field));
        return file.WriteStrings(section, values);
    }
    return UnknownId(t.id);
}

// The factory values come from the last load, not from a fresh read of the file.
Result<> LabelTemplateCatalogue::ResetUserDimensions(std::int32_t id) {
    for (const LabelTemplate& t : templates_) {
        if (t.id != id) continue;
        LabelTemplate reset = t;
        reset.ResetUserToFactory();
        return SaveUserDimensions(reset);
    }
    return UnknownId(id);
}
