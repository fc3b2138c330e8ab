/*
 * Runs vellumark-cli from an argument list and returns an exit code: Ok, Usage for a bad command
 * line, or Failed for a failure during the work. Run hands "tracks" and gallery commands to their
 * own code. For the other commands it parses every option into one Options value, refuses options
 * the command does not take, and calls one function per command. Commands that read a label first
 * open the catalogue, refuse files of the older tagged format, and read the pages. Results go to
 * out as indented JSON, and messages go to err. Commands that write a file call RefuseOverwrite
 * before doing their work.
 */
#include "cli/CliCommands.h"

#include "cli/CliFiles.h"
#include "cli/CliOptions.h"
#include "cli/CliTracks.h"
#include "cli/GalleryCommands.h"

#include "imaging/ImageCodec.h"
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/DocumentJson.h"
#include "model/LabelFile.h"
#include "model/LegacyLabel.h"
#include "platform/DeviceContext.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "printing/core/ExportPdf.h"
#include "view/PageEditor.h"
#include "view/PageRenderer.h"
#include "view/PrintRender.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <memory>
#include <optional>

namespace cli {
namespace {

// A render larger than this (256 MB of pixels) is refused: a whole page at a deep zoom is
// rendered a window at a time.
constexpr std::int64_t kMaxRenderPixels = 64LL * 1024 * 1024;

// Run prints this on out for an explicit help request, and on err when no arguments are given.
const char* const kUsage =
    "usage: vellumark-cli COMMAND [options]\n"
    "commands:\n"
    "  templates [--catalogue FILE]        the template catalogue as JSON\n"
    "  new TYPE [--catalogue FILE] [-o OUT.vlm]\n"
    "                                      a new project of label type TYPE as JSON\n"
    "                                      (0 standard CD, 1 slimline CD, 2 standard DVD,\n"
    "                                      3 slimline DVD); -o also saves it\n"
    "  info FILE.vlm [--catalogue FILE]    a label file as JSON\n"
    "  convert IN OUT.vlm [--catalogue FILE]\n"
    "                                      a label file of the older tagged format, or a\n"
    "                                      current one, written anew as OUT.vlm; prints it\n"
    "  picture FILE [--format CODE] [--rotate DEGREES] [--png OUT.png]\n"
    "                                      decode a picture (format code 0 detect, 1 BMP,\n"
    "                                      2 GIF, 3 JPEG, 4 PNG, 5 TIFF, 6 JPEG-2000) and\n"
    "                                      report its size; --png writes it as drawn\n"
    "  render FILE.vlm PAGE OUT.png [--catalogue FILE] [--zoom N] [--width W --height H]\n"
    "         [--print --dpi D]\n"
    "                                      page PAGE (from 0) as the label view paints\n"
    "                                      it, as PNG: zoom N (1, 2, 4, ... 32), what a\n"
    "                                      W x H window shows scrolled to the top-left\n"
    "                                      corner (default: the whole page); --print paints\n"
    "                                      it as printed on a printer of D dpi\n"
    "  tracks playlist FILE.m3u            the rows importing the playlist makes, as JSON\n"
    "  tracks folder DIR [--recursive]     the rows of the folder's MP3 files, as JSON\n"
    "  gallery [--config DIR] [--clipart DIR] [--view MODE]\n"
    "                                      the gallery's folders (from DIR/label.ini and the\n"
    "                                      clipart folder) and the pictures view mode MODE\n"
    "                                      lists (0 all, 1 the user's folders, k + 2 folder k)\n"
    "  thumbnail PICTURE OUT.png           the picture's 100 x 75 gallery thumbnail as PNG\n"
    "  export-pdf FILE.vlm OUT.pdf [--catalogue FILE] [--dpi D]\n"
    "                                      every page printed into OUT.pdf, one PDF page\n"
    "                                      per sheet, at D dpi (default 300); prints the\n"
    "                                      sheets and where each label went (mm)\n";

// One value shared by all commands. Each optional is set only when its option was given. Which
// command may carry which option is enforced by RejectOthers and Run, not here. `positional` holds
// the non-option arguments in order, without the command name, because Run passes args.mid(1).
struct Options {
    QStringList positional;
    std::optional<QString> catalogue;
    // new
    std::optional<QString> output;
    // picture
    std::optional<QString> format;
    std::optional<QString> rotate;
    std::optional<QString> png;
    // render
    std::optional<QString> zoom;
    std::optional<QString> width;
    std::optional<QString> height;
    std::optional<QString> dpi;
    // A flag without a value, filled from kFlags.
    bool print = false;
};

// Splits arguments into positionals and options with a value ("--name VALUE" or
// "--name=VALUE"). Returns an error text on a malformed command line.
QString ParseOptions(const QStringList& args, Options& opts) {
    // Maps each valued option to the Options member it fills. The third entry names the kind of
    // value the option expects.
    static constexpr ValuedOption<Options> kValued[] = {
        {"--catalogue", &Options::catalogue, "a file name"},
        {"-o", &Options::output, "a file name"},
        {"--format", &Options::format, "a format code"},
        {"--rotate", &Options::rotate, "an angle in degrees"},
        {"--png", &Options::png, "a file name"},
        {"--zoom", &Options::zoom, "a power of two"},
        {"--width", &Options::width, "a width in pixels"},
        {"--height", &Options::height, "a height in pixels"},
        {"--dpi", &Options::dpi, "a resolution"},
    };
    static constexpr FlagOption<Options> kFlags[] = {{"--print", &Options::print}};
    return cli::ParseOptions<Options>(args, kValued, kFlags, opts);
}

// The options a command does not take are errors, not silently ignored.
QString RejectOthers(const Options& opts, bool catalogue, bool picture, bool output, bool render) {
    // Each bool says whether the command accepts that group of options. The checks run in a fixed
    // order and return at the first option found, so only one misplaced option is reported. --dpi
    // is checked in Run and Render, not here.
    if (!catalogue && opts.catalogue)
        return QStringLiteral("--catalogue is not an option of this command");
    if (!output && opts.output) return QStringLiteral("-o is only for new");
    if (!picture) {
        if (opts.format) return QStringLiteral("--format is only for picture");
        if (opts.rotate) return QStringLiteral("--rotate is only for picture");
        if (opts.png) return QStringLiteral("--png is only for picture");
    }
    if (!render) {
        if (opts.zoom) return QStringLiteral("--zoom is only for render");
        if (opts.width || opts.height)
            return QStringLiteral("--width and --height are only for render");
        if (opts.print) return QStringLiteral("--print is only for render");
    }
    return {};
}

// The catalogue a command works with: the named file, which must be readable, or the
// per-user catalogue.
std::optional<LabelTemplateCatalogue> OpenCatalogue(const Options& opts, QTextStream& err) {
    const QString path = opts.catalogue ? *opts.catalogue : LabelTemplateCatalogue::DefaultPath();
    // Only a catalogue named with --catalogue is checked here. A failure of the default path is
    // reported from Open's own error text.
    if (opts.catalogue) {
        const QFileInfo info(path);
        if (!info.exists()) {
            err << "vellumark-cli: catalogue file not found: " << path << "\n";
            return std::nullopt;
        }
        // A pipe or a device is refused before opening: the open of a pipe waits for a writer.
        QFile probe(path);
        // `probe` only proves that the file opens for reading. It is closed when it goes out of
        // scope, before Open reads the file.
        if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
            err << "vellumark-cli: cannot read catalogue file: " << path << "\n";
            return std::nullopt;
        }
    }
    Result<LabelTemplateCatalogue> catalogue = LabelTemplateCatalogue::Open(path);
    if (!catalogue) {
        err << "vellumark-cli: " << catalogue.Error() << "\n";
        return std::nullopt;
    }
    // Moves the catalogue out of the Result so that it is not copied.
    return std::move(catalogue).Value();
}

// The file OpenCatalogue reads for these options.
QString CataloguePath(const Options& opts) {
    // Must choose the same path as OpenCatalogue, so that RefuseOverwrite protects the file that
    // will actually be read.
    return opts.catalogue ? *opts.catalogue : LabelTemplateCatalogue::DefaultPath();
}

void PrintJson(QTextStream& out, const QJsonObject& obj) {
    // Indented JSON, decoded from UTF-8 for the text stream.
    out << QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Indented));
}

