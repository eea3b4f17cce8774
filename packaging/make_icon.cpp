// Writes the program's icon KV as PNG files for the freedesktop icon theme: the 32 x 32 original
// and whole-number enlargements, pixel for pixel, for desktops that want larger icons.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "resources/artwork.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessaril_icon OUTPUT_DIR\n");
    return 2;
  }
  const tessaril::Picture& icon = tessaril::iconKV();
  QImage image(icon.width, icon.height, QImage::Format_RGB32);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) image.setPixel(x, y, icon.at(x, y).toArgb());
  }
  for (const int scale : {1, 2, 4}) {
    const int size = icon.width * scale;
    const QString dir =
        QString("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
    if (!QDir().mkpath(dir)) {
      std::fprintf(stderr, "tessaril_icon: cannot create %s\n", qPrintable(dir));
      return 1;
    }
    const QImage scaled = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(dir + "/tessaril.png", "PNG")) {
      std::fprintf(stderr, "tessaril_icon: cannot write %s/tessaril.png\n", qPrintable(dir));
      return 1;
    }
  }
  return 0;
}
