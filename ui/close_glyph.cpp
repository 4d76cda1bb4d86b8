// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/close_glyph.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QStyle>

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "assets/style_close_glyph.h"

namespace kavelin {
namespace {

// The names the style's icon search takes for the Close icon: its own, then
// the same cut at the last dash.
constexpr std::array<const char*, 2> kSearchedNames{"window-close", "window"};

// True when `later` was changed after `earlier`, to the nanosecond; a folder
// that is not there has changed nothing.
bool ChangedAfter(const QString& later, const struct stat& earlier) {
  struct stat info = {};
  if (stat(QFile::encodeName(later).constData(), &info) != 0) return false;
  if (info.st_mtim.tv_sec != earlier.st_mtim.tv_sec)
    return info.st_mtim.tv_sec > earlier.st_mtim.tv_sec;
  return info.st_mtim.tv_nsec > earlier.st_mtim.tv_nsec;
}

// An icon theme folder's icon-theme.cache. The toolkit looks a trusted
// cache's icons up in the cache alone; it is trusted here only when it is no
// older than the theme folder and each folder it lists, where the toolkit
// trusts it too.
class IconCache {
 public:
  explicit IconCache(const QString& themeFolder) : file_(themeFolder + "/icon-theme.cache") {
    struct stat cache = {};
    if (stat(QFile::encodeName(file_.fileName()).constData(), &cache) != 0) return;
    if (ChangedAfter(themeFolder, cache) || !file_.open(QIODevice::ReadOnly)) return;
    size_ = static_cast<std::uint64_t>(file_.size());
    data_ = file_.map(0, file_.size());
    if (data_ == nullptr || Read16(0) != 1) return;
    const std::uint32_t folders = Read32(8);
    const std::uint32_t count = Read32(folders);
    for (std::uint32_t i = 0; i < count && ok_; ++i) {
      const char* folder = String(Read32(folders + 4 + 4 * i));
      if (folder == nullptr || ChangedAfter(themeFolder + '/' + QString::fromUtf8(folder), cache))
        return;
    }
    trusted_ = ok_;
  }

  bool trusted() const { return trusted_; }

  // Whether the cache names the icon, or cannot tell. Meaningful only when
  // trusted.
  bool Holds(const char* name) {
    const std::uint32_t table = Read32(4);
    const std::uint32_t buckets = Read32(table);
    if (!ok_ || buckets == 0) return true;
    std::uint32_t entry = Read32(table + 4 + 4 * (Hash(name) % buckets));
    // A chain longer than the file has bytes is a broken file.
    for (std::uint64_t steps = 0; ok_ && entry != 0xffffffff && steps < size_; ++steps) {
      const char* entryName = String(Read32(entry + 4));
      if (entryName == nullptr || std::strcmp(entryName, name) == 0) return true;
      entry = Read32(entry);
    }
    return !ok_ || entry != 0xffffffff;
  }

 private:
  // The cache's hash of an icon name, over signed characters.
  static std::uint32_t Hash(const char* name) {
    const auto* p = reinterpret_cast<const signed char*>(name);
    auto hash = static_cast<std::uint32_t>(*p);
    if (hash != 0) {
      for (++p; *p != 0; ++p) hash = (hash << 5) - hash + static_cast<std::uint32_t>(*p);
    }
    return hash;
  }

  std::uint32_t Read(std::uint64_t offset, int bytes) {
    if (data_ == nullptr || offset + static_cast<std::uint64_t>(bytes) > size_) {
      ok_ = false;
      return 0;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value = (value << 8) | data_[offset + static_cast<std::uint64_t>(i)];
    return value;
  }
  std::uint32_t Read16(std::uint64_t offset) { return Read(offset, 2); }
  std::uint32_t Read32(std::uint64_t offset) { return Read(offset, 4); }

  // The nul-terminated string at `offset`, or null when it runs off the end.
  const char* String(std::uint32_t offset) {
    for (std::uint64_t end = offset; ok_ && end < size_; ++end) {
      if (data_[end] == 0) return reinterpret_cast<const char*>(data_ + offset);
    }
    ok_ = false;
    return nullptr;
  }

  QFile file_;
  const uchar* data_ = nullptr;
  std::uint64_t size_ = 0;
  bool ok_ = true;
  bool trusted_ = false;
};

}  // namespace

bool FallbackThemeMayHoldClose() {
  for (const QString& path : QIcon::themeSearchPaths()) {
    const QString folder = path + '/' + QIcon::fallbackThemeName();
    if (!QFileInfo(folder).isDir()) continue;
    IconCache cache(folder);
    if (!cache.trusted()) return true;
    for (const char* name : kSearchedNames) {
      if (cache.Holds(name)) return true;
    }
  }
  for (const QString& path : QIcon::fallbackSearchPaths()) {
    for (const char* suffix : {".png", ".xpm", ".svg"}) {
      if (QFileInfo::exists(path + '/' + kSearchedNames[0] + suffix)) return true;
    }
  }
  return false;
}

namespace {

// The style's own glyph at one size: the pixels unpacked at build time
// from the style's file, while the style carries that very file, so nothing
// is decoded; else the style's file decoded now.
QPixmap StylesOwnCloseGlyph(int size) {
  const QResource file(StyleCloseGlyphFile(size));
  const QResource copy(QString(":/unpacked/close-%1.png").arg(size));
  const QResource pixels(QString(":/unpacked/close-%1.argb").arg(size));
  const auto stored = [](const QResource& resource) {
    return resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression;
  };
  if (stored(file) && stored(copy) && stored(pixels) && file.size() == copy.size() &&
      std::memcmp(file.data(), copy.data(), std::size_t(file.size())) == 0 &&
      pixels.size() == qint64(size) * size * 4) {
    return QPixmap::fromImage(QImage(pixels.data(), size, size, QImage::Format_ARGB32));
  }
  return QPixmap(StyleCloseGlyphFile(size), "PNG");
}

// The glyph the style draws itself when no icon theme has one, from its own
// pictures at each size it carries; null if this toolkit carries others.
QIcon StylesOwnCloseGlyph() {
  QIcon icon;
  for (int size : kStyleCloseGlyphSizes) {
    const QPixmap pixmap = StylesOwnCloseGlyph(size);
    if (pixmap.size() != QSize(size, size)) return {};
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon CloseGlyph(const QStyle& style) {
  // The style asks the icon theme first. With no theme named by the desktop
  // that search parses the whole index of the shared fallback theme, whose
  // cache says in a few reads whether it holds a Close icon at all.
  const QString theme = QIcon::themeName();
  if (style.name() == "fusion" && !theme.isEmpty() && theme == QIcon::fallbackThemeName() &&
      !FallbackThemeMayHoldClose()) {
    const QIcon own = StylesOwnCloseGlyph();
    if (!own.isNull()) return own;
  }
  return style.standardIcon(QStyle::SP_DialogCloseButton);
}

}  // namespace kavelin