int Templates(const Options& opts, QTextStream& out, QTextStream& err) {
    // Stray positional arguments are refused, not ignored.
    if (!opts.positional.isEmpty()) {
        err << "vellumark-cli: templates takes no arguments\n";
        return Usage;
    }
    const auto catalogue = OpenCatalogue(opts, err);
    if (!catalogue) return Failed;
    PrintJson(out, documentjson::CatalogueToJson(*catalogue));
    return Ok;
}

// A label type as typed on the command line: one digit, 0 to 3.
std::optional<int> ParseLabelType(const QString& typeText, QTextStream& err) {
    bool ok = false;
    const int type = typeText.toInt(&ok);
    // toInt alone would accept texts such as "01" or "-0". The one-character check keeps the type
    // to a single digit from 0 to 3.
    if (!ok || type < 0 || type > 3 || typeText.size() != 1) {
        err << "vellumark-cli: bad label type: " << typeText
            << " (0 standard CD, 1 slimline CD, 2 standard DVD, 3 slimline DVD)\n";
        return std::nullopt;
    }
    return type;
}

// A file of the older format is not opened as a label: only convert turns it into one.
bool RefuseLegacy(const QString& path, QTextStream& err) {
    // A file of the current format returns false, so the caller goes on to read it.
    if (!IsLegacyLabelFile(path)) return false;
    err << "vellumark-cli: " << path
        << " is a label of the older tagged format; convert it with: vellumark-cli convert " << path
        << " OUT.vlm\n";
    return true;
}

