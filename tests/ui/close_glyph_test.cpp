// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Close button's glyph is whatever the style itself gives for its
// standard Close icon, on every layout of icon themes that changes the
// style's answer: no Close icon anywhere, one in the shared fallback theme
// (found through its cache, by the shortened name, or with a missing,
// stale or broken cache), an unthemed one, and a theme the desktop names.
// The game's window style hands out the same icons as the style it wraps.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QResource>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <utime.h>

#include "assets/style_close_glyph.h"
#include "ui/close_glyph.h"
#include "ui/window_style.h"

namespace kavelin {
namespace {

const QString kIndex =
    "[Icon Theme]\nName=Test\nDirectories=16x16/actions,16x16/apps\n\n"
    "[16x16/actions]\nSize=16\nContext=Actions\nType=Fixed\n\n"
    "[16x16/apps]\nSize=16\nContext=Applications\nType=Fixed\n";

// An icon of its own colour, never the style's glyph.
bool WriteIcon(const QString& path, QColor colour) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(colour);
  return QDir().mkpath(QFileInfo(path).path()) && image.save(path, "PNG");
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
         file.write(bytes) == bytes.size();
}

// A theme folder with an application's icon, as every desktop has.
bool WriteTheme(const QString& folder) {
  return WriteFile(folder + "/index.theme", kIndex.toUtf8()) &&
         WriteIcon(folder + "/16x16/apps/some-game.png", Qt::blue);
}

bool UpdateCache(const QString& folder) {
  return QProcess::execute("gtk-update-icon-cache", {"--quiet", "--force", folder}) == 0;
}

// Sets the time of `folder`, the theme's own or one it lists, to a second
// after the theme's cache's.
bool TouchAfterCache(const QString& theme, const QString& folder) {
  const QFileInfo cache(theme + "/icon-theme.cache");
  if (!cache.exists()) return false;
  const time_t later = cache.lastModified().toSecsSinceEpoch() + 1;
  const utimbuf times{later, later};
  return utime(QFile::encodeName(folder).constData(), &times) == 0;
}

// What an icon shows at the sizes a button draws it, on screens of up to
// eight times the density, and the sizes it has.
struct Shown {
  QList<QSize> sizes;
  QImage at16, at32, at128;
  bool operator==(const Shown&) const = default;
};

Shown Show(const QIcon& icon) {
  const auto at = [&icon](int size) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  return {icon.availableSizes(), at(16), at(32), at(128)};
}

}  // namespace

class CloseGlyphTest : public QObject {
  Q_OBJECT

 private slots:
  void theStylesOwnAnswer_data();
  void theStylesOwnAnswer();
  void theStylesFilesAreWhereTheGlyphLooks();
  void theWindowStyleGivesTheStylesIcons_data();
  void theWindowStyleGivesTheStylesIcons();
};

void CloseGlyphTest::theStylesOwnAnswer_data() {
  // `glyph` is what the layout makes the style give: a theme's red icon, its
  // own glyph, or, where toolkits differ on whether to trust the cache,
  // either.
  QTest::addColumn<QString>("layout");
  QTest::addColumn<QString>("glyph");
  QTest::newRow("no Close icon anywhere") << "none"
                                          << "own";
  QTest::newRow("fallback theme's cache names window-close") << "cached"
                                                             << "theme";
  QTest::newRow("fallback theme holds the shortened name") << "shortened"
                                                           << "theme";
  QTest::newRow("fallback theme with no cache") << "uncached"
                                                << "theme";
  QTest::newRow("cache older than a folder it lists") << "stale listed"
                                                      << "either";
  QTest::newRow("cache older than the theme folder") << "stale theme"
                                                     << "theme";
  QTest::newRow("broken cache") << "broken"
                                << "theme";
  QTest::newRow("cut-off cache") << "cut off"
                                 << "theme";
  QTest::newRow("unthemed window-close") << "unthemed"
                                         << "theme";
  QTest::newRow("a theme the desktop names") << "named"
                                             << "theme";
}

