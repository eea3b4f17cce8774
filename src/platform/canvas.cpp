#include "platform/canvas.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

#include "platform/bitmap_font.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TESSARIL_WIDE_STORES 1
// The C library's header is C (it uses _Bool, which clang refuses in C++).
#if __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#include <sys/platform/x86.h>
#endif
#else
#define TESSARIL_WIDE_STORES 0
#endif

#if defined(__GNUC__)
#define TESSARIL_ALWAYS_INLINE __attribute__((always_inline))
#else
#define TESSARIL_ALWAYS_INLINE
#endif

namespace tessaril {
namespace {

constexpr Color kDefaultBackground{0xFFFFFF};

std::size_t indexOf(int x, int y) {
  return static_cast<std::size_t>(y) * Canvas::kWidth + static_cast<std::size_t>(x);
}

// Pens thinner than one pixel draw as one pixel; a dotted pattern exists only for width 1.
int effectiveWidth(const Pen& pen) {
  return pen.width < 1 ? 1 : pen.width;
}

// Stores `count` copies of the pixel. A plain loop compiles at -O2 to one 4-byte store at a time;
// the C library's wmemset stores 32-bit words with the widest stores the processor has (the
// buffer is only ever touched through the opaque call, so the wchar_t view aliases nothing the
// compiler sees). Short runs stay a loop, cheaper than the call.
void fillPixels(std::uint32_t* first, std::size_t count, std::uint32_t argb) {
  if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
    constexpr std::size_t kShortRun = 16;
    if (count >= kShortRun) {
      std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(argb), count);
      return;
    }
  }
  std::fill_n(first, count, argb);
}

// The font's glyphs as one bit mask per row, read from the font once: text is most of what a
// screen paints after its frame. Bits past 31 are never lit.
struct GlyphMasks {
  std::array<std::array<std::uint32_t, Canvas::kTextHeight>, 256> rows{};
  std::array<int, 256> advance{};
};

const GlyphMasks& glyphMasks() {
  static const GlyphMasks masks = [] {
    GlyphMasks m;
    for (std::size_t c = 0; c < 256; ++c) {
      const auto code = static_cast<unsigned char>(c);
      m.advance[c] = font::advance(code);
      for (int y = 0; y < Canvas::kTextHeight; ++y) {
        for (int x = 0; x < std::min(m.advance[c], 32); ++x) {
          if (font::lit(code, x, y)) m.rows[c][static_cast<std::size_t>(y)] |= 1u << x;
        }
      }
    }
    return m;
  }();
  return masks;
}

// A glyph that shows, at its column from the visible part's left edge (negative for a glyph cut
// off at the left).
struct Placed {
  unsigned char code;
  int offset;
};

// Room after the last pixel for a masked 16-pixel store that starts near it (the masked-off
// pixels are never written).
constexpr std::size_t kSpare = 16;

#if TESSARIL_WIDE_STORES
bool processorHasWideStores() {
#ifdef CPU_FEATURE_ACTIVE
  // What the C library found when it started: no CPUID of our own, which a virtual machine
  // answers slowly (several microseconds each, a dozen of them for the compiler's check).
  return CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512VL);
#else
  __builtin_cpu_init();  // this runs among the static initialisers, maybe before the library's
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
#endif
}

std::atomic<bool> wideStoresOn{processorHasWideStores()};

// Rows of `width` (at least 16) pixels from `top` down `rows` rows, written from the bottom row
// up (see fillRect): 64-byte stores, the first and last unaligned.
__attribute__((target("avx512f,avx512vl"))) void fillRowsWide(std::uint32_t* top, std::size_t width,
                                                              std::size_t rows,
                                                              std::uint32_t argb) {
  const __m512i v = _mm512_set1_epi32(static_cast<int>(argb));
  std::uint32_t* row = top + rows * Canvas::kWidth;
  while (row != top) {
    row -= Canvas::kWidth;
    std::uint32_t* const end = row + width;
    _mm512_storeu_si512(row, v);
    auto* p = reinterpret_cast<std::uint32_t*>((reinterpret_cast<std::uintptr_t>(row) + 64) &
                                               ~std::uintptr_t{63});
    for (; p + 16 <= end; p += 16) _mm512_store_si512(p, v);
    _mm512_storeu_si512(end - 16, v);
  }
}

// Rows of 8 to 16 pixels (cells, digit blocks): two 8-pixel stores a row, overlapping.
__attribute__((target("avx512f,avx512vl"))) void fillRowsEightToSixteen(std::uint32_t* row,
                                                                        std::size_t width,
                                                                        std::size_t rows,
                                                                        std::uint32_t argb) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(argb));
  for (std::uint32_t* const end = row + rows * Canvas::kWidth; row != end; row += Canvas::kWidth) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + width - 8), v);
  }
}

// Every other pixel of `length` from the first: sixteen pixels a masked store.
__attribute__((target("avx512f,avx512vl"))) void dotRowWide(std::uint32_t* first, int length,
                                                            std::uint32_t argb) {
  const __m512i v = _mm512_set1_epi32(static_cast<int>(argb));
  for (; length >= 16; length -= 16, first += 16) _mm512_mask_storeu_epi32(first, 0x5555, v);
  if (length > 0) {
    _mm512_mask_storeu_epi32(first, static_cast<__mmask16>(0x5555u & ((1u << length) - 1)), v);
  }
}

// Sixteen bits of a text row from pixel x on, from the [word][row] table of its bit rows.
inline unsigned sixteenBitsAt(const std::uint64_t* bits, int x, int r) {
  const auto word = static_cast<std::size_t>(x) / 64;
  const int shift = x % 64;
  std::uint64_t v = bits[word * Canvas::kTextHeight + static_cast<std::size_t>(r)] >> shift;
  if (shift > 48)
    v |= bits[(word + 1) * Canvas::kTextHeight + static_cast<std::size_t>(r)] << (64 - shift);
  return static_cast<unsigned>(v & 0xFFFFu);
}

