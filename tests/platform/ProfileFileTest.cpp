/*
 * Exercises ProfileFile, a reader and writer of INI-style files: lookups that ignore case, trim
 * and unquote; first-duplicate rules; cutting values and key lists to a buffer length; and edits
 * that keep the file's layout, line endings and encoding. Each test writes its input into a fresh
 * temporary folder, opens a ProfileFile on that path and checks both the returned values and the
 * raw bytes on disk. Every write is expected to reach the file immediately, and a failing write
 * must leave the old bytes and no extra files behind. A read-only folder, a file-size limit and a
 * file beyond kMaxFileBytes are the failure paths covered.
 */
#include "platform/ProfileFile.h"

#include "tests/common/TestSupport.h"
#include "tests/platform/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;

// Each test gets its own QTemporaryDir, removed with the fixture. FolderEntries includes hidden
// files, so a leftover temporary file from a failed write would show up.
class ProfileFileTest : public ::testing::Test {
protected:
    QString Make(const QByteArray& content, const QString& name = QStringLiteral("test.ini")) {
        const QString path = dir_.filePath(name);
        WriteAll(path, content);
        return path;
    }
    QStringList FolderEntries() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir_;
};

// Values are split at the first '=' and trimmed of spaces and tabs. Double quotes are stripped
// only when they both open and close a value: a lone quote or an unclosed one stays, and single
// quotes are never stripped. The header "[ BETA ]" is trimmed inside its brackets, and "Empty=" is
// present with an empty value.
TEST_F(ProfileFileTest, LooksUpWithoutCaseAndTrimsAndUnquotes) {
    const ProfileFile ini(Make("; leading comment\n"
                               "[Alpha]\n"
                               "  Key1 =  value one  \t\n"
                               "key2=\"  quoted  \"\n"
                               "key3=\"\n"
                               "key4=\"\"\n"
                               "key5=\"open\n"
                               "key6='single'\n"
                               "Empty=\n"
                               "; commented=out\n"
                               "  [ BETA ]  \n"
                               "x = 1 = 2\n"));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"alpha", "KEY1", "value one"},
        {"ALPHA", " key1 ", "value one"},
        {"Alpha", "key2", "  quoted  "},
        {"alpha", "key3", "\""},
        {"alpha", "key4", ""},
        {"alpha", "key5", "\"open"},
        {"alpha", "key6", "'single'"},
        {"alpha", "empty", ""}, // present but empty: not the default
        {"alpha", "commented", "<default>"},
        {"beta", "X", "1 = 2"},
        {"alpha", "missing", "<default>"},
        {"gamma", "x", "<default>"},
    };
    for (const Case& t : cases)
        EXPECT_EQ(ini.GetString(t.section, t.key, QStringLiteral("<default>")),
                  QString::fromUtf8(t.expected))
            << t.section << "/" << t.key;
    // Names come back in file order with their file spelling, and the commented-out key is not
    // listed.
    EXPECT_EQ(ini.SectionNames(), (QStringList{"Alpha", "BETA"}));
    EXPECT_EQ(ini.KeyNames("ALPHA"),
              (QStringList{"Key1", "key2", "key3", "key4", "key5", "key6", "Empty"}));
}

// Within a section the first of "a=1" and "A=2" wins. A later "[one]" header repeating "[One]" is
// neither merged nor listed again, so its keys are unreachable. A section holding only a comment
// is listed but has no keys.
TEST_F(ProfileFileTest, FirstDuplicateWinsAndSectionsKeepFileOrder) {
    const ProfileFile ini(Make("[One]\n"
                               "a=1\n"
                               "A=2\n"
                               "[Two]\n"
                               "b=1\n"
                               "[one]\n"
                               "a=3\n"
                               "c=4\n"
                               "[Three]\n"
                               "; only a comment\n"));
    EXPECT_EQ(ini.SectionNames(), (QStringList{"One", "Two", "Three"}));
    EXPECT_EQ(ini.GetString("ONE", "a"), "1");
    EXPECT_EQ(ini.GetString("one", "c", "none"), "none"); // the later [one] is not read
    EXPECT_EQ(ini.KeyNames("one"), QStringList{"a"});
    EXPECT_TRUE(ini.KeyNames("three").isEmpty());
    EXPECT_TRUE(ini.KeyNames("four").isEmpty());
}