// Reports why a label file could not be read, in the words the program uses: a file that
// was read but is no label gets the program's own open error.
void ReportReadFailure(const QString& path, const Failure& failure, QTextStream& err) {
    // Only a file that could not be opened is reported with the underlying message alone. Any
    // other failure is reported with the program's open-error text, and the detail goes in
    // parentheses.
    err << "vellumark-cli: ";
    if (failure.kind == Failure::Kind::CannotOpen)
        err << "Cannot open " << path << ": " << failure.message << "\n";
    else
        err << labelfile::kOpenErrorText << " (" << path << ": " << failure.message << ")\n";
}

// A current-format label file read into a document, with the catalogue it is read
// against. Null after the failure has been reported on err.
struct OpenedLabel {
    // The members are initialised in declaration order: context is built from catalogue, and doc
    // from context, so this order must be kept. Instances are handed out through unique_ptr, so
    // the object does not move after it is built.
    explicit OpenedLabel(LabelTemplateCatalogue c, int labelType = 0)
        : catalogue(std::move(c)), context(catalogue, labelType) {}
    LabelTemplateCatalogue catalogue;
    CatalogueLabelContext context;
    CVellumarkDoc doc{context};
};

// Steps in order: open the catalogue, refuse an older-format file, read into the document, then
// set its path. Every failure is reported before null is returned.
std::unique_ptr<OpenedLabel> OpenLabel(const Options& opts, const QString& path, QTextStream& err) {
    auto catalogue = OpenCatalogue(opts, err);
    if (!catalogue) return nullptr;
    if (RefuseLegacy(path, err)) return nullptr;
    auto label = std::make_unique<OpenedLabel>(std::move(*catalogue));
    if (const Result<> read = label->doc.ReadLabelFile(path); !read) {
        ReportReadFailure(path, read.GetFailure(), err);
        return nullptr;
    }
    // The path is recorded only after the read has succeeded.
    label->doc.SetPathName(path);
    return label;
}