// Eight 32-bit row masks as 64-bit lanes, and 64-bit lanes shifted (the zero-masked forms,
// with every lane kept, leave no lane undefined).
__attribute__((target("avx512f,avx512vl"))) inline __m512i widen(const std::uint32_t* eight) {
  return _mm512_maskz_cvtepu32_epi64(0xFF,
                                     _mm256_loadu_si256(reinterpret_cast<const __m256i*>(eight)));
}
__attribute__((target("avx512f,avx512vl"))) inline __m512i shiftLeft(__m512i v, __m128i count) {
  return _mm512_maskz_sll_epi64(0xFF, v, count);
}
__attribute__((target("avx512f,avx512vl"))) inline __m512i shiftRight(__m512i v, __m128i count) {
  return _mm512_maskz_srl_epi64(0xFF, v, count);
}

// A text's rows: the glyphs' row masks put side by side into one bit row per text row, all
// sixteen rows of a glyph at once (its masks are one 64-byte vector); then sixteen pixels a store
// chosen from ink and paper by the bits. The last sixteen end at the right edge (rewriting what
// the store before wrote where they overlap), and a text narrower than sixteen pixels is one
// masked store a row.
// The bit rows as [word][row], a word's sixteen rows side by side (one word for a text up to 64
// pixels wide, else one more than its width needs, for a glyph's spill); `bits` is aligned to 64.
__attribute__((target("avx512f,avx512vl"))) inline void composeTextWide(std::uint64_t* bits,
                                                                        int width,
                                                                        const GlyphMasks& glyphs,
                                                                        const Placed* placed,
                                                                        std::size_t count) {
  if (width <= 64) {
    // One word a row, kept in two registers.
    __m512i low = _mm512_setzero_si512();
    __m512i high = _mm512_setzero_si512();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t* masks = glyphs.rows[placed[i].code].data();
      __m512i a = widen(masks);
      __m512i b = widen(masks + 8);
      const int offset = placed[i].offset;
      const __m128i shift = _mm_cvtsi32_si128(offset < 0 ? -offset : offset);
      a = offset < 0 ? shiftRight(a, shift) : shiftLeft(a, shift);
      b = offset < 0 ? shiftRight(b, shift) : shiftLeft(b, shift);
      low = _mm512_or_si512(low, a);
      high = _mm512_or_si512(high, b);
    }
    _mm512_store_si512(bits, low);
    _mm512_store_si512(bits + 8, high);
  } else {
    const auto words = static_cast<std::size_t>((width - 1) / 64 + 2);  // room for a spill
    std::fill_n(bits, words * Canvas::kTextHeight, std::uint64_t{0});
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t* masks = glyphs.rows[placed[i].code].data();
      __m512i a = widen(masks);
      __m512i b = widen(masks + 8);
      const __m128i cut = _mm_cvtsi32_si128(std::max(0, -placed[i].offset));
      a = shiftRight(a, cut);
      b = shiftRight(b, cut);
      const int at = std::max(0, placed[i].offset);
      const int shift = at % 64;
      const __m128i left = _mm_cvtsi32_si128(shift);
      std::uint64_t* word = bits + static_cast<std::size_t>(at) / 64 * Canvas::kTextHeight;
      _mm512_store_si512(word, _mm512_or_si512(_mm512_load_si512(word), shiftLeft(a, left)));
      _mm512_store_si512(word + 8,
                         _mm512_or_si512(_mm512_load_si512(word + 8), shiftLeft(b, left)));
      if (shift > 32) {  // masks are at most 32 bits wide: the rest spills into the next word
        const __m128i right = _mm_cvtsi32_si128(64 - shift);
        word += Canvas::kTextHeight;
        _mm512_store_si512(word, _mm512_or_si512(_mm512_load_si512(word), shiftRight(a, right)));
        _mm512_store_si512(word + 8,
                           _mm512_or_si512(_mm512_load_si512(word + 8), shiftRight(b, right)));
      }
    }
  }
}

// The rows of a text from its bit rows (`first`: the first row's, in the [word][row] table).
__attribute__((target("avx512f,avx512vl"))) inline void writeTextRowsWide(
    std::uint32_t* row, int width, int rows, const std::uint64_t* first, std::uint32_t ink,
    std::uint32_t paper) {
  const __m512i inkv = _mm512_set1_epi32(static_cast<int>(ink));
  const __m512i paperv = _mm512_set1_epi32(static_cast<int>(paper));
  const __m256i ink8 = _mm256_set1_epi32(static_cast<int>(ink));
  const __m256i paper8 = _mm256_set1_epi32(static_cast<int>(paper));
  const __m128i ink4 = _mm_set1_epi32(static_cast<int>(ink));
  const __m128i paper4 = _mm_set1_epi32(static_cast<int>(paper));
  for (int r = 0; r < rows; ++r, row += Canvas::kWidth) {
    if (width < 16) {
      // Narrow labels (most are one or two digits): two overlapping stores of eight or four
      // pixels, cheaper than one masked store; a row under four pixels is masked.
      const unsigned lit = sixteenBitsAt(first, 0, r);
      if (width >= 8) {
        const unsigned tail = sixteenBitsAt(first, width - 8, r);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row),
                            _mm256_mask_blend_epi32(static_cast<__mmask8>(lit), paper8, ink8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + width - 8),
                            _mm256_mask_blend_epi32(static_cast<__mmask8>(tail), paper8, ink8));
      } else if (width >= 4) {
        const unsigned tail = sixteenBitsAt(first, width - 4, r);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row),
                         _mm_mask_blend_epi32(static_cast<__mmask8>(lit), paper4, ink4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + width - 4),
                         _mm_mask_blend_epi32(static_cast<__mmask8>(tail), paper4, ink4));
      } else {
        _mm512_mask_storeu_epi32(
            row, static_cast<__mmask16>((1u << width) - 1),
            _mm512_mask_blend_epi32(static_cast<__mmask16>(lit), paperv, inkv));
      }
      continue;
    }
    int x = 0;
    for (; x + 16 <= width; x += 16) {
      const auto lit = static_cast<__mmask16>(sixteenBitsAt(first, x, r));
      _mm512_storeu_si512(row + x, _mm512_mask_blend_epi32(lit, paperv, inkv));
    }
    if (x < width) {
      const auto lit = static_cast<__mmask16>(sixteenBitsAt(first, width - 16, r));
      _mm512_storeu_si512(row + width - 16, _mm512_mask_blend_epi32(lit, paperv, inkv));
    }
  }
}