void CloseGlyphTest::theStylesOwnAnswer() {
  QFETCH(QString, layout);
  QFETCH(QString, glyph);
  QTemporaryDir root;
  QVERIFY(root.isValid());
  const QString icons = root.filePath("icons");
  const QString unthemed = root.filePath("pixmaps");
  QVERIFY(QDir().mkpath(unthemed));
  // The X11 platform's: the fallback theme is the one searched when the
  // desktop names none.
  QVERIFY(!QIcon::fallbackThemeName().isEmpty());
  const QString fallback = icons + "/" + QIcon::fallbackThemeName();
  QVERIFY(WriteTheme(fallback));
  const QString closeIcon = fallback + "/16x16/actions/window-close.png";
  QString themeName = QIcon::fallbackThemeName();

  if (layout == "none") {
    QVERIFY(UpdateCache(fallback));
  } else if (layout == "cached") {
    QVERIFY(WriteIcon(closeIcon, Qt::red));
    QVERIFY(UpdateCache(fallback));
  } else if (layout == "shortened") {
    QVERIFY(WriteIcon(fallback + "/16x16/actions/window.png", Qt::red));
    QVERIFY(UpdateCache(fallback));
  } else if (layout == "uncached") {
    QVERIFY(WriteIcon(closeIcon, Qt::red));
  } else if (layout == "stale listed") {
    QVERIFY(UpdateCache(fallback));
    QVERIFY(WriteIcon(fallback + "/16x16/apps/window-close.png", Qt::red));
    QVERIFY(TouchAfterCache(fallback, fallback + "/16x16/apps"));
  } else if (layout == "stale theme") {
    QVERIFY(UpdateCache(fallback));
    QVERIFY(WriteIcon(closeIcon, Qt::red));
    QVERIFY(TouchAfterCache(fallback, fallback));
  } else if (layout == "broken" || layout == "cut off") {
    QVERIFY(WriteIcon(closeIcon, Qt::red));
    QVERIFY(UpdateCache(fallback));
    QFile cache(fallback + "/icon-theme.cache");
    QVERIFY(cache.open(QIODevice::ReadWrite));
    QByteArray bytes = cache.readAll();
    // Broken: a good version, then offsets that point past the end.
    if (layout == "broken") {
      bytes = bytes.left(4) + QByteArray(bytes.size() - 4, '\xff');
    } else {
      bytes.truncate(16);
    }
    QVERIFY(cache.resize(0) && cache.seek(0) && cache.write(bytes) == bytes.size());
  } else if (layout == "unthemed") {
    QVERIFY(UpdateCache(fallback));
    QVERIFY(WriteIcon(unthemed + "/window-close.png", Qt::red));
  } else if (layout == "named") {
    QVERIFY(UpdateCache(fallback));
    themeName = "kavelin-test-desktop";
    QVERIFY(WriteTheme(icons + "/" + themeName));
    QVERIFY(WriteIcon(icons + "/" + themeName + "/16x16/actions/window-close.png", Qt::red));
  }
  QIcon::setThemeSearchPaths({icons});
  QIcon::setFallbackSearchPaths({unthemed});
  QIcon::setThemeName(themeName);

  const QStyle& style = *QApplication::style();
  const Shown shown = Show(CloseGlyph(style));
  QCOMPARE(shown, Show(style.standardIcon(QStyle::SP_DialogCloseButton)));
  if (glyph != "either") QCOMPARE(shown.at16.pixel(8, 8) == qRgb(255, 0, 0), glyph == "theme");
  // The search is cut only where the cache shows it would find nothing; a
  // cache in a format the reader no longer knows fails here, not silently.
  QCOMPARE(FallbackThemeMayHoldClose(), layout != "none" && layout != "named");
}

// The style's own glyph is taken from the toolkit's own files, by a path the
// toolkit does not publish, and from the pixels unpacked from them at build
// time. Should the toolkit move or change them, the window would ask the
// style as any program does, slower but alike; this fails instead.
void CloseGlyphTest::theStylesFilesAreWhereTheGlyphLooks() {
  for (int size : kStyleCloseGlyphSizes) {
    const QResource file(StyleCloseGlyphFile(size));
    QVERIFY2(file.isValid(), qPrintable(StyleCloseGlyphFile(size)));
    QCOMPARE(QImage(StyleCloseGlyphFile(size)).size(), QSize(size, size));
    const QResource copy(QString(":/unpacked/close-%1.png").arg(size));
    QVERIFY(copy.isValid());
    QCOMPARE(copy.uncompressedData(), file.uncompressedData());
  }
}

void CloseGlyphTest::theWindowStyleGivesTheStylesIcons_data() {
  QTest::addColumn<QStyle::StandardPixmap>("icon");
  QTest::addColumn<Qt::LayoutDirection>("direction");
  QTest::newRow("Close") << QStyle::SP_DialogCloseButton << Qt::LeftToRight;
  QTest::newRow("menu bar's extension")
      << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::LeftToRight;
  QTest::newRow("menu bar's extension, right to left")
      << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::RightToLeft;
  QTest::newRow("vertical extension")
      << QStyle::SP_ToolBarVerticalExtensionButton << Qt::LeftToRight;
  QTest::newRow("one it leaves alone") << QStyle::SP_TitleBarMenuButton << Qt::LeftToRight;
}

void CloseGlyphTest::theWindowStyleGivesTheStylesIcons() {
  QFETCH(QStyle::StandardPixmap, icon);
  QFETCH(Qt::LayoutDirection, direction);
  QWidget widget;
  widget.setLayoutDirection(direction);
  const WindowStyle style;
  const QIcon given = style.standardIcon(icon, nullptr, &widget);
  QVERIFY(!given.isNull());
  QCOMPARE(Show(given), Show(QApplication::style()->standardIcon(icon, nullptr, &widget)));
}

}  // namespace kavelin

QTEST_MAIN(kavelin::CloseGlyphTest)
#include "close_glyph_test.moc"
