#pragma once
// The default window icon: 32 x 32 RGBA pixels drawn at start.

#include <gtk/gtk.h>

namespace vorin {

void set_window_icon(GtkWindow* window);

}  // namespace vorin
