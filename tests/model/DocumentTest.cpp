/*
 * Tests CVellumarkDoc against the default catalogue. It covers building the pages for each label
 * type, the queue of page indices that decides which page is taken next, removing pages, and which
 * change signals reach listeners. The fixture chains catalogue, label context and document, and
 * each test sets the label type on the context before calling CreatePagesForLabelType.
 */
#include "model/CVellumarkDoc.h"
#include "printing/catalogue/LabelTemplateCatalogue.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, and context refers to catalogue while doc refers to
// context, so this order must be kept.
struct DocFixture : testing::Test {
    LabelTemplateCatalogue catalogue{
        testsupport::DataPath(QStringLiteral("catalogue/defaults.ani"))};
    CatalogueLabelContext context{catalogue};
    CVellumarkDoc doc{context};

    // Returns the cover sides of the document's pages, in page order.
    std::vector<int> Sides() const {
        std::vector<int> out;
        for (const auto& p : doc.Pages())
            out.push_back(p->coverSide);
        return out;
    }
};

} // namespace

TEST_F(DocFixture, EachLabelTypeBuildsItsPagesInOrder) {
    struct Case {
        int type;
        std::vector<int> sides;
        std::vector<int> templates;
        std::vector<int> widths;
    } cases[] = {
        {StandardCd, {Disc, BackCover, FrontCover}, {1, 2, 2}, {442, 460, 375}},
        {SlimlineCd, {Disc, SlimlineCdInsert}, {1, 3}, {442, 575}},
        {StandardDvd, {Disc, DvdCaseWrap}, {1, 4}, {442, 480}},
        {SlimlineDvd, {Disc, SlimlineDvdCaseWrap}, {1, 5}, {442, 480}},
    };
    // The same document serves every case, so each CreatePagesForLabelType call must replace the
    // previous type's pages rather than add to them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        context.SetCurrentLabelType(c.type);
        doc.CreatePagesForLabelType();
        EXPECT_EQ(Sides(), c.sides);
        std::vector<int> templates, widths;
        for (const auto& p : doc.Pages()) {
            templates.push_back(p->templateId);
            widths.push_back(p->design.width);
            EXPECT_EQ(p->labelType, c.type);
        }
        EXPECT_EQ(templates, c.templates);
        EXPECT_EQ(widths, c.widths);
        // The queue holds every page in order, so the disc is shown first.
        EXPECT_EQ(doc.PageQueue().size(), c.sides.size());
        EXPECT_EQ(doc.TakeNextQueuedPage(), doc.Pages()[0].get());
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(DocFixture, UnknownLabelTypeCreatesNothingAndSucceeds) {
    context.SetCurrentLabelType(StandardCd);
    doc.CreatePagesForLabelType();
    // After a full StandardCd build, this unlisted type number leaves both pages and queue empty,
    // so the old pages are dropped as well.
    context.SetCurrentLabelType(4);
    doc.CreatePagesForLabelType();
    EXPECT_TRUE(doc.Pages().empty());
    EXPECT_TRUE(doc.PageQueue().empty());
}

TEST_F(DocFixture, MissingTemplatesGiveEmptyGeometry) {
    // The page count comes from the label type alone. An empty catalogue only leaves each page's
    // template id and design sizes at 0.
    const LabelTemplateCatalogue empty;
    CatalogueLabelContext ctx(empty, StandardDvd);
    CVellumarkDoc d(ctx);
    d.CreatePagesForLabelType();
    ASSERT_EQ(d.Pages().size(), 2u);
    EXPECT_EQ(d.Pages()[1]->templateId, 0);
    EXPECT_EQ(d.Pages()[1]->design.width, 0);
}

TEST_F(DocFixture, PageQueueSwitchesPages) {
    context.SetCurrentLabelType(StandardCd);
    doc.CreatePagesForLabelType();
    // Creating the pages queues indices 0, 1 and 2; taking pops the front and returns the page at
    // that index.
    CoverPage* disc = doc.TakeNextQueuedPage();
    EXPECT_EQ(disc, doc.Pages()[0].get());
    EXPECT_EQ(doc.PageQueue(), (std::deque<std::int32_t>{1, 2}));

    // Switching to page 2: queue it first, then take it.
    doc.QueuePageFirst(2);
    EXPECT_EQ(doc.TakeNextQueuedPage(), doc.Pages()[2].get());
    EXPECT_EQ(doc.PageQueue(), (std::deque<std::int32_t>{1, 2}));

    // An index past the pages yields nothing and stays queued.
    doc.QueuePageFirst(7);
    EXPECT_EQ(doc.TakeNextQueuedPage(), nullptr);
    EXPECT_EQ(doc.PageQueue().front(), 7);
    // A negative index yields nothing as well.
    doc.QueuePageFirst(-1);
    EXPECT_EQ(doc.TakeNextQueuedPage(), nullptr);
}

TEST_F(DocFixture, RemoveAndDeletePages) {
    context.SetCurrentLabelType(StandardCd);
    doc.CreatePagesForLabelType();
    CoverPage* back = doc.Pages()[1].get();
    // RemovePage hands back ownership; holding it in taken keeps back alive for the comparisons
    // below. Removing also empties the queue.
    std::unique_ptr<CoverPage> taken = doc.RemovePage(back);
    EXPECT_EQ(taken.get(), back);
    EXPECT_EQ(doc.Pages().size(), 2u);
    EXPECT_TRUE(doc.PageQueue().empty());
    EXPECT_EQ(doc.PageIndex(back), -1);
    EXPECT_EQ(doc.RemovePage(back), nullptr);

    doc.DeleteAllPages();
    EXPECT_TRUE(doc.Pages().empty());
    EXPECT_EQ(doc.TakeNextQueuedPage(), nullptr);
}

// modifiedChanged and pathNameChanged fire only when the value changes, while
// updateAllViewsRequested fires on every call; each signal reaches every connected listener.
TEST_F(DocFixture, ChangesReachEveryListenerOnlyWhenTheyHappen) {
    std::vector<bool> first, second;
    std::vector<QString> paths;
    int repaints = 0, otherRepaints = 0;
    QObject::connect(&doc, &CVellumarkDoc::modifiedChanged, [&](bool m) { first.push_back(m); });
    QObject::connect(&doc, &CVellumarkDoc::modifiedChanged, [&](bool m) { second.push_back(m); });
    QObject::connect(&doc, &CVellumarkDoc::pathNameChanged,
                     [&](const QString& p) { paths.push_back(p); });
    QObject::connect(&doc, &CVellumarkDoc::updateAllViewsRequested, [&] { ++repaints; });
    QObject::connect(&doc, &CVellumarkDoc::updateAllViewsRequested, [&] { ++otherRepaints; });

    context.SetCurrentLabelType(SlimlineCd);
    doc.CreatePagesForLabelType(); // two pages added: modified once
    doc.SetModifiedFlag(false);
    // The flag is already false, so this call emits nothing.
    doc.SetModifiedFlag(false);
    EXPECT_EQ(first, (std::vector<bool>{true, false}));
    EXPECT_EQ(second, first);

    doc.SetPathName(QStringLiteral("/a.vlm"));
    doc.SetPathName(QStringLiteral("/a.vlm"));
    doc.SetPathName(QStringLiteral("/b.vlm"));
    EXPECT_EQ(paths, (std::vector<QString>{QStringLiteral("/a.vlm"), QStringLiteral("/b.vlm")}));

    doc.UpdateAllViews();
    doc.UpdateAllViews();
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(otherRepaints, 2);
}