// The buffer counts a closing NUL, so a value is cut to at most buffer - 1 units: 255 gives 254
// and 10 gives 9, while 1 and 0 both give 0. "dflt-value" cut to buffer 4 gives 3. Without a
// buffer argument, the long value comes back as 254 characters.
TEST_F(ProfileFileTest, ValuesAreCutToTheBuffer) {
    const QString x300(300, u'x');
    const QString x254(254, u'y');
    const ProfileFile ini(Make("[S]\nlong=" + x300.toUtf8() + "\nexact=" + x254.toUtf8() +
                               "\nquoted=\"" + x254.toUtf8() + "\"\nsmile=a\xF0\x9F\x98\x80\n"));
    struct Case {
        const char* key;
        int buffer;
        qsizetype length;
    };
    const Case cases[] = {
        {"long", 255, 254},  {"long", 10, 9},     {"long", 1, 0},       {"long", 0, 0},
        {"exact", 255, 254}, {"exact", 254, 253}, {"quoted", 255, 254}, // quotes go first
        {"missing", 4, 3},                                              // the default is cut too
    };
    for (const Case& t : cases) {
        const QString v = ini.GetString("s", t.key, QStringLiteral("dflt-value"), t.buffer);
        EXPECT_EQ(v.size(), t.length) << t.key << " into " << t.buffer;
    }
    EXPECT_EQ(ini.GetString("s", "long"), x300.left(254));
    EXPECT_EQ(ini.GetString("s", "quoted"), x254);
    // A cut never leaves half of a surrogate pair.
    EXPECT_EQ(ini.GetString("s", "smile", {}, 3), "a");
    EXPECT_EQ(ini.GetString("s", "smile", {}, 4), QString::fromUtf8("a\xF0\x9F\x98\x80"));
}

// The list is the key names each followed by a NUL; the count excludes the final closing NUL. An
// empty or missing section gives 0.
TEST_F(ProfileFileTest, KeyListLengthCountsNamesWithTheirNuls) {
    const ProfileFile ini(Make("[S]\nab=1\ncde=2\nAB=3\n[Empty]\n; nothing\n\n"));
    struct Case {
        const char* section;
        int buffer;
        int expected;
    };
    const Case cases[] = {
        {"s", 90, 7}, // "ab\0cde\0"; the duplicate AB is not listed again
        {"s", 8, 7},  // exactly fits with the closing NUL
        {"s", 7, 5},  // cut: buffer less two
        {"empty", 90, 0}, {"absent", 90, 0},
    };
    for (const Case& t : cases)
        EXPECT_EQ(ini.KeyListLength(t.section, t.buffer), t.expected)
            << t.section << " into " << t.buffer;
}

// An existing key keeps its file spelling ("a", not "A") and is rewritten as "key=value" without
// the old spaces. A new key goes after the section's last key and before its blank line, and a new
// section goes at the end. Untouched lines such as "  c  =  3" are kept byte for byte.
TEST_F(ProfileFileTest, WritesKeepLayoutCommentsAndOrder) {
    const QString path = Make("; top comment\n"
                              "[First]\n"
                              "; about a\n"
                              "a = 1\n"
                              "b=2\n"
                              "\n"
                              "[Second]\n"
                              "  c  =  3\n");
    ProfileFile ini(path);
    EXPECT_TRUE(ini.WriteString("FIRST", "A", "10"));  // existing key, other case
    EXPECT_TRUE(ini.WriteString("first", "new", "n")); // new key in an existing section
    EXPECT_TRUE(ini.WriteString("Third", "k", "v"));   // new section
    EXPECT_EQ(ReadAll(path), "; top comment\n"
                             "[First]\n"
                             "; about a\n"
                             "a=10\n"
                             "b=2\n"
                             "new=n\n"
                             "\n"
                             "[Second]\n"
                             "  c  =  3\n"
                             "[Third]\n"
                             "k=v\n");
    // The object and a fresh reader agree.
    const ProfileFile again(path);
    // The cast lets one initializer list hold both the written-to object and a fresh reader, which
    // must agree with each other.
    for (const ProfileFile* f : {static_cast<const ProfileFile*>(&ini), &again}) {
        EXPECT_EQ(f->GetString("first", "a"), "10");
        EXPECT_EQ(f->GetString("first", "new"), "n");
        EXPECT_EQ(f->GetString("third", "k"), "v");
        EXPECT_EQ(f->SectionNames(), (QStringList{"First", "Second", "Third"}));
        EXPECT_EQ(f->KeyNames("first"), (QStringList{"a", "b", "new"}));
    }
}