__attribute__((target("avx512f,avx512vl"))) void writeTextWide(
    std::uint32_t* row, int width, int rows, std::size_t firstRow, const GlyphMasks& glyphs,
    const Placed* placed, std::size_t count, std::uint32_t ink, std::uint32_t paper) {
  alignas(64) std::array<std::uint64_t, (Canvas::kWidth / 64 + 2) * Canvas::kTextHeight> bits;
  composeTextWide(bits.data(), width, glyphs, placed, count);
  writeTextRowsWide(row, width, rows, bits.data() + firstRow, ink, paper);
}

// A row image for Canvas::fillColumns, with a layer that holds, for each of its columns, the
// place in drawing order of what it shows (0: the background).

inline __mmask16 firstPixels(int n) {
  return static_cast<__mmask16>(n >= 16 ? 0xFFFFu : (1u << n) - 1);
}

// Rows [left, right) of `rows` canvas rows copied from the row image, which has the canvas rows'
// alignment; the width is at least 16. Row by row, top down; the loads hit the first-level cache,
// and a row copied costs some 15 % more than a row filled on the machines measured.
__attribute__((target("avx512f,avx512vl"))) void copyRowsWide(std::uint32_t* row, int rows,
                                                              const std::uint32_t* image, int left,
                                                              int right) {
  const __m512i head = _mm512_loadu_si512(image + left);
  const __m512i tail = _mm512_loadu_si512(image + right - 16);
  const int first = (left / 16 + 1) * 16;  // the first 64-byte boundary after the left end
  for (int k = 0; k < rows; ++k, row += Canvas::kWidth) {
    _mm512_storeu_si512(row + left, head);
    int x = first;
    for (; x + 16 <= right; x += 16) _mm512_store_si512(row + x, _mm512_load_si512(image + x));
    _mm512_storeu_si512(row + right - 16, tail);
  }
}

__attribute__((target("avx512f,avx512vl"))) inline __mmask16 visibleAt(const std::uint32_t* layer,
                                                                       int x, std::uint32_t place) {
  if (place == 0) return 0xFFFF;
  return _mm512_cmplt_epu32_mask(_mm512_loadu_si512(layer + x),
                                 _mm512_set1_epi32(static_cast<int>(place)));
}

// Pixels [left, right) of a row, every one (pattern 0xFFFF) or every other from `left` (0x5555),
// where the layer is below `place` (0: all of them).
__attribute__((target("avx512f,avx512vl"))) void runWide(std::uint32_t* row,
                                                         const std::uint32_t* layer, int left,
                                                         int right, unsigned pattern,
                                                         std::uint32_t argb, std::uint32_t place) {
  const __m512i v = _mm512_set1_epi32(static_cast<int>(argb));
  for (int x = left; x < right; x += 16) {
    const auto m =
        static_cast<__mmask16>(firstPixels(right - x) & pattern & visibleAt(layer, x, place));
    _mm512_mask_storeu_epi32(row + x, m, v);
  }
}

// Columns [left, right) of the row image given to an op's colour and place where the layer is
// below that place; with `place` 0 the columns are reset to the fill (colour `argb`, layer 0).
__attribute__((target("avx512f,avx512vl"))) void paintImageWide(std::uint32_t* image,
                                                                std::uint32_t* layer, int left,
                                                                int right, std::uint32_t argb,
                                                                std::uint32_t place) {
  const __m512i colour = _mm512_set1_epi32(static_cast<int>(argb));
  const __m512i placev = _mm512_set1_epi32(static_cast<int>(place));
  for (int x = left; x < right; x += 16) {
    __mmask16 m = firstPixels(right - x);
    if (place != 0) m &= _mm512_cmplt_epu32_mask(_mm512_loadu_si512(layer + x), placev);
    _mm512_mask_storeu_epi32(image + x, m, colour);
    _mm512_mask_storeu_epi32(layer + x, m, placev);
  }
}

#endif

bool useWideStores() {
#if TESSARIL_WIDE_STORES
  return wideStoresOn.load(std::memory_order_relaxed);
#else
  return false;
#endif
}

// Bit rows per word of a text: one word up to 64 pixels, else one more than its width needs
// (room for a glyph's spill).
std::size_t textWords(int width) {
  return width <= 64 ? 1 : static_cast<std::size_t>((width - 1) / 64 + 2);
}

// The same [word][row] table composeTextWide makes, one row at a time.
void composeTextPlain(std::uint64_t* bits, int width, const GlyphMasks& glyphs,
                      const Placed* placed, std::size_t count) {
  const std::size_t words = textWords(width);
  std::fill_n(bits, words * Canvas::kTextHeight, std::uint64_t{0});
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t* masks = glyphs.rows[placed[i].code].data();
    const int cut = std::max(0, -placed[i].offset);
    const int at = std::max(0, placed[i].offset);
    std::uint64_t* low = bits + static_cast<std::size_t>(at) / 64 * Canvas::kTextHeight;
    const int shift = at % 64;
    for (int r = 0; r < Canvas::kTextHeight; ++r) low[r] |= std::uint64_t{masks[r] >> cut} << shift;
    if (shift > 32 && words > 1) {  // masks are at most 32 bits wide
      std::uint64_t* high = low + Canvas::kTextHeight;
      for (int r = 0; r < Canvas::kTextHeight; ++r) {
        high[r] |= std::uint64_t{masks[r] >> cut} >> (64 - shift);
      }
    }
  }
}

// Every other pixel of `length` from the first.
void writeDots(std::uint32_t* first, int length, std::uint32_t argb, bool wide) {
#if TESSARIL_WIDE_STORES
  if (wide) {
    dotRowWide(first, length, argb);
    return;
  }
#else
  (void)wide;
#endif
  for (int x = 0; x < length; x += 2) first[x] = argb;
}

}  // namespace