// A new project of a label type, its pages made as the program makes them. Null after
// the failure has been reported on err.
std::unique_ptr<OpenedLabel> CreateLabel(const Options& opts, int type, QTextStream& err) {
    auto catalogue = OpenCatalogue(opts, err);
    if (!catalogue) return nullptr;
    auto label = std::make_unique<OpenedLabel>(std::move(*catalogue), type);
    // The pages are made from the label type given to OpenedLabel, and the document is then marked
    // unmodified.
    label->doc.CreatePagesForLabelType();
    label->doc.SetModifiedFlag(false);
    return label;
}

// Writes the pages to path, or reports why they could not be written.
bool WritePages(const PageList& pages, const QString& path, QTextStream& err) {
    // Every write of a label file in this command set goes through here, so every write failure is
    // reported in one form.
    if (const Result<> written = labelfile::WriteFile(path, pages); !written) {
        err << "vellumark-cli: cannot write " << path << ": " << written.Error() << "\n";
        return false;
    }
    return true;
}

int New(const Options& opts, QTextStream& out, QTextStream& err) {
    if (opts.positional.size() != 1) {
        err << "vellumark-cli: new needs one label type (0 to 3)\n";
        return Usage;
    }
    const std::optional<int> parsed = ParseLabelType(opts.positional.front(), err);
    if (!parsed) return Usage;
    // The overwrite check runs before the catalogue is opened. So "-o" naming the catalogue file
    // is refused before anything is read or written.
    if (opts.output && RefuseOverwrite(*opts.output, {{CataloguePath(opts), "the catalogue"}}, err))
        return Failed;
    const auto label = CreateLabel(opts, *parsed, err);
    if (!label) return Failed;
    // The JSON is printed only after the save, when one was requested, has succeeded.
    if (opts.output && !WritePages(label->doc.Pages(), *opts.output, err)) return Failed;
    PrintJson(out, documentjson::DocumentToJson(label->doc.Pages(), label->catalogue));
    return Ok;
}

int Info(const Options& opts, QTextStream& out, QTextStream& err) {
    if (opts.positional.size() != 1) {
        err << "vellumark-cli: info needs one label file\n";
        return Usage;
    }
    const QString& path = opts.positional.front();
    const auto catalogue = OpenCatalogue(opts, err);
    if (!catalogue) return Failed;
    if (RefuseLegacy(path, err)) return Failed;
    CatalogueLabelContext context(*catalogue);
    // Info reads the pages directly, without building a CVellumarkDoc as render and export-pdf do.
    const Result<PageList> pages = labelfile::ReadFile(path, context.TemplateById(1));
    if (!pages) {
        ReportReadFailure(path, pages.GetFailure(), err);
        return Failed;
    }
    PrintJson(out, documentjson::DocumentToJson(*pages, *catalogue));
    return Ok;
}

// The pages a convert command writes: an older file built anew (no dialogue: naming the
// target on the command line is the consent), or a current file as read.
Result<PageList> PagesToConvert(const QString& source, LabelContext& context) {
    // A current-format file is read as it is. An older file is read as raw bytes and then built
    // into pages against the context.
    if (!IsLegacyLabelFile(source)) return labelfile::ReadFile(source, context.TemplateById(1));
    const Result<QByteArray> bytes = legacylabel::ReadLegacyFile(source);
    if (!bytes) return bytes.GetFailure();
    return legacylabel::BuildPages(*bytes, context);
}