// With no file, reads give defaults and DeleteKey succeeds without creating the file. The first
// write creates it with just the new section. A path under folders that do not exist also just
// reads as empty.
TEST_F(ProfileFileTest, MissingFileReadsEmptyAndIsCreatedOnFirstWrite) {
    const QString path = dir_.filePath("later.ini");
    ProfileFile ini(path);
    EXPECT_FALSE(ini.Exists());
    EXPECT_TRUE(ini.SectionNames().isEmpty());
    EXPECT_EQ(ini.GetString("s", "k", "d"), "d");
    EXPECT_TRUE(ini.DeleteKey("s", "k")); // nothing to delete: no file appears
    EXPECT_FALSE(ini.Exists());

    EXPECT_TRUE(ini.WriteString("S", "k", "v"));
    EXPECT_TRUE(ini.Exists());
    EXPECT_EQ(ReadAll(path), "[S]\nk=v\n");

    const ProfileFile nowhere(dir_.filePath("no/such/folder/x.ini"));
    EXPECT_TRUE(nowhere.SectionNames().isEmpty());
    EXPECT_EQ(nowhere.GetString("s", "k", "d"), "d");
}

// The folder is left readable and searchable but not writable. The write must then fail even
// though test.ini itself stays writable, the error must name the file's native path, and the
// folder must end up holding only test.ini.
TEST_F(ProfileFileTest, ReadOnlyFolderRefusesTheWriteAndKeepsTheOldFile) {
    const QByteArray original = "[S]\nk=old\n";
    const QString path = Make(original);
    ProfileFile ini(path);
    const QFileDevice::Permissions before = QFile::permissions(dir_.path());
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The superuser writes through folder permissions; then there is nothing to test here
    // (the size-limit test below covers the failure path for everyone).
    QFile probe(dir_.filePath("probe"));
    // The probe tells whether the folder permission is enforced for this user; if not, permissions
    // are restored before skipping.
    const bool writable = probe.open(QIODevice::WriteOnly);
    if (writable) {
        probe.close();
        probe.remove();
        QFile::setPermissions(dir_.path(), before);
        GTEST_SKIP() << "folder permissions are not enforced for this user";
    }
    const Result<> written = ini.WriteString("s", "k", "new");
    // Permissions are restored before any assertion can stop the test, so the temporary folder can
    // still be removed.
    QFile::setPermissions(dir_.path(), before);

    ASSERT_FALSE(written);
    EXPECT_TRUE(written.Error().contains(QDir::toNativeSeparators(path)));
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_EQ(ini.GetString("s", "k"), "old");
    EXPECT_EQ(FolderEntries(), QStringList{"test.ini"});
}

// The size limit of 64 bytes cannot hold the 200-character value. The test stops if the helper
// returns false. Afterwards the error, the old bytes and the folder listing are all checked, and a
// normal write must succeed again.
TEST_F(ProfileFileTest, WriteThatRunsOutOfSpaceKeepsTheOldFile) {
    const QByteArray original = "[S]\nk=old\nother=kept\n";
    const QString path = Make(original);
    ProfileFile ini(path);

    Result<> written;
    ASSERT_TRUE(testsupport::WithFileSizeLimit(
        64, [&] { written = ini.WriteString("s", "k", QString(200, u'n')); }));

    ASSERT_FALSE(written);
    EXPECT_TRUE(written.Error().contains(QDir::toNativeSeparators(path)))
        << written.Error().toStdString();
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_EQ(ini.GetString("s", "k"), "old");
    EXPECT_EQ(FolderEntries(), QStringList{"test.ini"}); // no temporary file left behind

    EXPECT_TRUE(ini.WriteString("s", "k", "new")); // and the next write works again
    EXPECT_EQ(ReadAll(path), "[S]\nk=new\nother=kept\n");
}

// Keys in a batch match case-insensitively: "a" updates "A=2" in place, and "b" then "B" collapse
// to a single line "b=4" that keeps the first spelling and the last value. When one key in a batch
// is invalid ("bad=key"), the valid pair before it is not applied either.
TEST_F(ProfileFileTest, BatchWritesAreAllOrNothing) {
    const QString path = Make("[S]\nA=1\n\n[T]\nx=9\n");
    ProfileFile ini(path);
    EXPECT_TRUE(ini.WriteStrings("s", {{"a", "2"}, {"b", "3"}, {"B", "4"}}));
    EXPECT_EQ(ReadAll(path), "[S]\nA=2\nb=4\n\n[T]\nx=9\n");
    EXPECT_TRUE(ini.WriteStrings("new", {{"k", "v"}, {"k2", "v2"}}));
    EXPECT_EQ(ini.KeyNames("NEW"), (QStringList{"k", "k2"}));

    const QByteArray before = ReadAll(path);
    EXPECT_FALSE(ini.WriteStrings("s", {{"a", "5"}, {"bad=key", "6"}}));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(ini.GetString("s", "a"), "2");
}

