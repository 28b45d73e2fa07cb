// The desktop's view of the installed package: the menu entry, the AppStream data and the
// icons, checked by the freedesktop and AppStream validators and against each other.
#include "package_tools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString kAppId = QStringLiteral(MIRELTA_APP_ID);

QString installed(const QString &path)
{
    return builtPackage().root + QStringLiteral("/usr/") + path;
}

QString desktopEntryPath()
{
    return installed(QStringLiteral("share/applications/%1.desktop").arg(kAppId));
}

QString metainfoPath()
{
    return installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId));
}

class InstalledFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!builtPackage().error.isEmpty())
            FAIL() << qPrintable(builtPackage().error);
    }
};

using DesktopEntry = InstalledFiles;
using Metainfo = InstalledFiles;

// Hints (such as two main categories) are advice; errors and warnings fail the entry.
TEST_F(DesktopEntry, PassesDesktopFileValidate)
{
    const QStringList arguments = {desktopEntryPath()};
    const CommandResult check = runCommand(QStringLiteral("desktop-file-validate"), arguments);
    EXPECT_EQ(check.exitCode, 0) << qPrintable(describe(QStringLiteral("desktop-file-validate"), arguments, check));
    EXPECT_FALSE(check.output.contains(QLatin1String(": error: "))) << qPrintable(check.output);
    EXPECT_FALSE(check.output.contains(QLatin1String(": warning: "))) << qPrintable(check.output);
}

TEST_F(DesktopEntry, StartsTheInstalledProgramAndShowsItsIcon)
{
    const QString entry = readTextFile(desktopEntryPath());
    ASSERT_FALSE(entry.isEmpty()) << qPrintable(desktopEntryPath());
    const QString exec = desktopEntryValue(entry, QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    EXPECT_TRUE(QFile::exists(installed(QStringLiteral("bin/") + exec))) << qPrintable(exec);
    EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("Icon")), kAppId);
    EXPECT_EQ(desktopEntryValue(entry, QStringLiteral("Categories")),
              QStringLiteral("Education;Science;MedicalSoftware;"));
    for (const QString &key : {QStringLiteral("Name"), QStringLiteral("Comment"), QStringLiteral("Keywords")}) {
        EXPECT_FALSE(desktopEntryValue(entry, key).isEmpty()) << qPrintable(key);
        EXPECT_FALSE(desktopEntryValue(entry, key + QStringLiteral("[ru]")).isEmpty()) << qPrintable(key);
    }
}

// With the network too: every URL the data carries must exist where the software centre
// fetches it, so it carries none it cannot keep. Mirelta has no home page: AppStream 1.0
// (Debian 13) warns that the data names none, and that warning alone is let pass.
class MetainfoValidation : public InstalledFiles, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(MetainfoValidation, PassesAppstreamcliValidate)
{
    QStringList arguments = {QStringLiteral("validate")};
    if (*GetParam())
        arguments << QString::fromLatin1(GetParam());
    arguments << metainfoPath();
    const CommandResult check = runCommand(QStringLiteral("appstreamcli"), arguments);
    const QRegularExpression noHomePage(QStringLiteral("^W: [^ ]+:~: url-homepage-missing$"));
    QStringList issues;
    bool excused = false;
    for (const QString &line : linesStartingWith(check.output, {QStringLiteral("E:"), QStringLiteral("W:")})) {
        if (noHomePage.match(line.trimmed()).hasMatch())
            excused = true;
        else
            issues << line;
    }
    EXPECT_TRUE(issues.isEmpty()) << qPrintable(check.output);
    // appstreamcli fails on any warning: with the one let pass its status tells nothing more.
    if (!excused) {
        EXPECT_EQ(check.exitCode, 0) << qPrintable(describe(QStringLiteral("appstreamcli"), arguments, check));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MetainfoValidation, ::testing::Values("", "--no-net"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param ? "Offline" : "WithNetwork");
                         });

TEST_F(Metainfo, CarriesNoAddressOnTheNet)
{
    const QString data = readTextFile(metainfoPath());
    ASSERT_FALSE(data.isEmpty()) << qPrintable(metainfoPath());
    EXPECT_FALSE(data.contains(QLatin1String("://"))) << qPrintable(data);
}

// The elements of the AppStream data that other files must agree with, by element name
// (the untranslated one, and the attributes of the first release).
std::map<QString, QString> metainfoFacts(const QString &path)
{
    std::map<QString, QString> facts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return facts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("release") && !facts.count(QStringLiteral("release"))) {
            facts[QStringLiteral("release")] = xml.attributes().value(QStringLiteral("version")).toString();
            facts[QStringLiteral("release-date")] = xml.attributes().value(QStringLiteral("date")).toString();
        } else if (name == QLatin1String("launchable")) {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            facts[QStringLiteral("launchable-") + type] = xml.readElementText();
        } else if (name == QLatin1String("content_rating")) {
            facts[name] = xml.attributes().value(QStringLiteral("type")).toString();
        } else if ((name == QLatin1String("id") || name.endsWith(QLatin1String("_license")))
                   && xml.attributes().value(QStringLiteral("xml:lang")).isEmpty()) {
            facts[name] = xml.readElementText();
        }
    }
    if (xml.hasError())
        facts[QStringLiteral("error")] = xml.errorString();
    return facts;
}

