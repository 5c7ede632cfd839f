#include "shell/window_icon.hpp"

#include <array>
#include <cmath>

namespace vorin {
namespace {

// A warm paper square with a dark "V".
std::array<unsigned char, 32 * 32 * 4> icon_pixels() {
  std::array<unsigned char, 32 * 32 * 4> px{};
  const auto distance = [](double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
  };
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      unsigned char* p = &px[(y * 32 + x) * 4];
      const double cx = x + 0.5, cy = y + 0.5;
      const double d = std::fmin(distance(cx, cy, 9, 8, 16, 25), distance(cx, cy, 23, 8, 16, 25));
      const bool stroke = d < 2.2;
      p[0] = stroke ? 15 : 233;
      p[1] = stroke ? 12 : 228;
      p[2] = stroke ? 10 : 218;
      p[3] = 255;
    }
  }
  return px;
}

}  // namespace

void set_window_icon(GtkWindow* window) {
  static const auto pixels = icon_pixels();
  GdkPixbuf* icon = gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8, 32, 32, 32 * 4, nullptr,
                                             nullptr);
  gtk_window_set_icon(window, icon);
  g_object_unref(icon);
}

}  // namespace vorin