// The "\r" is dropped when reading, so "b= 2 " reads as "2". A new line is written with "\r\n" to
// match the file, and existing lines stay untouched.
TEST_F(ProfileFileTest, CrlfFilesReadCleanlyAndStayCrlf) {
    const QString path = Make("[S]\r\na=1\r\n; note\r\n\r\n[T]\r\nb= 2 \r\n");
    ProfileFile ini(path);
    EXPECT_EQ(ini.GetString("s", "a"), "1");
    EXPECT_EQ(ini.GetString("t", "b"), "2");
    EXPECT_EQ(ini.SectionNames(), (QStringList{"S", "T"}));
    EXPECT_TRUE(ini.WriteString("s", "c", "3"));
    EXPECT_EQ(ReadAll(path), "[S]\r\na=1\r\n; note\r\nc=3\r\n\r\n[T]\r\nb= 2 \r\n");
}

// DeleteKey removes "k" and "K" from the first [A] only, while the later [a] and [B] keep their
// "k". DeleteSection then removes every section of that name regardless of case, and deleting the
// last section leaves an empty file.
TEST_F(ProfileFileTest, DeletesKeysAndSections) {
    const QString path = Make("[A]\nk=1\nK=2\nj=3\n[B]\nk=4\n[a]\nk=5\n");
    ProfileFile ini(path);
    EXPECT_TRUE(ini.DeleteKey("a", "k"));
    // Both copies in the first [A] go, so no later duplicate surfaces.
    EXPECT_EQ(ini.GetString("A", "k", "gone"), "gone");
    EXPECT_EQ(ini.GetString("B", "k"), "4");
    EXPECT_EQ(ReadAll(path), "[A]\nj=3\n[B]\nk=4\n[a]\nk=5\n");

    EXPECT_TRUE(ini.DeleteSection("A")); // every [A] goes
    EXPECT_EQ(ini.SectionNames(), QStringList{"B"});
    EXPECT_EQ(ReadAll(path), "[B]\nk=4\n");

    EXPECT_TRUE(ini.DeleteKey("b", QString())); // an empty key removes the section
    EXPECT_TRUE(ini.SectionNames().isEmpty());
    EXPECT_EQ(ReadAll(path), "");
}

