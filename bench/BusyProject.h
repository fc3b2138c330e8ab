#pragma once
// The benchmarks' busy project: a standard CD project with one page of 200 items (shapes,
// 20 texts, 5 pictures of 2000 x 2000), placed at random from a fixed seed, so every run
// paints and loads the same page.
#include "model/CVellumarkDoc.h"
#include "model/CoverPage.h"
#include "model/LabelContext.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "view/PageEditor.h"

struct BusyProject {
    LabelTemplateCatalogue catalogue{QStringLiteral(VM_SHIPPED_DATA_DIR "/lbl.ani")};
    CatalogueLabelContext context{catalogue, StandardCd};
    CVellumarkDoc doc{context};
    PageEditor editor{&doc};

    // The page of that side holds the items, and the editor shows it. The pictures are PNG
    // files, or JPEG files with jpegPictures.
    explicit BusyProject(CoverSide side, bool jpegPictures = false);
};