bool Canvas::setWideStores(bool allowed) {
#if TESSARIL_WIDE_STORES
  return wideStoresOn.exchange(allowed && processorHasWideStores());
#else
  (void)allowed;
  return false;
#endif
}

bool Canvas::wideStores() {
  return useWideStores();
}

Canvas::Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight + kSpare) {
  fillPixels(pixels_.data(), pixels_.size(), colors::kLightGrey.toArgb());
}

Color Canvas::pixel(int x, int y) const {
  if (!kBounds.contains({x, y})) return Color{};
  return Color::fromArgb(pixels_[indexOf(x, y)]);
}

void Canvas::setClip(Rect r) {
  clip_ = r.intersected(kBounds);
}

Color Canvas::setBackgroundColor(Color c) {
  return std::exchange(background_, c);
}

Color Canvas::setTextColor(Color c) {
  return std::exchange(text_, c);
}

void Canvas::resetState() {
  background_ = kDefaultBackground;
  text_ = colors::kBlack;
  pen_ = Pen{};
  brush_ = Brush{};
  position_ = Point{};
}

void Canvas::plot(int x, int y, Color c) {
  if (clip_.contains({x, y})) pixels_[indexOf(x, y)] = c.toArgb();
}

void Canvas::lineTo(Point p) {
  const Point from = position_;
  position_ = p;
  const int w = effectiveWidth(pen_);
  const bool thin = w == 1;

  // Everything the line can touch, so a line wholly outside the clip costs nothing.
  const int reach = thin ? 0 : w;
  const Rect extent{std::min(from.x, p.x) - reach, std::min(from.y, p.y) - reach,
                    std::max(from.x, p.x) + reach + 1, std::max(from.y, p.y) + reach + 1};
  if (extent.intersected(clip_).isEmpty()) return;

  const bool dotted = thin && pen_.style == PenStyle::Dot;
  const int dx = std::abs(p.x - from.x);
  const int dy = std::abs(p.y - from.y);
  const int sx = from.x < p.x ? 1 : -1;
  const int sy = from.y < p.y ? 1 : -1;
  const int steps = std::max(dx, dy);
  // A thin line stops short of its end point; a wide pen covers it.
  const int count = thin ? steps : steps + 1;
  if (count == 0) return;

  // A solid horizontal or vertical line is one rectangle: the union of its pixels, or of its pen
  // squares. Frames, bars and axes are all such lines.
  if (!dotted && (dx == 0 || dy == 0)) {
    if (thin) {
      const int left = sx > 0 || dx == 0 ? from.x : p.x + 1;
      const int top = sy > 0 || dy == 0 ? from.y : p.y + 1;
      fillRect(Rect{left, top, left + std::max(dx, 1), top + std::max(dy, 1)}, pen_.color);
    } else {
      const int half = w / 2;
      fillRect(Rect{std::min(from.x, p.x) - half, std::min(from.y, p.y) - half,
                    std::max(from.x, p.x) - half + w, std::max(from.y, p.y) - half + w},
               pen_.color);
    }
    return;
  }

  // A dotted horizontal or vertical line: every other pixel, from the first dot inside the clip
  // to the last, whichever way the line runs.
  if (dotted && (dx == 0 || dy == 0)) {
    const bool horizontal = dy == 0;
    const int fixed = horizontal ? from.y : from.x;
    if (fixed < (horizontal ? clip_.top : clip_.left) ||
        fixed >= (horizontal ? clip_.bottom : clip_.right))
      return;
    const int start = horizontal ? from.x : from.y;
    const int step = horizontal ? sx : sy;
    // The dots are the points of [lowest, lowest + count) with the parity of the start.
    const int lowest = step > 0 ? start : start - count + 1;
    int first = std::max(lowest, horizontal ? clip_.left : clip_.top);
    const int last = std::min(lowest + count, horizontal ? clip_.right : clip_.bottom);
    first += (first - start) & 1;
    if (first >= last) return;
    const std::uint32_t argb = pen_.color.toArgb();
#if TESSARIL_WIDE_STORES
    if (horizontal && useWideStores()) {
      dotRowWide(&pixels_[indexOf(first, fixed)], last - first, argb);
      return;
    }
#endif
    const std::size_t stride = horizontal ? 2 : 2 * static_cast<std::size_t>(kWidth);
    std::uint32_t* dot = &pixels_[horizontal ? indexOf(first, fixed) : indexOf(fixed, first)];
    for (int dots = (last - first + 1) / 2; dots > 0; --dots, dot += stride) *dot = argb;
    return;
  }

  if (!thin) {
    const std::array<Point, 2> ends{from, p};
    widePolyline(ends, w);
    return;
  }

  int x = from.x;
  int y = from.y;
  int err = dx - dy;
  for (int i = 0; i < count; ++i) {
    if (!dotted || i % 2 == 0) plot(x, y, pen_.color);
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

void Canvas::polyline(std::span<const Point> points) {
  if (points.empty()) return;
  moveTo(points.front());
  const int w = effectiveWidth(pen_);
  if (w == 1) {
    // Thin lines leave out their end points and start their dots afresh: segment by segment.
    for (const Point p : points.subspan(1)) lineTo(p);
    return;
  }
  widePolyline(points, w);
  position_ = points.back();
}

// A wide pen paints the union of its squares at the points of every segment. The points come as
// runs along a segment's major axis that share the minor coordinate; the major coordinate moves
// at every step, so a run's length follows from the error term at its start without stepping
// through its points. A run's squares make one rectangle, and rectangles that continue one
// another in one column or one row, inside a segment or across a joint, are written as one: the
// joints, and the trend graph's steps (one column each), are painted once.
void Canvas::widePolyline(std::span<const Point> points, int w) {
  const int half = w / 2;
  // When every square lies inside the clip (a screen's line inside its frame), no rectangle needs
  // cutting and no segment testing.
  int minX = points[0].x;
  int maxX = minX;
  int minY = points[0].y;
  int maxY = minY;
  for (const Point p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const Rect clip = clip_;
  const bool inside = minX - half >= clip.left && maxX - half + w <= clip.right &&
                      minY - half >= clip.top && maxY - half + w <= clip.bottom;

  const std::uint32_t argb = pen_.color.toArgb();
  std::array<std::uint32_t, 4> four;
  four.fill(argb);
  std::uint32_t* const pixels = pixels_.data();
  // The squares centred on the points of a box of centres (edges included). Most are a column of
  // a narrow pen (the trend graph's four pixels: one 16-byte store a row), written here without
  // the general fill's dispatch; long rows go to it.
  const auto write = [&](Rect centres) TESSARIL_ALWAYS_INLINE {
    Rect r{centres.left - half, centres.top - half, centres.right - half + w,
           centres.bottom - half + w};
    if (!inside) {
      r = r.intersected(clip);
      if (r.isEmpty()) return;
    }
    const auto width = static_cast<std::size_t>(r.width());
    std::uint32_t* row = pixels + indexOf(r.left, r.top);
    std::uint32_t* const end = row + static_cast<std::size_t>(r.height()) * kWidth;
    switch (width) {
      case 4:
        do {
          std::memcpy(row, four.data(), 16);
          row += kWidth;
        } while (row != end);
        break;
      case 2:
        for (; row != end; row += kWidth) std::memcpy(row, four.data(), 8);
        break;
      case 3:
        for (; row != end; row += kWidth) {
          std::memcpy(row, four.data(), 8);
          row[2] = argb;
        }
        break;
      case 5:
      case 6:
      case 7:
      case 8:
        for (; row != end; row += kWidth) {
          std::memcpy(row, four.data(), 16);
          std::memcpy(row + width - 4, four.data(), 16);
        }
        break;
      default:  // a single column cut by the clip, or long rows
        fillRect(r, pen_.color);
        break;
    }
  };

  // The box of centres being gathered; none at first (no box has right < left).
  Rect open{0, 0, -1, -1};
  // Boxes of one column whose squares touch or overlap make one rectangle, and so do boxes of
  // one row.
  const auto add = [&](int left, int top, int right, int bottom) TESSARIL_ALWAYS_INLINE {
    if (left == open.left && right == open.right && top <= open.bottom + w &&
        open.top <= bottom + w) {
      open.top = std::min(open.top, top);
      open.bottom = std::max(open.bottom, bottom);
    } else if (top == open.top && bottom == open.bottom && left <= open.right + w &&
               open.left <= right + w) {
      open.left = std::min(open.left, left);
      open.right = std::max(open.right, right);
    } else {
      if (open.left <= open.right) write(open);
      open = {left, top, right, bottom};
    }
  };
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point from = points[i - 1];
    const Point to = points[i];
    if (!inside &&
        (std::max(from.x, to.x) + w < clip.left || std::min(from.x, to.x) - w >= clip.right ||
         std::max(from.y, to.y) + w < clip.top || std::min(from.y, to.y) - w >= clip.bottom))
      continue;  // nothing of it shows
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    if (minor == 0) {
      add(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
          std::max(from.y, to.y));
      continue;
    }
    if (minor == 1) {
      // Two runs: major / 2 + 1 points, then the rest one row (column) over.
      const int n = major / 2 + 1;
      if (xMajor) {
        const int sx = from.x < to.x ? 1 : -1;
        const int turn = from.x + (n - 1) * sx;
        add(std::min(from.x, turn), from.y, std::max(from.x, turn), from.y);
        add(std::min(turn + sx, to.x), to.y, std::max(turn + sx, to.x), to.y);
      } else {
        const int sy = from.y < to.y ? 1 : -1;
        const int turn = from.y + (n - 1) * sy;
        add(from.x, std::min(from.y, turn), from.x, std::max(from.y, turn));
        add(to.x, std::min(turn + sy, to.y), to.x, std::max(turn + sy, to.y));
      }
      continue;
    }
    // Along the major axis a, across it b. The minor coordinate moves at the first step where
    // e < 0, and e falls by 2 * minor a step until then (e is the point-by-point walk's
    // 2 * err - dx along x, -dy - 2 * err along y).
    int a = xMajor ? from.x : from.y;
    int b = xMajor ? from.y : from.x;
    const int sa = (xMajor ? from.x < to.x : from.y < to.y) ? 1 : -1;
    const int sb = (xMajor ? from.y < to.y : from.x < to.x) ? 1 : -1;
    int e = major - 2 * minor;
    for (int count = major + 1; count > 0;) {
      const int steps = e < 0 ? 0 : e / (2 * minor) + 1;
      const int n = std::min(steps + 1, count);
      const int low = std::min(a, a + (n - 1) * sa);
      const int high = std::max(a, a + (n - 1) * sa);
      if (xMajor) {
        add(low, b, high, b);
      } else {
        add(b, low, b, high);
      }
      count -= n;
      e += 2 * major - 2 * (steps + 1) * minor;
      a += n * sa;
      b += sb;
    }
  }
  if (open.left <= open.right) write(open);
}

void Canvas::rectangle(Rect r) {
  if (r.isEmpty()) return;
  const int w = effectiveWidth(pen_);
  const Rect extent{r.left - w, r.top - w, r.right + w, r.bottom + w};
  if (extent.intersected(clip_).isEmpty()) return;

  if (!brush_.hollow) fillRect(r, brush_.color);
  const Point saved = position_;
  moveTo({r.left, r.top});
  lineTo({r.right - 1, r.top});
  lineTo({r.right - 1, r.bottom - 1});
  lineTo({r.left, r.bottom - 1});
  lineTo({r.left, r.top});
  position_ = saved;  // drawing a rectangle does not move the pen
}

void Canvas::fillRect(Rect r, Color c) {
  const Rect area = r.intersected(clip_);
  if (area.isEmpty()) return;
  fillArea(area.left, area.top, area.right, area.bottom, c.toArgb());
}

void Canvas::fillStriped(Rect band, Color background, std::span<const Stripe> stripes) {
  const Rect area = band.intersected(clip_);
  if (area.isEmpty()) return;
  // The row, indexed by the canvas's columns; only [area.left, area.right) is made and read.
  alignas(64) std::array<std::uint32_t, kWidth + kSpare> row;
  const auto lay = [&row](int left, int right, std::uint32_t argb) {
    std::fill(row.data() + left, row.data() + right, argb);
  };
  lay(area.left, area.right, background.toArgb());
  for (const Stripe& s : stripes) {
    const int left = std::max(s.left, area.left);
    const int right = std::min(s.right, area.right);
    if (left < right) lay(left, right, s.colour.toArgb());
  }
  std::uint32_t* const first = &pixels_[indexOf(0, area.top)];
#if TESSARIL_WIDE_STORES
  if (area.width() >= 16 && useWideStores()) {
    copyRowsWide(first, area.height(), row.data(), area.left, area.right);
    return;
  }
#endif
  const auto bytes = static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t);
  for (int y = 0; y < area.height(); ++y) {
    std::memcpy(first + static_cast<std::size_t>(y) * kWidth + area.left, row.data() + area.left,
                bytes);
  }
}

void Canvas::fillColumns(Rect area, Color background, std::span<const Column> columns,
                         std::span<const Run> runs) {
  const Rect a = area.intersected(clip_);
  if (a.isEmpty()) return;
  const std::uint32_t paper = background.toArgb();
  const bool wide = useWideStores() && a.width() >= 16;
  // A run's pixels inside the area: [first, last), every one or every other from its left end.
  const auto within = [&a](const Run& r, int& first, int& last) {
    first = std::max(r.left, a.left);
    if (r.dotted) first += (first - r.left) & 1;
    last = std::min(r.right, a.right);
    return r.y >= a.top && r.y < a.bottom && first < last;
  };
  constexpr std::size_t kMost = 1024;
  if (columns.size() > kMost || runs.size() > kMost) {
    fillArea(a.left, a.top, a.right, a.bottom, paper);
    std::size_t next = 0;
    for (std::size_t i = 0; i <= columns.size(); ++i) {
      for (; next < runs.size() && static_cast<std::size_t>(runs[next].afterColumns) <= i; ++next) {
        const Run& r = runs[next];
        int first = 0;
        int last = 0;
        if (!within(r, first, last)) continue;
        if (r.dotted) {
          writeDots(&pixels_[indexOf(first, r.y)], last - first, r.colour.toArgb(), wide);
        } else {
          fillArea(first, r.y, last, r.y + 1, r.colour.toArgb());
        }
      }
      if (i == columns.size()) break;
      const Rect c = columns[i].rect.intersected(a);
      if (!c.isEmpty()) fillArea(c.left, c.top, c.right, c.bottom, columns[i].colour.toArgb());
    }
    return;
  }
  // The layer holds, for each column of the row, 1 + the number of the column that shows there
  // (0: the background); the rows' lists link columns and runs by the row they start on.
  struct Cut {
    int left, top, right, bottom;
  };
  alignas(64) std::array<std::uint32_t, kWidth + kSpare> image;
  alignas(64) std::array<std::uint32_t, kWidth + kSpare> layer;
  std::array<std::uint16_t, kHeight + 1> startsAt{}, endsAt{}, runsAt{};
  std::array<std::uint16_t, kMost + 1> nextStart, nextEnd, nextRun;
  std::array<Cut, kMost + 1> cut;
  const auto n = static_cast<int>(columns.size());
  // Linked last to first, so that each row's list runs in drawing order.
  for (int i = n; i-- > 0;) {
    const Rect c = columns[static_cast<std::size_t>(i)].rect.intersected(a);
    cut[static_cast<std::size_t>(i + 1)] = {c.left, c.top, c.right, c.bottom};
    if (c.isEmpty()) continue;
    const auto k = static_cast<std::uint16_t>(i + 1);
    nextStart[k] = std::exchange(startsAt[static_cast<std::size_t>(c.top)], k);
    nextEnd[k] = std::exchange(endsAt[static_cast<std::size_t>(c.bottom)], k);
  }
  for (int i = static_cast<int>(runs.size()); i-- > 0;) {
    const Run& r = runs[static_cast<std::size_t>(i)];
    if (r.y < a.top || r.y >= a.bottom) continue;
    const auto k = static_cast<std::uint16_t>(i + 1);
    nextRun[k] = std::exchange(runsAt[static_cast<std::size_t>(r.y)], k);
  }
  fillPixels(image.data() + a.left, static_cast<std::size_t>(a.width()), paper);
  // The wide stores read sixteen past the right end.
  fillPixels(layer.data() + a.left, static_cast<std::size_t>(a.width()) + kSpare, 0);
  // Columns [left, right) of the row given to column k where it is above what shows; with k 0
  // given back to the background.
  const auto paint = [&](int k, int left, int right) {
    std::uint32_t argb = paper;
    if (k != 0) {
      const Cut& c = cut[static_cast<std::size_t>(k)];
      left = std::max(left, c.left);
      right = std::min(right, c.right);
      argb = columns[static_cast<std::size_t>(k - 1)].colour.toArgb();
    }
    if (left >= right) return;
    const auto place = static_cast<std::uint32_t>(k);
#if TESSARIL_WIDE_STORES
    if (wide) {
      paintImageWide(image.data(), layer.data(), left, right, argb, place);
      return;
    }
#endif
    for (int x = left; x < right; ++x) {
      if (place == 0 || layer[static_cast<std::size_t>(x)] < place) {
        image[static_cast<std::size_t>(x)] = argb;
        layer[static_cast<std::size_t>(x)] = place;
      }
    }
  };
  // The columns standing on the current row, in no order (painting keeps the highest number on
  // top whatever the order), and where each is in that list.
  std::array<std::uint16_t, kMost> standing;
  std::array<std::uint16_t, kMost + 1> slot;
  int active = 0;
  int y = a.top;
  while (y < a.bottom) {
    // Where columns end, their columns of the row are made again from those still standing.
    if (endsAt[static_cast<std::size_t>(y)] != 0) {
      int left = a.right;
      int right = a.left;
      for (int k = endsAt[static_cast<std::size_t>(y)]; k != 0;
           k = nextEnd[static_cast<std::size_t>(k)]) {
        const std::uint16_t last = standing[static_cast<std::size_t>(--active)];
        standing[slot[static_cast<std::size_t>(k)]] = last;
        slot[last] = slot[static_cast<std::size_t>(k)];
        left = std::min(left, cut[static_cast<std::size_t>(k)].left);
        right = std::max(right, cut[static_cast<std::size_t>(k)].right);
      }
      paint(0, left, right);
      for (int i = 0; i < active; ++i) {
        const int j = standing[static_cast<std::size_t>(i)];
        const Cut& o = cut[static_cast<std::size_t>(j)];
        if (o.left < right && o.right > left) paint(j, left, right);
      }
    }
    for (int k = startsAt[static_cast<std::size_t>(y)]; k != 0;
         k = nextStart[static_cast<std::size_t>(k)]) {
      slot[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(active);
      standing[static_cast<std::size_t>(active++)] = static_cast<std::uint16_t>(k);
      paint(k, a.left, a.right);
    }
    // The rows alike up to the next row where something starts, ends or is dotted.
    int stop = y + 1;
    if (runsAt[static_cast<std::size_t>(y)] == 0) {
      while (stop < a.bottom && startsAt[static_cast<std::size_t>(stop)] == 0 &&
             endsAt[static_cast<std::size_t>(stop)] == 0 &&
             runsAt[static_cast<std::size_t>(stop)] == 0)
        ++stop;
    }
    std::uint32_t* const row = &pixels_[indexOf(0, y)];
#if TESSARIL_WIDE_STORES
    if (wide) {
      if (active == 0) {
        fillRowsWide(row + a.left, static_cast<std::size_t>(a.width()),
                     static_cast<std::size_t>(stop - y), paper);
      } else {
        copyRowsWide(row, stop - y, image.data(), a.left, a.right);
      }
    } else
#endif
    {
      for (int r = y; r < stop; ++r) {
        std::memcpy(&pixels_[indexOf(a.left, r)], image.data() + a.left,
                    static_cast<std::size_t>(a.width()) * sizeof(std::uint32_t));
      }
    }
    for (int k = runsAt[static_cast<std::size_t>(y)]; k != 0;
         k = nextRun[static_cast<std::size_t>(k)]) {
      const Run& r = runs[static_cast<std::size_t>(k - 1)];
      int first = 0;
      int last = 0;
      if (!within(r, first, last)) continue;
      // A run shows where no column drawn after it stands.
      const auto place = static_cast<std::uint32_t>(std::max(r.afterColumns, 0)) + 1;
      const std::uint32_t argb = r.colour.toArgb();
#if TESSARIL_WIDE_STORES
      if (wide) {
        runWide(row, layer.data(), first, last, r.dotted ? 0x5555u : 0xFFFFu, argb, place);
        continue;
      }
#endif
      for (int x = first; x < last; x += r.dotted ? 2 : 1) {
        if (layer[static_cast<std::size_t>(x)] < place) row[x] = argb;
      }
    }
    y = stop;
  }
}

// Inlined into fillRect, whose small fills (the patterns screen draws some 1,500) cannot afford
// a call more.
__attribute__((always_inline)) inline void Canvas::fillArea(int left, int top, int right,
                                                            int bottom, std::uint32_t argb) {
  const auto width = static_cast<std::size_t>(right - left);
  const auto height = static_cast<std::size_t>(bottom - top);
  // Large fills go from the bottom up. The canvas is a little larger than a core's second-level
  // cache, and a screen paints its frame first and then draws from the top down: filled top
  // first, the rows drawn next would be the first ones pushed out of the cache.
  if (width == static_cast<std::size_t>(kWidth)) {
    // Full rows lie end to end: bands of rows, each one run.
    constexpr int kBandRows = 16;
    for (int end = bottom; end > top; end -= kBandRows) {
      const int start = std::max(top, end - kBandRows);
      fillPixels(&pixels_[indexOf(0, start)], width * static_cast<std::size_t>(end - start), argb);
    }
    return;
  }
  std::uint32_t* row = &pixels_[indexOf(left, top)];
  std::uint32_t* const end = row + height * kWidth;
  if (width >= 16) {
#if TESSARIL_WIDE_STORES
    if (useWideStores()) {
      fillRowsWide(row, width, height, argb);
      return;
    }
#endif
    for (std::uint32_t* r = end; r != row;) {
      r -= kWidth;
      fillPixels(r, width, argb);
    }
  } else if (width >= 4) {
#if TESSARIL_WIDE_STORES
    if (width >= 8 && useWideStores()) {
      fillRowsEightToSixteen(row, width, height, argb);
      return;
    }
#endif
    // Bars, frames and cells: each row as 4-pixel stores, the last one overlapping the one before.
    std::array<std::uint32_t, 4> four;
    four.fill(argb);
    for (; row != end; row += kWidth) {
      for (std::size_t x = 0; x + 4 < width; x += 4) std::memcpy(row + x, four.data(), 16);
      std::memcpy(row + width - 4, four.data(), 16);
    }
  } else {
    // Lines and bars one to three pixels wide: the stores of a row written out.
    const std::uint64_t two = (std::uint64_t{argb} << 32) | argb;
    switch (width) {
      case 1:
        for (; row != end; row += kWidth) row[0] = argb;
        break;
      case 2:
        for (; row != end; row += kWidth) std::memcpy(row, &two, 8);
        break;
      default:
        for (; row != end; row += kWidth) {
          std::memcpy(row, &two, 8);
          row[2] = argb;
        }
        break;
    }
  }
}

int Canvas::textWidth(std::string_view text) {
  return font::textWidth(text);
}

void Canvas::textOut(Point topLeft, std::string_view text) {
  writeText(topLeft, text, 0);
}

void Canvas::textOutSpaced(Point topLeft, std::string_view text, int pitch) {
  if (text.empty()) return;
  const GlyphMasks& glyphs = glyphMasks();
  bool apart = pitch > 0;
  for (const char ch : text)
    apart = apart && glyphs.advance[static_cast<unsigned char>(ch)] <= pitch;
  if (apart) {
    writeText(topLeft, text, pitch);
    return;
  }
  // Cells that would overlap: what the text means, done literally.
  const int total = static_cast<int>(text.size() - 1) * pitch +
                    glyphs.advance[static_cast<unsigned char>(text.back())];
  fillRect(Rect::fromSize(topLeft.x, topLeft.y, total, kTextHeight), background_);
  for (std::size_t i = 0; i < text.size(); ++i) {
    textOut({topLeft.x + static_cast<int>(i) * pitch, topLeft.y}, text.substr(i, 1));
  }
}

// Each glyph after the one before it, or `pitch` pixels after the one before's left edge (pitch
// at least every glyph's advance, so that no two glyphs' cells overlap).
void Canvas::writeText(Point topLeft, std::string_view text, int pitch) {
  const GlyphMasks& glyphs = glyphMasks();
  int total = 0;
  if (pitch > 0) {
    total = text.empty() ? 0
                         : static_cast<int>(text.size() - 1) * pitch +
                               glyphs.advance[static_cast<unsigned char>(text.back())];
  } else {
    for (const char ch : text) total += glyphs.advance[static_cast<unsigned char>(ch)];
  }
  const Rect cell = Rect::fromSize(topLeft.x, topLeft.y, total, kTextHeight);
  const Rect visible = cell.intersected(clip_);
  if (visible.isEmpty()) return;

  std::array<Placed, kWidth + 1> placed;  // a visible glyph is at least one pixel wide
  std::size_t count = 0;
  int x0 = topLeft.x;
  for (const char ch : text) {
    if (x0 >= visible.right) break;
    const auto c = static_cast<unsigned char>(ch);
    const int advance = glyphs.advance[c];
    if (x0 + advance > visible.left) placed[count++] = {c, x0 - visible.left};
    x0 += pitch > 0 ? pitch : advance;
  }

  const std::uint32_t ink = text_.toArgb();
  const std::uint32_t paper = background_.toArgb();
#if TESSARIL_WIDE_STORES
  if (useWideStores()) {
    writeTextWide(&pixels_[indexOf(visible.left, visible.top)], visible.width(), visible.height(),
                  static_cast<std::size_t>(visible.top - topLeft.y), glyphMasks(), placed.data(),
                  count, ink, paper);
    return;
  }
#endif
  // Most texts of a paint share their colours: the table is made again only when they change.
  if (patternInk_ != ink || patternPaper_ != paper) {
    patternInk_ = ink;
    patternPaper_ = paper;
    for (std::size_t n = 0; n < 16; ++n) {
      for (std::size_t b = 0; b < 4; ++b) patterns_[n][b] = (n >> b) & 1u ? ink : paper;
    }
  }

  // The glyphs' row masks are put side by side into one bit row per text row (glyph by glyph, all
  // rows at once); each row is then written four pixels at a time from the table of the sixteen
  // ink/paper patterns, the last four ending at the right edge (rewriting what the four before
  // wrote where they overlap).
  const int width = visible.width();
  const int rows = visible.height();
  const auto firstRow = static_cast<std::size_t>(visible.top - topLeft.y);
  // Most texts are labels a few characters wide: their bit row is one word, kept in a register.
  if (width <= 64 && width >= 4) {
    for (int r = 0; r < rows; ++r) {
      const auto glyphRow = firstRow + static_cast<std::size_t>(r);
      std::uint64_t line = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t mask = glyphs.rows[placed[i].code][glyphRow];
        const int offset = placed[i].offset;
        line |= offset < 0 ? std::uint64_t{mask >> -offset} : std::uint64_t{mask} << offset;
      }
      std::uint32_t* const row = &pixels_[indexOf(visible.left, visible.top + r)];
      int x = 0;
      for (; x + 4 <= width; x += 4) {
        std::memcpy(row + x, patterns_[(line >> x) & 15u].data(), sizeof(patterns_[0]));
      }
      if (x < width) {
        std::memcpy(row + width - 4, patterns_[(line >> (width - 4)) & 15u].data(),
                    sizeof(patterns_[0]));
      }
    }
    return;
  }
  // [word][row], as composeTextWide makes them; `at` reads the visible rows.
  std::array<std::uint64_t, (kWidth / 64 + 2) * kTextHeight> bits;
  composeTextPlain(bits.data(), width, glyphs, placed.data(), count);
  const auto at = [&bits, firstRow](std::size_t word, int r) {
    return bits[word * kTextHeight + firstRow + static_cast<std::size_t>(r)];
  };
  const auto fourAt = [&at](int x, int r) {
    const auto word = static_cast<std::size_t>(x) / 64;
    const int shift = x % 64;
    std::uint64_t v = at(word, r) >> shift;
    if (shift > 60) v |= at(word + 1, r) << (64 - shift);
    return v & 15u;
  };
  for (int r = 0; r < rows; ++r) {
    std::uint32_t* const row = &pixels_[indexOf(visible.left, visible.top + r)];
    if (width < 4) {
      for (int x = 0; x < width; ++x) row[x] = (at(0, r) >> x) & 1u ? ink : paper;
      continue;
    }
    // Word by word, sixteen groups of four pixels each.
    int x = 0;
    for (std::size_t w = 0; x + 4 <= width; ++w) {
      std::uint64_t v = at(w, r);
      const int stop = std::min(x + 64, width - 3);
      for (; x < stop; x += 4, v >>= 4) {
        std::memcpy(row + x, patterns_[v & 15u].data(), sizeof(patterns_[0]));
      }
    }
    if (x < width) {
      std::memcpy(row + width - 4, patterns_[fourAt(width - 4, r)].data(), sizeof(patterns_[0]));
    }
  }
}

void Canvas::drawPicture(Point topLeft, const Picture& picture) {
  const Rect area =
      Rect::fromSize(topLeft.x, topLeft.y, picture.width, picture.height).intersected(clip_);
  if (area.isEmpty()) return;
  const auto width = static_cast<std::size_t>(area.width()) * sizeof(std::uint32_t);
  for (int y = area.top; y < area.bottom; ++y) {
    std::memcpy(&pixels_[indexOf(area.left, y)],
                picture.row(y - topLeft.y) + (area.left - topLeft.x), width);
  }
}

}  // namespace tessaril