// WriteSection replaces the section's body, comments included, with the given lines verbatim; the
// blank line before [B] survives. An empty list leaves only the header, which still counts as a
// section with a key list of length 0.
TEST_F(ProfileFileTest, WriteSectionReplacesItsLines) {
    const QString path = Make("[A]\n; old\nx=1\ny=2\n\n[B]\nz=3\n");
    ProfileFile ini(path);
    EXPECT_TRUE(ini.WriteSection("a", {"p = 7", "q=8"}));
    EXPECT_EQ(ReadAll(path), "[A]\np = 7\nq=8\n\n[B]\nz=3\n");
    EXPECT_EQ(ini.GetString("a", "p"), "7");
    EXPECT_EQ(ini.GetString("a", "x", "gone"), "gone");

    EXPECT_TRUE(ini.WriteSection("B", {}));
    EXPECT_TRUE(ini.WriteSection("C", {"r=9"}));
    EXPECT_EQ(ReadAll(path), "[A]\np = 7\nq=8\n\n[B]\n[C]\nr=9\n");
    EXPECT_EQ(ini.SectionNames(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(ini.KeyListLength("b", 90), 0);
}

// Each case would write a line that a later read parses differently, so each must be refused.
// WriteSection rejects the whole list because of the one "[T]" line, and the file stays as it was.
TEST_F(ProfileFileTest, RefusesWritesThatWouldNotReadBack) {
    const QByteArray original = "[S]\nk=v\n";
    const QString path = Make(original);
    ProfileFile ini(path);
    struct Case {
        const char* what;
        QString section, key, value;
    };
    const Case cases[] = {
        {"'=' in the key", "S", "a=b", "v"},
        {"empty key", "S", "  ", "v"},
        {"key read as a comment", "S", ";k", "v"},
        {"key read as a header", "S", "[k]", "v"},
        {"line break in the value", "S", "k", "one\ntwo"},
        {"']' in the section", "S]", "k", "v"},
        {"empty section", "", "k", "v"},
    };
    for (const Case& t : cases)
        EXPECT_FALSE(ini.WriteString(t.section, t.key, t.value)) << t.what;
    EXPECT_FALSE(ini.WriteSection("S", {"ok=1", "[T]"}));
    EXPECT_EQ(ReadAll(path), original);
}

// Bytes that are not valid UTF-8 are read as Windows-1252. The next write rewrites the whole file,
// including the untouched line, as UTF-8. A leading UTF-8 byte order mark must not hide "[S]", and
// it is written back.
TEST_F(ProfileFileTest, EncodingIsUtf8WithAWindows1252Fallback) {
    // A legacy file that is not UTF-8 reads as Windows-1252 and is rewritten as UTF-8.
    const QString legacy = Make("[S]\nname=caf\xE9 \x80\n", QStringLiteral("legacy.ini"));
    ProfileFile old(legacy);
    EXPECT_EQ(old.GetString("s", "name"), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_TRUE(old.WriteString("s", "more", QString::fromUtf8("\xE6\x97\xA5")));
    EXPECT_EQ(ReadAll(legacy), "[S]\nname=caf\xC3\xA9 \xE2\x82\xAC\nmore=\xE6\x97\xA5\n");

    // A byte order mark does not hide the first header, and is kept.
    const QString bom = Make("\xEF\xBB\xBF[S]\nk=\xC3\xA9\n", QStringLiteral("bom.ini"));
    ProfileFile marked(bom);
    EXPECT_EQ(marked.SectionNames(), QStringList{"S"});
    EXPECT_EQ(marked.GetString("s", "k"), QString::fromUtf8("\xC3\xA9"));
    EXPECT_TRUE(marked.WriteString("s", "k", "x"));
    EXPECT_EQ(ReadAll(bom), "\xEF\xBB\xBF[S]\nk=x\n");
}

// QFile::resize grows the file to one byte past kMaxFileBytes. Reload must fail with an error
// naming the path and "16 MB", keep what was read before, and refuse writes and deletes. A new
// object opened on the oversized file loads nothing and must not replace it.
TEST_F(ProfileFileTest, AFileBeyondTheSizeBoundIsRefusedAndLeftAsItIs) {
    const QString path = Make("[S]\nk=1\n");
    ProfileFile ini(path);
    ASSERT_TRUE(ini.Loaded());
    // The same file grown past the bound (its tail reads as zero bytes).
    ASSERT_TRUE(QFile::resize(path, ProfileFile::kMaxFileBytes + 1));
    const QByteArray big = ReadAll(path);

    const Result<> reloaded = ini.Reload();
    ASSERT_FALSE(reloaded);
    EXPECT_TRUE(reloaded.Error().contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(reloaded.Error().contains(QStringLiteral("16 MB")))
        << reloaded.Error().toStdString();
    EXPECT_EQ(ini.GetString("s", "k"), "1"); // what was read before stays
    EXPECT_FALSE(ini.WriteString("s", "k", "2"));
    EXPECT_FALSE(ini.DeleteSection("s"));

    // Bound to it from the start: nothing is read, and nothing replaces the file.
    ProfileFile fresh(path);
    EXPECT_FALSE(fresh.Loaded());
    EXPECT_TRUE(fresh.SectionNames().isEmpty());
    EXPECT_FALSE(fresh.WriteStrings("T", {{"a", "1"}}));
    EXPECT_EQ(ReadAll(path), big);
    EXPECT_EQ(FolderEntries(), QStringList{"test.ini"});

    // Within the bound again, it reads and writes as before.
    ASSERT_TRUE(QFile::resize(path, 8));
    EXPECT_TRUE(ini.Reload());
    EXPECT_TRUE(ini.WriteString("s", "k", "2"));
    EXPECT_EQ(ReadAll(path), "[S]\nk=2\n");
}

// The object keeps what it read when it was opened; the outside change becomes visible only after
// Reload.
TEST_F(ProfileFileTest, ReloadSeesChangesMadeByOthers) {
    const QString path = Make("[S]\nk=1\n");
    ProfileFile ini(path);
    WriteAll(path, "[S]\nk=2\n[T]\n");
    EXPECT_EQ(ini.GetString("s", "k"), "1");
    EXPECT_TRUE(ini.Reload());
    EXPECT_EQ(ini.GetString("s", "k"), "2");
    EXPECT_EQ(ini.SectionNames(), (QStringList{"S", "T"}));
}

} // namespace