int Convert(const Options& opts, QTextStream& out, QTextStream& err) {
    if (opts.positional.size() != 2) {
        err << "vellumark-cli: convert needs a label file and the file to write\n";
        return Usage;
    }
    const QString& source = opts.positional[0];
    const QString& target = opts.positional[1];
    // Both the source and the catalogue are protected, so the conversion can never replace its own
    // input.
    if (RefuseOverwrite(
            target, {{source, "the file being converted"}, {CataloguePath(opts), "the catalogue"}},
            err))
        return Failed;
    const auto catalogue = OpenCatalogue(opts, err);
    if (!catalogue) return Failed;
    CatalogueLabelContext context(*catalogue);
    const Result<PageList> pages = PagesToConvert(source, context);
    if (!pages) {
        ReportReadFailure(source, pages.GetFailure(), err);
        return Failed;
    }
    if (!WritePages(*pages, target, err)) return Failed;
    // What was written, as read back: the JSON describes the file.
    const Result<PageList> written = labelfile::ReadFile(target, context.TemplateById(1));
    if (!written) {
        ReportReadFailure(target, written.GetFailure(), err);
        return Failed;
    }
    PrintJson(out, documentjson::DocumentToJson(*written, *catalogue));
    return Ok;
}

int Picture(const Options& opts, QTextStream& out, QTextStream& err) {
    if (opts.positional.size() != 1) {
        err << "vellumark-cli: picture needs one file name\n";
        return Usage;
    }
    int format = Detect;
    if (opts.format) {
        bool ok = false;
        format = opts.format->toInt(&ok);
        // Non-numbers and codes outside the Detect to Jpeg2000 range are refused as a usage error,
        // before the file is touched.
        if (!ok || format < Detect || format > Jpeg2000) {
            err << "vellumark-cli: bad format code: " << *opts.format << " (0 to 6)\n";
            return Usage;
        }
    }
    double angle = 0.0;
    if (opts.rotate) {
        bool ok = false;
        angle = opts.rotate->toDouble(&ok);
        if (!ok || !std::isfinite(angle)) {
            err << "vellumark-cli: bad angle: " << *opts.rotate << "\n";
            return Usage;
        }
    }
    const QString& path = opts.positional.front();
    // The plain-file check comes before the overwrite check and before the decoder opens the path.
    if (!CheckPlainFile(path, err)) return Failed;
    if (opts.png && RefuseOverwrite(*opts.png, {{path, "the picture"}}, err)) return Failed;
    ImageCodec codec(path, format);
    // Rotation is tried only on a valid picture. An invalid one falls through to the report below,
    // with "valid" false.
    if (codec.IsValid() && opts.rotate && !codec.Rotate(angle)) {
        err << "vellumark-cli: the picture could not be turned: "
            << QString::fromStdString(codec.LastError()) << "\n";
        return Failed;
    }
    QJsonObject result;
    result[QStringLiteral("valid")] = codec.IsValid();
    result[QStringLiteral("width")] = static_cast<qint64>(codec.Width());
    result[QStringLiteral("height")] = static_cast<qint64>(codec.Height());
    result[QStringLiteral("error")] = QString::fromStdString(codec.LastError());
    // For a picture that cannot be read, the JSON still goes to out, the reason goes to err, and
    // the exit code is Failed.
    if (!codec.IsValid()) {
        PrintJson(out, result);
        err << "vellumark-cli: not a picture: " << path << " ("
            << QString::fromStdString(codec.LastError()) << ")\n";
        return Failed;
    }
    if (opts.png) {
        // What drawing shows at natural size, on white paper.
        QImage surface(static_cast<int>(codec.Width()), static_cast<int>(codec.Height()),
                       QImage::Format_RGB32);
        // QImage is null when its size is invalid or its memory cannot be allocated. For example,
        // a very large decoded picture ends here instead of crashing.
        if (surface.isNull()) {
            err << "vellumark-cli: the picture is too large to render\n";
            return Failed;
        }
        surface.fill(Qt::white);
        {
            DeviceContext dc(surface);
            codec.DrawInRect(
                &dc, {0, 0, static_cast<int>(codec.Width()), static_cast<int>(codec.Height())});
        }
        if (const Result<> written = WritePngWhole(surface, *opts.png); !written) {
            err << "vellumark-cli: cannot write " << *opts.png << ": " << written.Error() << "\n";
            return Failed;
        }
    }
    PrintJson(out, result);
    return Ok;
}

