#pragma once
// One printable surface of a project: its saved properties, its design-unit geometry and
// its items in stacking order (first drawn first, last on top).
#include "model/LabelItem.h"
#include "model/PageMetrics.h"
#include "platform/Types.h"
#include "printing/catalogue/LabelTemplate.h"

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

enum CoverSide : std::int32_t {
    FrontCover = 0,
    BackCover = 1,
    SlimlineCdInsert = 2,
    DvdCaseWrap = 3,
    SlimlineDvdCaseWrap = 4,
    Disc = 5,
};

enum LabelType : std::int32_t {
    StandardCd = 0,
    SlimlineCd = 1,
    StandardDvd = 2,
    SlimlineDvd = 3,
};

// The page's saved block and its design geometry: everything of a page but its items,
// so that geometry can be worked out on a copy.
struct CoverPageFields : LabelGeometry {
    static constexpr std::size_t kBlockSize = 136;

    // Saved block, in its stored order: the twelve LabelGeometry values, then these.
    std::int32_t templateId = 0;
    CoverSide coverSide = FrontCover; // as stored: a damaged file may hold any value
    LabelType labelType = StandardCd;
    std::int32_t trackListIndex = -1;
    std::int32_t printOverInnerCircle = 0;
    std::int32_t showBorder = 1;
    std::int32_t useUpperLabel = 1;
    std::int32_t spineTextsCreated = 0;
    std::int32_t reservedFlag = 0;
    COLORREF backgroundColor = RGB(255, 255, 255);

    // Design-unit geometry, not saved.
    PageMetrics design;

    // Chooses the template's label for this page, copies its geometry and recomputes the
    // design units. side is the page's current surface.
    void ApplyTemplate(std::int32_t side, const LabelTemplate& t);

    // Copies one label's millimetre geometry in and recomputes the design units with the
    // factors of coverSide.
    void TakeLabelGeometry(const TemplateLabel& label);
    void ComputeDesignGeometry();

    void WriteBlock(std::uint8_t* out) const; // kBlockSize bytes
    void ReadBlock(const std::uint8_t* in);
};

class CoverPage : public CoverPageFields {
public:
    // A new page for a surface, made from a template for a project of labelType.
    CoverPage(std::int32_t side, const LabelTemplate& t, std::int32_t labelType);
    ~CoverPage();

    CoverPage(const CoverPage&) = delete;
    CoverPage& operator=(const CoverPage&) = delete;

    // Writes the page record: the saved block, the item count, then per item its record
    // size and record. False on any failed or short write, and, before anything is
    // written, when the page could not be read back: more than kMaxItemsPerPage items, an
    // item whose record exceeds kMaxRecordSize, or an empty entry in items.
    bool WritePage(QIODevice& file) const;
    // Reads a page record, appending its items to items. False when the block or the
    // count is short, the count exceeds kMaxItemsPerPage, an entry is short or its size
    // exceeds kMaxRecordSize; the items read before the failure stay. An entry whose
    // record is no item (an unknown kind, or shorter than an item's fixed part) is
    // skipped and trackListIndex follows the items that stay. Never allocates more than
    // the bytes the device actually delivers, and at most kMaxRecordSize.
    bool ReadPage(QIODevice& file);

    std::vector<std::unique_ptr<LabelItem>> items;
    // The gallery picture last added to this page (not saved).
    QString lastAddedPicturePath;
};

// The pages of a project in order, each owned.
using PageList = std::vector<std::unique_ptr<CoverPage>>;