TEST_F(Metainfo, AgreesWithTheDesktopEntryThePackageAndTheLicence)
{
    std::map<QString, QString> facts = metainfoFacts(metainfoPath());
    EXPECT_EQ(facts[QStringLiteral("error")], QString());
    EXPECT_EQ(facts[QStringLiteral("id")], kAppId);
    EXPECT_EQ(facts[QStringLiteral("launchable-desktop-id")], QFileInfo(desktopEntryPath()).fileName());
    EXPECT_TRUE(QFile::exists(desktopEntryPath()));
    EXPECT_EQ(facts[QStringLiteral("metadata_license")], QStringLiteral("CC0-1.0"));
    EXPECT_EQ(facts[QStringLiteral("project_license")], QStringLiteral("GPL-3.0-or-later"));
    EXPECT_EQ(facts[QStringLiteral("content_rating")], QStringLiteral("oars-1.1"));
    EXPECT_EQ(facts[QStringLiteral("release")], QStringLiteral(MIRELTA_PROJECT_VERSION));
    // The release is the one debian/changelog's top entry records.
    const QString changed = runCommand(QStringLiteral("dpkg-parsechangelog"),
                                       {QStringLiteral("-l"), sourceRoot() + QStringLiteral("/debian/changelog"),
                                        QStringLiteral("-S"), QStringLiteral("Date")})
                                .output.trimmed();
    const QString day = runCommand(QStringLiteral("date"), {QStringLiteral("-u"), QStringLiteral("-d"), changed,
                                                           QStringLiteral("+%F")})
                            .output.trimmed();
    EXPECT_EQ(facts[QStringLiteral("release-date")], day) << "debian/changelog: " << qPrintable(changed);
    // The licence the metainfo names is the one LICENSE holds.
    EXPECT_TRUE(readTextFile(sourceRoot() + QStringLiteral("/LICENSE"))
                    .contains(QLatin1String("GNU GENERAL PUBLIC LICENSE\n                       Version 3")));
}

// What mirelta_make_images draws today, in a folder of its own: drawn once per test run.
struct FreshDrawing
{
    QString error;
    QString folder;
};

FreshDrawing drawImages()
{
    FreshDrawing drawing;
    drawing.folder = QStringLiteral(MIRELTA_PACKAGE_WORK_DIR) + QStringLiteral("/images");
    QDir(drawing.folder).removeRecursively();
    QDir().mkpath(drawing.folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString tool = QStringLiteral(MIRELTA_MAKE_IMAGES);
    const CommandResult drawn = runCommand(tool, {drawing.folder}, environment);
    if (drawn.exitCode != 0)
        drawing.error = describe(tool, {drawing.folder}, drawn);
    return drawing;
}

const FreshDrawing &freshDrawing()
{
    static const FreshDrawing drawing = drawImages();
    return drawing;
}

// Pixels, not bytes: another zlib may pack the same picture differently.
::testing::AssertionResult samePicture(const QString &actual, const QString &expected)
{
    const QImage a(actual), b(expected);
    if (a.isNull() || b.isNull())
        return ::testing::AssertionFailure() << "cannot read " << qPrintable(a.isNull() ? actual : expected);
    if (a.convertToFormat(QImage::Format_ARGB32) != b.convertToFormat(QImage::Format_ARGB32))
        return ::testing::AssertionFailure() << qPrintable(actual) << " differs from " << qPrintable(expected);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameBytes(const QString &actual, const QString &expected)
{
    QFile a(actual), b(expected);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "cannot read " << qPrintable(actual) << " or " << qPrintable(expected);
    if (a.readAll() != b.readAll())
        return ::testing::AssertionFailure() << qPrintable(actual) << " is not what scripts/make-images draws now";
    return ::testing::AssertionSuccess();
}

// Every picture in res/ is what scripts/make-images would draw now, byte for byte as it
// compares them (so on Debian 12 and 13 alike), so a redraw changes nothing.
TEST(Images, CommittedAsTheGeneratorDrawsThem)
{
    ASSERT_EQ(freshDrawing().error, QString());
    QDirIterator it(freshDrawing().folder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    int pictures = 0;
    while (it.hasNext()) {
        const QString drawn = it.next();
        const QString committed = sourceRoot() + QStringLiteral("/res/")
                                  + QDir(freshDrawing().folder).relativeFilePath(drawn);
        EXPECT_TRUE(sameBytes(committed, drawn));
        ++pictures;
    }
    EXPECT_EQ(pictures, 4 + 7);
}

class ThemeIcon : public ::testing::TestWithParam<int>
{
};

TEST_P(ThemeIcon, IsTheWindowIconsDrawingAtItsDirectorysSize)
{
    ASSERT_EQ(builtPackage().error, QString());
    ASSERT_EQ(freshDrawing().error, QString());
    const int size = GetParam();
    const QString icon = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId));
    const QImage image(icon);
    ASSERT_FALSE(image.isNull()) << qPrintable(icon);
    EXPECT_EQ(image.size(), QSize(size, size));
    EXPECT_TRUE(samePicture(icon, freshDrawing().folder + QStringLiteral("/hicolor/mirelta-%1.png").arg(size)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIcon, ::testing::Values(16, 24, 32, 48, 64, 128, 256));

// The window icon embedded in the program is the theme's 128 and 256 pixel icon.
TEST(ThemeIcons, MatchTheEmbeddedWindowIcon)
{
    ASSERT_EQ(builtPackage().error, QString());
    const QString theme = QStringLiteral("share/icons/hicolor/%1x%1/apps/") + kAppId + QStringLiteral(".png");
    EXPECT_TRUE(samePicture(installed(theme.arg(128)), QStringLiteral(":/res/icon.png")));
    EXPECT_TRUE(samePicture(installed(theme.arg(256)), QStringLiteral(":/res/icon@2x.png")));
}

} // namespace