// A whole number from lo to hi, or nothing.
std::optional<int> ParseBounded(const QString& text, int lo, int hi) {
    bool ok = false;
    const int v = text.toInt(&ok);
    // A failed conversion and an out-of-range value both return nothing. Callers then word the
    // error for their own argument.
    if (!ok || v < lo || v > hi) return std::nullopt;
    return v;
}

int Render(const Options& opts, QTextStream& out, QTextStream& err) {
    if (opts.positional.size() != 3) {
        err << "vellumark-cli: render needs a label file, a page number and the PNG to write\n";
        return Usage;
    }
    const QString& path = opts.positional[0];
    const QString& target = opts.positional[2];
    const auto pageIndex = ParseBounded(opts.positional[1], 0, CVellumarkDoc::kMaxPages - 1);
    if (!pageIndex) {
        err << "vellumark-cli: bad page number: " << opts.positional[1] << " (0 is the first)\n";
        return Usage;
    }
    int zoom = 1;
    if (opts.zoom) {
        const auto z = ParseBounded(*opts.zoom, 1, PageEditor::kMaxZoom);
        // v & (v - 1) is zero only for powers of two. For 8, 1000b & 0111b = 0, so it is accepted.
        // For 6, 110b & 101b = 100b, so it is refused.
        if (!z || (*z & (*z - 1)) != 0) {
            err << "vellumark-cli: bad zoom: " << *opts.zoom << " (1, 2, 4, ... "
                << PageEditor::kMaxZoom << ")\n";
            return Usage;
        }
        zoom = *z;
    }
    std::optional<int> width, height, dpi;
    // The assignment inside the condition both stores the parsed width and tests it.
    if (opts.width && !(width = ParseBounded(*opts.width, 1, 100000))) {
        err << "vellumark-cli: bad width: " << *opts.width << "\n";
        return Usage;
    }
    if (opts.height && !(height = ParseBounded(*opts.height, 1, 100000))) {
        err << "vellumark-cli: bad height: " << *opts.height << "\n";
        return Usage;
    }
    // --print requires --dpi and excludes --zoom, --width and --height. --dpi without --print is
    // refused in the else branch.
    if (opts.print) {
        if (!opts.dpi) {
            err << "vellumark-cli: --print needs --dpi\n";
            return Usage;
        }
        if (!(dpi = ParseBounded(*opts.dpi, 1, 9600))) {
            err << "vellumark-cli: bad resolution: " << *opts.dpi << " (1 to 9600 dpi)\n";
            return Usage;
        }
        // A print render has its own scale and no client area.
        if (opts.zoom || opts.width || opts.height) {
            err << "vellumark-cli: --zoom, --width and --height do not apply with --print\n";
            return Usage;
        }
    } else if (opts.dpi) {
        err << "vellumark-cli: --dpi is only for --print\n";
        return Usage;
    }
    if (RefuseOverwrite(target, {{path, "the label file"}, {CataloguePath(opts), "the catalogue"}},
                        err))
        return Failed;

    const auto label = OpenLabel(opts, path, err);
    if (!label) return Failed;
    CVellumarkDoc& doc = label->doc;
    const int pages = static_cast<int>(doc.Pages().size());
    // The page index was bounded only by kMaxPages, so it is compared here against the pages the
    // file really has. The message then says "page" or "pages" to match the count.
    if (*pageIndex >= pages) {
        err << "vellumark-cli: " << path << " has no page " << *pageIndex << " (it has " << pages
            << (pages == 1 ? " page)\n" : " pages)\n");
        return Failed;
    }

    // As the program shows a page: bound to the view, then switched to.
    PageEditor editor(&doc);
    // The same sequence the program runs when it shows a page: initial update first, then the
    // switch to the requested page.
    editor.OnInitialUpdate();
    editor.SwitchToPage(*pageIndex);
    const CoverPage& page = *editor.Page();
    QImage image;
    PrintRender plan;
    if (dpi) {
        // The same dpi is used for both axes.
        plan = ComputePrintRender(page, *dpi, *dpi);
        image = RenderPageForPrint(page, plan, *dpi);
    } else {
        // Steps the zoom up the same way the view's zoom-in does, until it reaches the requested
        // value.
        while (editor.Zoom() < zoom)
            editor.ZoomIn();
        // Without --width and --height, the window is the whole page at this zoom.
        const Size client{width.value_or(editor.Metrics().width),
                          height.value_or(editor.Metrics().height)};
        // The product is taken in 64 bits, because 100000 x 100000 would overflow an int. For
        // example, 10000 x 8000 = 80,000,000 pixels is more than 67,108,864, so it is refused.
        if (client.cx <= 0 || client.cy <= 0 ||
            std::int64_t{client.cx} * client.cy > kMaxRenderPixels) {
            err << "vellumark-cli: page " << *pageIndex << " at zoom " << zoom << " would be "
                << client.cx << " x " << client.cy
                << " pixels; give --width and --height for a window of it\n";
            return Failed;
        }
        editor.SetClientSize(client);
        image = QImage(client.cx, client.cy, QImage::Format_RGB32);
        BandPainter().Paint(image, editor.Scene());
    }
    // Catches a null image from either path, such as a print render that came out empty or too
    // large.
    if (image.isNull()) {
        err << "vellumark-cli: page " << *pageIndex << " is empty or too large to render\n";
        return Failed;
    }
    if (const Result<> written = WritePngWhole(image, target); !written) {
        err << "vellumark-cli: cannot write " << target << ": " << written.Error() << "\n";
        return Failed;
    }
    QJsonObject result;
    result[QStringLiteral("page")] = *pageIndex;
    result[QStringLiteral("coverSide")] = static_cast<int>(page.coverSide);
    result[QStringLiteral("width")] = image.width();
    result[QStringLiteral("height")] = image.height();
    // For a print render, the reported zoom is derived from the print scale. An exponent of 3
    // reports zoom 8.
    result[QStringLiteral("zoom")] = dpi ? (1 << plan.printScaleExponent) : zoom;
    if (dpi) result[QStringLiteral("printScaleExponent")] = plan.printScaleExponent;
    PrintJson(out, result);
    return Ok;
}

