// Dialog templates (the resource script's dialogs), geometry in dialog units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap_font.h"
#include "platform/geometry.h"
#include "platform/picture.h"

namespace tessaril {

enum class ControlKind { Text, CentredText, Button, Icon, Frame };

struct DialogControl {
  ControlKind kind = ControlKind::Text;
  int id = -1;
  std::string text;                  // for an icon, the icon resource's name
  Rect box;                          // dialog units, relative to the dialog's client area
  const Picture* picture = nullptr;  // an icon's image, drawn at its own size
};

struct DialogTemplate {
  std::string name;  // resource name, e.g. "DIALOG_5A"
  std::string caption;
  Rect box;  // dialog units, relative to the parent's client area
  std::uint32_t style = 0;
  std::string fontName;  // empty: the platform's default dialog font
  int fontPoints = 0;
  std::vector<DialogControl> controls;
};

// Dialog units to pixels in our one font: a horizontal unit is a quarter of its average character
// width, a vertical unit an eighth of its cell height; rounded to the nearest pixel, as MulDiv
// does.
inline int dialogUnitsToPixelsX(int units) {
  return (units * font::averageCharWidth() + 2) / 4;
}
inline int dialogUnitsToPixelsY(int units) {
  return (units * font::kCellHeight + 4) / 8;
}
inline Rect dialogUnitsToPixels(Rect units) {
  return {dialogUnitsToPixelsX(units.left), dialogUnitsToPixelsY(units.top),
          dialogUnitsToPixelsX(units.right), dialogUnitsToPixelsY(units.bottom)};
}

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

}  // namespace tessaril