// The export's report: every sheet with its paper and where each page went.
QJsonObject SheetsToJson(const std::vector<PrintedSheet>& sheets) {
    // Builds one JSON object per printed sheet, with its template, paper, orientation and the
    // placed labels. The positions and sizes are taken from PlacedLabel as they are, in mm
    // according to the usage text.
    QJsonArray list;
    for (const PrintedSheet& sheet : sheets) {
        QJsonArray labels;
        for (const PlacedLabel& l : sheet.labels) {
            labels.append(QJsonObject{{QStringLiteral("page"), l.page},
                                      {QStringLiteral("x"), l.x},
                                      {QStringLiteral("y"), l.y},
                                      {QStringLiteral("width"), l.width},
                                      {QStringLiteral("height"), l.height}});
        }
        list.append(
            QJsonObject{{QStringLiteral("templateId"), sheet.sheetTemplate.id},
                        {QStringLiteral("paperSize"), sheet.sheetTemplate.paperSize},
                        {QStringLiteral("orientation"), sheet.sheetTemplate.printOrientation},
                        {QStringLiteral("labels"), labels}});
    }
    return QJsonObject{{QStringLiteral("sheets"), list}};
}

int ExportPdfCommand(const Options& opts, QTextStream& out, QTextStream& err) {
    if (opts.positional.size() != 2) {
        err << "vellumark-cli: export-pdf needs a label file and the PDF to write\n";
        return Usage;
    }
    int dpi = 300;
    if (opts.dpi) {
        // The allowed range, 72 to 2400 dpi, is narrower than render's 1 to 9600.
        const auto d = ParseBounded(*opts.dpi, 72, 2400);
        if (!d) {
            err << "vellumark-cli: bad resolution: " << *opts.dpi << " (72 to 2400 dpi)\n";
            return Usage;
        }
        dpi = *d;
    }
    const QString& target = opts.positional[1];
    // The PDF would replace what the command reads: the label or its stock would be lost.
    if (RefuseOverwrite(
            target,
            {{opts.positional[0], "the label file"}, {CataloguePath(opts), "the catalogue"}}, err))
        return Failed;
    const auto label = OpenLabel(opts, opts.positional[0], err);
    if (!label) return Failed;
    // ExportPdf both writes the PDF and returns the sheets that are reported below.
    const Result<std::vector<PrintedSheet>> sheets = ExportPdf(label->doc, target, dpi);
    if (!sheets) {
        err << "vellumark-cli: cannot write " << target << ": " << sheets.Error() << "\n";
        return Failed;
    }
    PrintJson(out, SheetsToJson(*sheets));
    return Ok;
}

} // namespace

int Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    // With no arguments, usage goes to err and the exit code is Usage. An explicit help request
    // prints usage to out and exits Ok.
    if (args.isEmpty() || args.front() == QLatin1String("--help") ||
        args.front() == QLatin1String("-h") || args.front() == QLatin1String("help")) {
        (args.isEmpty() ? err : out) << kUsage;
        return args.isEmpty() ? Usage : Ok;
    }
    const QString command = args.front();
    // Tracks and gallery commands are handed off before ParseOptions, so their own options never
    // reach this parser.
    if (command == QLatin1String("tracks")) return Tracks(args.mid(1), out, err);
    if (IsGalleryCommand(command)) return RunGalleryCommand(command, args.mid(1), out, err);
    Options opts;
    const QString error = ParseOptions(args.mid(1), opts);
    if (!error.isEmpty()) {
        err << "vellumark-cli: " << error << "\n";
        return Usage;
    }
    // An unknown command skips the option checks below. It still goes through ParseOptions first,
    // so a malformed option is reported before "unknown command".
    const bool known = command == QLatin1String("templates") || command == QLatin1String("new") ||
                       command == QLatin1String("picture") || command == QLatin1String("info") ||
                       command == QLatin1String("convert") || command == QLatin1String("render") ||
                       command == QLatin1String("export-pdf");
    if (known) {
        const bool picture = command == QLatin1String("picture");
        // Every known command except picture may take --catalogue. Only new may take -o, and only
        // render may take the render options.
        const QString misplaced =
            RejectOthers(opts, !picture, picture, command == QLatin1String("new"),
                         command == QLatin1String("render"));
        // --dpi is reported only when RejectOthers found nothing. For "info --zoom 2 --dpi 300",
        // the error names --zoom.
        if (misplaced.isEmpty() && opts.dpi && command != QLatin1String("render") &&
            command != QLatin1String("export-pdf")) {
            err << "vellumark-cli: --dpi is only for render and export-pdf\n";
            return Usage;
        }
        if (!misplaced.isEmpty()) {
            err << "vellumark-cli: " << misplaced << "\n";
            return Usage;
        }
    }
    if (command == QLatin1String("templates")) return Templates(opts, out, err);
    if (command == QLatin1String("new")) return New(opts, out, err);
    if (command == QLatin1String("picture")) return Picture(opts, out, err);
    if (command == QLatin1String("info")) return Info(opts, out, err);
    if (command == QLatin1String("convert")) return Convert(opts, out, err);
    if (command == QLatin1String("render")) return Render(opts, out, err);
    if (command == QLatin1String("export-pdf")) return ExportPdfCommand(opts, out, err);
    // Reached only by a name that matches none of the commands above.
    err << "vellumark-cli: unknown command: " << command << " (try --help)\n";
    return Usage;
}

} // namespace cli
